#pragma once

#include "BoxPathPlanner.hpp"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>

class GameObject;
class GameSession;
class GameplayState;

// A scripted player for tests. Between two frames it looks at the running level the way a
// player looks at the screen (where everybody stands, the boss's warnings, its own health and
// the state of its sword and dash) and answers only with key presses and releases, posted to
// the session as window events for the next frame. It walks to the boss over the tile grid,
// swings at skeletons and at the boss within reach, and dashes over the boss's blow and through
// thrown hearts.
class PlayerBot {
public:
    struct Options {
        bool dash = true;
        bool fight = true;
        // Once next to the boss, keep walking into it (a player who does not know what to do).
        bool pushIntoBoss = false;
    };

    explicit PlayerBot(GameSession& session);
    PlayerBot(GameSession& session, const Options& options);

    // Decides the keys of the next frame; call between frames. Off the level it lets go of all keys.
    void act();
    // Lets go of every key it holds, as when someone else takes the keyboard.
    void releaseAll();

    int skeletonsKilled() const { return kills; }
    int dashes() const { return dashCount; }
    int swings() const { return swingCount; }

private:
    struct Decision {
        std::set<sf::Keyboard::Key> held;
        bool swing = false;
        bool dash = false;
    };

    void learnLevel(GameplayState& level, const std::shared_ptr<GameObject>& player,
                    const std::shared_ptr<GameObject>& boss);
    void countKills(const GameplayState& level);
    Decision decide(GameplayState& level, GameObject& player, const std::shared_ptr<GameObject>& boss);
    std::set<sf::Keyboard::Key> walk(const sf::Vector2f& position, float speed) const;
    std::set<sf::Keyboard::Key> keysToward(const sf::Vector2f& position, const sf::Vector2f& target, float speed) const;
    bool heartComing(GameObject& player, const std::shared_ptr<GameObject>& boss) const;
    void apply(const Decision& decision);

    GameSession& session;
    Options options;
    std::weak_ptr<GameObject> knownPlayer;
    std::optional<BoxPathPlanner> planner;
    // Where the boss stands (its collider), known once per level.
    sf::Vector2f bossPosition;
    std::set<sf::Keyboard::Key> held;
    std::set<sf::Keyboard::Key> tapped;
    std::map<const GameObject*, bool> wasDying;
    int kills = 0;
    int dashCount = 0;
    int swingCount = 0;
};
