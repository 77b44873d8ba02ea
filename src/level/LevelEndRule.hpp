#pragma once

#include "objects/World.hpp"

#include <memory>
#include <string>

namespace tiled {
struct TiledMap;
}

// How a level ends, as its map declares in its own property "LevelEnd". The rule hears what
// happened in the level's world (its events) and answers whether the level is won or lost.
// "BossDefeated", the default: won when the boss's death has played out, lost when a player's
// has. "EnemiesDefeated": won once as many enemies' deaths have played out as the map's
// "EnemiesToDefeat" says (at least one), lost as above. "ExitReached": won when a player walks
// into an open exit; the exits open once "EnemiesToDefeat" enemies have fallen (at once when the
// map asks for none).
class LevelEndRule {
public:
    enum class Outcome { Playing, Won, Lost };

    static constexpr const char* property = "LevelEnd";
    static constexpr const char* bossDefeated = "BossDefeated";
    static constexpr const char* enemiesDefeated = "EnemiesDefeated";
    static constexpr const char* exitReached = "ExitReached";

    // The rule the map names; the default for a map that names none, and, with a line on the error
    // stream, for one that names a rule the game does not know.
    static std::unique_ptr<LevelEndRule> of(const tiled::TiledMap& map);
    // The same, with the rule a campaign gives the level when its map names none.
    static std::unique_ptr<LevelEndRule> of(const tiled::TiledMap& map, const std::string& fallback);
    virtual ~LevelEndRule() = default;

    void hear(const WorldEvent& event);
    Outcome outcome() const { return decided; }
    // Whether the level's exits stand open.
    virtual bool exitOpen() const { return false; }
    // What the player reads of the way to the end, "" when the rule has nothing to count: the
    // enemies fallen of those the level asks for, then that the door is open.
    virtual std::string tally() const { return ""; }

protected:
    // Whether the death of a character of these kinds wins the level.
    virtual bool winsBy(const GameObject& fallen) = 0;
    // Whether a player reaching an exit wins the level.
    virtual bool winsByExit() const { return false; }

private:
    Outcome decided = Outcome::Playing;
};
