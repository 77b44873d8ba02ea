#pragma once

#include "PlayerBot.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <random>
#include <set>

class GameSession;

// Somebody at the keyboard who plays in spells: some spells the scripted player's way, others
// holding and letting go of keys at random, mostly walking and swinging, swinging more with
// something in reach. On an end screen it clicks "Start" after a short look. For long runs that
// hunt for crashes, sanitizer reports and leaks; the same seed gives the same run.
class RandomPlayer {
public:
    RandomPlayer(GameSession& session, unsigned int seed);

    // Decides the input of the next frame; call between frames.
    void act();

    int restarts() const { return restartCount; }
    int skeletonsKilled() const { return bot.skeletonsKilled(); }

private:
    void startSpell();
    void mashKeys();
    bool somethingInReach() const;
    void setHeld(const std::set<sf::Keyboard::Key>& keys);
    void letGo();
    bool chance(double probability);
    int between(int low, int high);

    GameSession& session;
    std::mt19937 random;
    PlayerBot bot;
    bool following = false;
    int spellFrames = 0;
    int lookFrames = -1;
    std::set<sf::Keyboard::Key> held;
    std::set<sf::Keyboard::Key> tapped;
    int restartCount = 0;
};
