#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class GameObject;
class GameplayState;

// What a run came to, for a tester who did not watch it: the screen at the end, the ticks and
// simulated time, the last state of the level seen (player, boss, every living skeleton), the
// skeletons killed, and a hash of the whole simulation state. observe() after every tick;
// json() at the end.
class RunReport {
public:
    struct Character {
        std::string id;
        sf::Vector2f position;
        int health = 0;
        int maxHealth = 0;
        int healthBarWidth = 0;
        int animationRow = 0;
    };

    void observe(float dt);

    // Extra top-level fields, written as given (`json` must be valid JSON text).
    void note(const std::string& name, const std::string& json) { notes.emplace_back(name, json); }

    std::string json() const;
    bool writeFile(const std::string& path) const;

    // The name the screen manager knows the current screen by, "" when none is current.
    static std::string currentScreen();
    // A hash over every object of the level (its reserve skeletons included) and every component
    // state that shapes what happens next.
    static std::uint64_t levelHash(const GameplayState& level);

    long long ticks = 0;
    double simulatedSeconds = 0.0;
    int enemiesKilled = 0;
    int levelsStarted = 0;
    // The level as last seen while it was the current screen.
    long long levelSeenAtTick = -1;
    bool playerSeen = false;
    Character player;
    bool bossSeen = false;
    Character boss;
    std::vector<Character> enemies;
    std::uint64_t lastLevelHash = 0;
    // The whole state as the last tick left it.
    std::uint64_t stateHash = 0;

private:
    void look(const GameplayState& level);
    std::uint64_t runHash() const;

    std::vector<std::pair<std::string, std::string>> notes;
    // Whether each object in the level list was dead after the last update; a skeleton counts as
    // killed once, when it is first seen dead.
    std::map<const GameObject*, bool> deadBefore;
    std::string screenBefore;
};
