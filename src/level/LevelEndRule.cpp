/*
 * Builds a level's end rule from its map and turns world events into an outcome. `of` reads the
 * map's "LevelEnd" property, or the fallback, and makes one of three rules. `hear` gets each
 * event. It handles player deaths and exit events itself and asks the rule's winsBy or winsByExit
 * whether the level is won. Lost is final. Won becomes Lost if a player dies later. An exit only
 * wins while the outcome is still Playing.
 */
#include "level/LevelEndRule.hpp"

#include "characters/Kinds.hpp"
#include "map/TiledMap.hpp"

#include <SFML/System/Err.hpp>

#include <algorithm>

namespace {

const char* const enemiesToDefeatProperty = "EnemiesToDefeat";

std::string fallenOf(int fallen, int needed)
{
    return "FALLEN " + std::to_string(fallen) + " / " + std::to_string(needed);
}

class BossDefeated : public LevelEndRule {
protected:
    bool winsBy(const GameObject& fallen) override { return fallen.is(Kinds::boss()); }
};

class EnemiesDefeated : public LevelEndRule {
public:
    // A count of zero or less still asks for one death. The pre-decrement reaches zero exactly
    // once, so only the last needed death reports a win.
    explicit EnemiesDefeated(int count) : needed(std::max(count, 1)), left(needed) {}
    std::string tally() const override { return fallenOf(needed - left, needed); }

protected:
    bool winsBy(const GameObject& fallen) override { return fallen.is(Kinds::enemy()) && --left == 0; }

private:
    int needed;
    int left;
};

class ExitReached : public LevelEndRule {
public:
    // Here zero is kept, which leaves the exits open from the start. The tally is then empty,
    // because there is nothing to count.
    explicit ExitReached(int count) : needed(std::max(count, 0)), left(needed) {}
    bool exitOpen() const override { return left == 0; }
    std::string tally() const override
    {
        if (left == 0)
            return needed > 0 ? "THE DOOR IS OPEN" : "";
        return fallenOf(needed - left, needed);
    }

protected:
    bool winsBy(const GameObject& fallen) override
    {
        // The count stops at zero, so deaths after the door opens change nothing. This rule never
        // wins by a death.
        if (fallen.is(Kinds::enemy()) && left > 0)
            --left;
        return false;
    }
    bool winsByExit() const override { return left == 0; }

private:
    int needed;
    int left;
};

} // namespace

std::unique_ptr<LevelEndRule> LevelEndRule::of(const tiled::TiledMap& map) { return of(map, bossDefeated); }

std::unique_ptr<LevelEndRule> LevelEndRule::of(const tiled::TiledMap& map, const std::string& fallback)
{
    const std::string name = map.properties.has(property) ? map.properties.getString(property) : fallback;
    if (name == exitReached)
        return std::make_unique<ExitReached>(map.properties.getInt(enemiesToDefeatProperty));
    if (name == enemiesDefeated)
        return std::make_unique<EnemiesDefeated>(map.properties.getInt(enemiesToDefeatProperty));
    if (name != bossDefeated)
        sf::err() << "The map's \"" << property << "\" names no rule the game knows (\"" << name
                  << "\"); the level ends when the boss is defeated" << std::endl;
    return std::make_unique<BossDefeated>();
}

void LevelEndRule::hear(const WorldEvent& event)
{
    // Events without a subject are dropped. Once the outcome is Lost, no later event can change
    // it.
    if (!event.subject || decided == Outcome::Lost)
        return;
    if (event.type == WorldEvent::Type::ExitReached) {
        if (decided == Outcome::Playing && winsByExit())
            decided = Outcome::Won;
        return;
    }
    if (event.type != WorldEvent::Type::CharacterDied)
        return;
    // A player's death loses the level, even beside the death that would have won it.
    if (event.subject->is(Kinds::player()))
        decided = Outcome::Lost;
    else if (winsBy(*event.subject))
        decided = Outcome::Won;
}
