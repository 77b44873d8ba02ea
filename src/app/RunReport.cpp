/*
 * Follows a run tick by tick and writes its end state as JSON. observe() runs once per tick: it
 * counts ticks and simulated time, and counts a level start whenever the gameplay screen comes on.
 * While the level shows, look() takes in the player, the boss, the living skeletons and any new
 * kills. Each tick ends with runHash(), which folds input, screen, physics clock and the last
 * level hash into stateHash. json() reports what observe stored, and reads only the screen and the
 * campaign afresh.
 */
#include "app/RunReport.hpp"
#include "characters/CampaignRun.hpp"
#include "characters/Kinds.hpp"
#include "screens/ScreenNames.hpp"

#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "enemies/SpawnerCP.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/StateHash.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "characters/StatsCP.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// to_chars with no format gives the shortest text that reads back to the same value, and it does
// not depend on the locale.
std::string number(double value)
{
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string number(float value)
{
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned int>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string hex64(std::uint64_t value)
{
    std::ostringstream text;
    text << std::hex;
    // Width and fill pad the value to 16 digits, like the map line's hash: 255 prints as
    // 00000000000000ff.
    text.width(16);
    text.fill('0');
    text << value;
    return text.str();
}

template <typename T>
int animationRowOf(const GameObject& object)
{
    const auto* animation = object.findComponent<AnimatedGraphicsCP<T>>();
    return animation ? animation->animationType : 0;
}

template <typename T>
RunReport::Character describe(const GameObject& object)
{
    RunReport::Character character;
    character.id = object.getId();
    if (const auto* place = object.findComponent<TransformationCP>())
        character.position = place->position;
    if (const auto* stats = object.findComponent<StatsCP>()) {
        // A blow may take more than the health left; the report says what is left, nothing less.
        character.health = std::max(0, stats->health);
        character.maxHealth = stats->maxHealth;
    }
    if (const auto* bar = object.findComponent<HealthbarCP>())
        if (bar->sprite)
            character.healthBarWidth = bar->sprite->getTextureRect().width;
    character.animationRow = animationRowOf<T>(object);
    return character;
}

std::string characterJson(const RunReport::Character& c)
{
    std::ostringstream text;
    text << "{\"id\": " << quoted(c.id) << ", \"x\": " << number(c.position.x) << ", \"y\": " << number(c.position.y)
         << ", \"health\": " << c.health << ", \"maxHealth\": " << c.maxHealth
         << ", \"healthBarWidth\": " << c.healthBarWidth << ", \"animationRow\": " << c.animationRow << "}";
    return text.str();
}

// The skeletons' ids in the report. Every spawner names its two skeletons alike ("Skeleton1",
// "Skeleton11"), so several spawners give several skeletons one id: an id that is not the only
// one of its kind gets "#n", n counting its holders in the spawners' order. Each spawner always
// releases the same two objects, so a skeleton keeps its report id for the whole level.
std::map<const GameObject*, std::string> skeletonReportIds(const GameplayState& level)
{
    // skeletons keeps first-seen order, which decides the #n numbers; listed stops one object from
    // being counted twice.
    std::vector<const GameObject*> skeletons;
    std::map<const GameObject*, bool> listed;
    const auto add = [&](const GameObject* skeleton) {
        if (!listed[skeleton])
            skeletons.push_back(skeleton);
        listed[skeleton] = true;
    };
    // Spawners are walked first, so their skeletons are numbered in spawner order; skeletons found
    // only in the world list come after them.
    for (const auto& object : level.world.list())
        object->forEachComponent<SpawnerCP>([&](const SpawnerCP& spawner) {
            for (const auto& enemy : spawner.enemies)
                add(enemy.get());
        });
    for (const auto& object : level.world.list())
        if (object->is(Kinds::skeleton()))
            add(object.get());
    std::map<std::string, int> holders;
    for (const GameObject* skeleton : skeletons)
        ++holders[skeleton->getId()];
    std::map<std::string, int> numbered;
    std::map<const GameObject*, std::string> ids;
    for (const GameObject* skeleton : skeletons) {
        const std::string id = skeleton->getId();
        // Two spawners each holding a "Skeleton1" give holders["Skeleton1"] = 2, so they report as
        // "Skeleton1#1" and "Skeleton1#2", while a lone "Skeleton11" keeps its id.
        ids[skeleton] = holders[id] == 1 ? id : id + "#" + std::to_string(++numbered[id]);
    }
    return ids;
}

const GameplayState* levelOf(const GameStateManager& screens)
{
    // dynamic_cast gives null when find returns nothing or a screen that is not a GameplayState.
    return dynamic_cast<const GameplayState*>(screens.find(ScreenNames::gameplay).get());
}

} // namespace

std::string RunReport::currentScreen() { return GameStateManager::instance().currentName(); }

std::uint64_t RunReport::levelHash(const GameplayState& level)
{
    StateHash hash;
    hash.add(level.won).add(level.lost).add(level.paused).add(level.camera.getCenter()).add(level.camera.getSize());
    hash.add(std::uint64_t{level.world.list().size()});
    for (const auto& object : level.world.list())
        object->hashState(hash);
    return hash.value;
}

void RunReport::observe(float dt)
{
    ++ticks;
    simulatedSeconds += static_cast<double>(dt);
    const std::string screen = currentScreen();
    const GameplayState* level = levelOf(GameStateManager::instance());
    if (screen == ScreenNames::gameplay && level) {
        // A level start is counted on the tick the gameplay screen follows another screen, and the
        // new level's skeletons begin with no death recorded.
        if (screenBefore != ScreenNames::gameplay) {
            ++levelsStarted;
            deadBefore.clear();
        }
        look(*level);
    }
    screenBefore = screen;
    stateHash = runHash();
}

void RunReport::look(const GameplayState& level)
{
    // The player, boss and enemy list are rebuilt from scratch on each look; only the first player
    // and the first boss in the world list are reported.
    levelSeenAtTick = ticks;
    playerSeen = false;
    bossSeen = false;
    enemies.clear();
    std::map<const GameObject*, bool> deadNow;
    const std::map<const GameObject*, std::string> skeletonIds = skeletonReportIds(level);
    for (const auto& object : level.world.list()) {
        if (object->is(Kinds::player()) && !playerSeen) {
            player = describe<Player_Animationtype>(*object);
            playerSeen = true;
        } else if (object->is(Kinds::boss()) && !bossSeen) {
            boss = describe<Boss_Animationtype>(*object);
            bossSeen = true;
        } else if (object->is(Kinds::skeleton())) {
            const auto* stats = object->findComponent<StatsCP>();
            const bool dead = stats && stats->isDead;
            const auto before = deadBefore.find(object.get());
            // A kill counts once: on the first look that sees the skeleton dead after a look that
            // saw it alive or did not see it at all.
            if (dead && (before == deadBefore.end() || !before->second))
                ++enemiesKilled;
            deadNow[object.get()] = dead;
            // Only skeletons with health above zero are listed, so a dead one drops out of enemies
            // but stays in deadNow.
            if (stats && stats->health > 0) {
                enemies.push_back(describe<Enemy_Animationtype>(*object));
                // skeletonReportIds adds every skeleton in the world list, so at() finds this
                // object.
                enemies.back().id = skeletonIds.at(object.get());
            }
        }
    }
    // deadNow replaces deadBefore, so skeletons gone from the world are forgotten.
    deadBefore = std::move(deadNow);
    lastLevelHash = levelHash(level);
}

// Everything outside the level that the next tick depends on, with the level as last seen. It is
// taken at the tick, not when the report is written: input that arrives after the last tick never
// reached the game.
std::uint64_t RunReport::runHash() const
{
    StateHash hash;
    const auto& input = InputManager::instance();
    const auto& screens = GameStateManager::instance();
    // ticks goes into the hash, so the same state reached on different ticks hashes apart.
    hash.add(currentScreen()).add(InputManager::instance().padInUse()).add(static_cast<std::uint64_t>(ticks));
    for (const auto& [key, held] : input.keysHeld)
        hash.add(static_cast<int>(key)).add(held);
    for (const auto& [button, held] : input.mouseButtonsHeld)
        hash.add(static_cast<int>(button)).add(held);
    // The level's physics clock, or the process's plain world's where no level is on show.
    const GameplayState* level = levelOf(screens);
    const PhysicsWorld::Step& step = level ? level->physics.step() : PhysicsWorld::current().step();
    hash.add(input.getMousePosition())
        .add(input.hasFocus())
        .add(step.accumulator)
        .add(std::uint64_t{step.manifolds.size()});
    // lastLevelHash is the level as look last saw it, so off the gameplay screen the hash still
    // carries the level left behind.
    hash.add(lastLevelHash).add(enemiesKilled).add(levelsStarted);
    return hash.value;
}

std::string RunReport::json() const
{
    std::ostringstream text;
    text << "{\n";
    text << "  \"screen\": " << quoted(currentScreen()) << ",\n";
    text << "  \"ticks\": " << ticks << ",\n";
    text << "  \"simulatedSeconds\": " << number(simulatedSeconds) << ",\n";
    // Note values are written as they stand after their quoted names, so each must already be JSON
    // text.
    for (const auto& [name, value] : notes)
        text << "  " << quoted(name) << ": " << value << ",\n";
    text << "  \"levelsStarted\": " << levelsStarted << ",\n";
    text << "  \"levelSeenAtTick\": " << levelSeenAtTick << ",\n";
    text << "  \"player\": " << (playerSeen ? characterJson(player) : "null") << ",\n";
    text << "  \"boss\": " << (bossSeen ? characterJson(boss) : "null") << ",\n";
    text << "  \"enemies\": [";
    for (std::size_t i = 0; i < enemies.size(); ++i)
        text << (i == 0 ? "\n    " : ",\n    ") << characterJson(enemies[i]);
    // An empty list prints as [] on one line; otherwise each enemy gets its own line.
    text << (enemies.empty() ? "],\n" : "\n  ],\n");
    text << "  \"enemiesKilled\": " << enemiesKilled << ",\n";
    // A campaign's run: the level on, and what it has cost (a map played alone has none).
    if (const CampaignRun& campaign = CampaignRun::shared(); campaign.playing())
        text << "  \"campaign\": {\"level\": " << campaign.current + 1 << ", \"map\": " << quoted(campaign.level().map)
             << ", \"deaths\": " << campaign.deaths << ", \"retries\": " << campaign.retries
             << ", \"secondsOfLevelsWon\": " << number(campaign.campaignSeconds) << "},\n";
    text << "  \"stateHash\": \"" << hex64(stateHash) << "\"\n";
    text << "}\n";
    return text.str();
}

bool RunReport::writeFile(const std::string& path) const
{
    // Binary mode keeps the lines ending in \n on every platform, and trunc replaces any earlier
    // report.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json();
    out.flush();
    // False when the file could not be opened or a write failed, as the stream's state tells.
    return static_cast<bool>(out);
}
