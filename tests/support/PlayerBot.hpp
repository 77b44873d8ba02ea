#pragma once

#include "BoxPathPlanner.hpp"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

class GameObject;
class GameSession;
class GameplayState;

// A scripted player for tests. Between two frames it looks at the running level the way a
// player looks at the screen (where everybody stands, the boss's warnings, its own health and
// the state of its sword and dash) and answers only with key presses and releases, posted to
// the session as window events for the next frame. It walks to the boss over the tile grid,
// swings at skeletons and at the boss within reach, and dashes over the boss's blow and through
// thrown hearts and through arrows. On a level without a boss it lights the lanterns, hunts the
// enemies it sees, drinks a flask when badly hurt, waits by the graves for more and leaves by the
// exit once it opens. By default it is perfect: it sees everything at once and dashes at the best
// moment; humanLimits gives it a person's hands and eyes.
class PlayerBot {
public:
    struct Options {
        bool dash = true;
        bool fight = true;
        // Once next to the boss, keep walking into it (a player who does not know what to do).
        bool pushIntoBoss = false;
        // A warning (the blow's ring, a thrown heart) is seen this long after it appears.
        float reactionSeconds = 0.f;
        // Each dash comes up to this much early or late against the best moment, drawn from `seed`.
        float dashErrorSeconds = 0.f;
        // At least this long between two swings.
        float swingGapSeconds = 0.f;
        // Only what the camera shows is seen: skeletons and hearts out of view are not.
        bool seesOnlyTheScreen = false;
        unsigned int seed = 0;
        // Where its hands are: on the keyboard unless given (the movement keys held, and whether
        // it swings or dashes this frame), for a player with a gamepad.
        std::function<void(const std::set<sf::Keyboard::Key>& held, bool swing, bool dash)> hands;
    };
    // A person's limits: sees a warning a quarter second late, dashes up to 0.15 s
    // off the best moment (read from the blow's filling zone), swings at most three times a second, sees only the screen.
    static Options humanLimits(unsigned int seed);

    explicit PlayerBot(GameSession& session);
    PlayerBot(GameSession& session, const Options& options);

    // Decides the keys of the next frame; call between frames. Off the level it lets go of all keys.
    void act();
    // Lets go of every key it holds, as when someone else takes the keyboard.
    void releaseAll();

    int skeletonsKilled() const { return kills; }
    int framesPlayed() const { return frame; }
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
    // Frames from now until the first arrow the player knows of would strike the player's body, as
    // far as the player can tell now; -1 when none will within `horizon` frames.
    int framesToArrow(const GameplayState& level, GameObject& player, int horizon) const;
    // The dash a person plans against an arrow they know of: archers' draws are seen late like
    // every warning, and the arrows of a draw seen are known from then on.
    bool arrowDashDue(const GameplayState& level, GameObject& player);
    // Frames from now until the heart first touches the player, as far as the player can tell
    // now; -1 when it will not within `horizon` frames.
    int framesToHeart(GameObject& player, const std::shared_ptr<GameObject>& boss, int horizon) const;
    // The dash a person plans when they first see a warning, at the best frame moved by their error.
    bool plannedDashDue(GameplayState& level, GameObject& player, const std::shared_ptr<GameObject>& boss);
    bool inView(const GameplayState& level, const sf::Vector2f& at) const;
    int errorFrames();
    // Where the player heads on a level without a boss, chosen afresh every few frames: the open
    // exit, a flask when badly hurt, the nearest enemy in sight, a lantern not yet lit, else the
    // graves still to rise.
    enum class Errand { None, Exit, Flask, Enemy, Lantern, Graves };
    void chooseErrand(const GameplayState& level, const sf::Vector2f& me);
    // Makes the planner's goals the free spots the predicate accepts; answers whether one of them
    // can be walked to from `me`.
    template <typename Accept>
    bool headFor(const sf::Vector2f& me, Accept accept);
    void apply(const Decision& decision);

    GameSession& session;
    Options options;
    std::weak_ptr<GameObject> knownPlayer;
    std::optional<BoxPathPlanner> planner;
    // Where the boss stands (its collider), known once per level.
    sf::Vector2f bossPosition;
    bool bossLevel = false;
    float boxSize = 0.f;
    Errand errand = Errand::None;
    int errandFrame = 0;
    std::set<sf::Keyboard::Key> held;
    std::set<sf::Keyboard::Key> tapped;
    std::map<const GameObject*, bool> wasDying;
    int kills = 0;
    int dashCount = 0;
    int swingCount = 0;
    int frame = 0;
    int lastSwingFrame = -1000000;
    // What a person remembers of the boss's warnings: when each was first shown and the dash planned
    // against it (-1: none).
    int blowSeenFrame = -1;
    int blowDashFrame = -1;
    bool wasBlowActive = false;
    int heartSeenFrame = -1;
    int heartDashFrame = -1;
    bool wasHeartActive = false;
    // Per archer: whether it was drawing last frame, and from which frame its draws (and the
    // arrows they loose) are known; the dash planned against the next arrow (-1: none).
    std::map<const GameObject*, bool> archerWasDrawing;
    std::map<const GameObject*, int> archerSeenFrom;
    int arrowDashFrame = -1;
    std::mt19937 random;
};
