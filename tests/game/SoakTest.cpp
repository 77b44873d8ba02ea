/*
 * Drives a seeded random player through the game for a set number of simulated frames and checks
 * that each level stays within limits recorded when it was entered. Each frame the player acts and
 * the session advances. Screen changes count wins and losses, and entering "Gameplay" records
 * fresh limits. During gameplay those limits are checked every frame. Resident memory is sampled
 * periodically, a summary is printed, and the test expects exactly one more level started than the
 * player's restarts.
 */
#include "support/GameSession.hpp"
#include "support/RandomPlayer.hpp"

#include "enemies/SpawnerCP.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/RenderCP.hpp"
#include "physics/Physics.hpp"
#include "player/PlayerAttackCP.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// QUILLMERE_SOAK_MINUTES sets the simulated length (the sanitizer run uses 30);
// QUILLMERE_SOAK_SEED picks another run.
constexpr double defaultMinutes = 3.0;
constexpr unsigned int defaultSeed = 20240611;
// Sixty frames a second for sixty seconds; the default three minutes gives 10800 frames.
constexpr long long framesPerMinute = 60 * 60;
// Drawing is the slow part of a frame; every so often is enough to run the drawing code.
constexpr long long drawEveryFrames = 30;
// At sixty frames a second this samples memory every ten simulated seconds.
constexpr long long memoryEveryFrames = 600;

double fromEnvironment(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    // An unset or empty variable takes the fallback; atof yields 0 for text it cannot read.
    return text && *text ? std::atof(text) : fallback;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long long totalPages = 0;
    long long residentPages = 0;
    // The file's second field is the resident size in pages; if the file cannot be read both stay
    // 0 and the result is 0 MB.
    statm >> totalPages >> residentPages;
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The limits of one level, taken right after it was built: nothing but skeletons ever joins the
// object list, two per spawner at most, and no object ever gains a component.
struct LevelLimits {
    // The spawners' enemies are counted here, before they join the object list, so that later
    // checks accept them.
    explicit LevelLimits(const GameplayState& level)
    {
        objects = level.gameObjects.size();
        for (const auto& object : level.gameObjects) {
            components[object.get()] = object->getAllComponents().size();
            renders += object->getComponents<RenderCP>().size();
            if (auto spawner = object->getComponent<SpawnerCP>())
                for (const auto& enemy : spawner->enemies) {
                    components[enemy.get()] = enemy->getAllComponents().size();
                    renders += enemy->getComponents<RenderCP>().size();
                    ++enemies;
                }
        }
    }

    void check(const GameplayState& level) const
    {
        const auto& list = level.gameObjects;
        // The list may shrink, but it may never grow past the starting objects plus every
        // spawner's enemies.
        ASSERT_LE(list.size(), objects + enemies);
        for (const auto& object : list) {
            const auto known = components.find(object.get());
            // Objects are keyed by raw address, so only objects that existed when the limits were
            // taken pass.
            ASSERT_NE(known, components.end()) << object->getId() << " joined the level from nowhere";
            ASSERT_EQ(object->getAllComponents().size(), known->second) << object->getId();
            if (auto sword = object->getComponent<PlayerAttackCP<ActionTrigger>>()) {
                ASSERT_LE(sword->targets.size(), enemies);
            }
        }
        ASSERT_LE(GameplayState::renderList().size(), renders);
        // Contacts are bounded by object pairs: ten objects allow at most 100 manifolds.
        ASSERT_LE(level.physics.step().manifolds.size(), list.size() * list.size());
    }

    std::size_t objects = 0;
    std::size_t enemies = 0;
    std::size_t renders = 0;
    std::map<const GameObject*, std::size_t> components;
};

TEST(Soak, RandomPlayRestartsOnEveryEndScreenAndKeepsEveryListBounded)
{
    const double minutes = fromEnvironment("QUILLMERE_SOAK_MINUTES", defaultMinutes);
    const auto seed = static_cast<unsigned int>(fromEnvironment("QUILLMERE_SOAK_SEED", defaultSeed));
    const long long totalFrames = static_cast<long long>(minutes * framesPerMinute);
    const auto wallStart = std::chrono::steady_clock::now();

    GameSession game;
    RandomPlayer player(game, seed);
    // Stays null until the first "Gameplay" screen, so no checks run before a level exists.
    std::unique_ptr<LevelLimits> limits;
    int levels = 0;
    int wins = 0;
    int losses = 0;
    std::string screen = game.currentScreen();
    std::size_t mostObjects = 0;
    double peakMegabytes = residentMegabytes();

    while (game.ticks() < totalFrames) {
        player.act();
        // A frame is drawn only when the tick count is a multiple of 30.
        game.frame(game.ticks() % drawEveryFrames == 0);

        const std::string now = game.currentScreen();
        if (now != screen) {
            // Each comparison adds 1 when true and 0 otherwise.
            wins += now == "Win";
            losses += now == "Loose";
            // Entering the level builds a new one, which no update has touched yet.
            if (now == "Gameplay") {
                limits = std::make_unique<LevelLimits>(game.level());
                ++levels;
            }
            screen = now;
        }
        if (now == "Gameplay" && limits) {
            const GameplayState& level = game.level();
            limits->check(level);
            // A failed ASSERT inside check only returns from check, so the loop asks gtest whether
            // one happened and stops.
            if (::testing::Test::HasFatalFailure())
                break;
            mostObjects = std::max(mostObjects, level.gameObjects.size());
        }
        if (game.ticks() % memoryEveryFrames == 0)
            peakMegabytes = std::max(peakMegabytes, residentMegabytes());
    }

    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << "soak (seed " << seed << "): " << game.simulatedSeconds() << " simulated s, " << game.ticks()
              << " frames, " << levels << " levels started, " << player.restarts() << " restarts (" << wins << " wins, "
              << losses << " losses), " << player.skeletonsKilled() << " skeletons killed, at most " << mostObjects
              << " objects, peak resident " << peakMegabytes << " MB, " << wallSeconds << " s of wall time"
              << std::endl;
    EXPECT_GE(levels, 1);
    // Every restart starts one more level after the first, so levels must equal restarts plus one.
    EXPECT_EQ(player.restarts() + 1, levels);
}

} // namespace
