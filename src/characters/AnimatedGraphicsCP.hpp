#pragma once

#include "objects/GraphicsCP.hpp"
#include "characters/AnimationTypes.hpp"
#include "characters/Hit.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <vector>

// A character drawn from a sprite sheet: one row per animation, one column per frame.
// Plays the death sequence (all characters) and the hurt sequence (enemies and boss) to
// their end, and fades a damage tint back to white. Struck, it shows the blow: the player's
// sprite flashes red, an enemy or the boss plays its hurt sequence, a deadly blow starts the death.
// T is Player_Animationtype, Enemy_Animationtype or Boss_Animationtype; animationType holds
// the row number of that enumeration.
template <typename T>
class AnimatedGraphicsCP : public GraphicsCP, public DamageReaction {
public:
    AnimatedGraphicsCP(std::weak_ptr<GameObject> owner, std::string id, const sf::Texture& texture,
                       const std::vector<int>& framesPerRow, float animationSpeed, int initialType);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;

    bool deathUnderWay() const override { return dying; }
    void pain(const Hit& hit) override;
    void killed(const Hit& hit) override;

    std::vector<int> framesPerRow;
    int animationType;
    float frameTime = 0.f;
    float animationSpeed;
    int frameIndex = 0;
    int maxFrames = 0;
    int rowCount = 0;
    bool locked = false;
    bool sheetRectKnown = false;
    bool dying = false;
    bool oneShot = false;
    bool oneShotStarted = false;
    sf::IntRect sheetRect{0, 0, 0, 0};
    int savedType = 0;
    bool interruptible = true;
    float flashTimer = 0.f;
    float flashDuration = 0.5f;

    // What init brings a character back to after a death or hurt sequence changed the row or
    // speed: a released enemy must not come back in its death row, locked.
    int initialType;
    float initialSpeed;
    bool sequenceChangedLook = false;
    // Whether a death or hurt sequence holds the transformation's speedLocked.
    bool holdsSpeedLock = false;
    // Counts the death and hurt sequences started. A strike, dash or swing that locked the row
    // or changed the speed notes this count and undoes its change only while it is unchanged:
    // a sequence started since owns the row, the lock and the speed, and gives them back itself.
    unsigned int sequencesStarted = 0;

    // Whether a death or hurt sequence is playing.
    bool inSequence() const { return running != Sequence::None; }

    // What a strike, dash or swing changed of the row's lock and speed, to give back at its end.
    struct QuickMove {
        bool applied = false;
        unsigned int sequences = 0;
        float speed = 0.f;
    };
    // Locks the row and plays it speedFactor times as fast, unless a sequence or another quick
    // move holds it; the answer says whether it did.
    QuickMove beginQuickMove(float speedFactor);
    // Unlocks the row and gives its speed back, only if the move applied them and no sequence
    // started since; the move is spent either way.
    void endQuickMove(QuickMove& move);

private:
    enum class Sequence { None, Hurt, Death };

    void startSequence(Sequence sequence, float speedFactor);
    void runDeathSequence();
    void runHurtSequence();
    // Whether the last column of the sequence's row has been shown.
    bool sequenceShownToTheEnd() const;
    // The frame count of a row, never below one, so that the column never divides by zero.
    int framesOf(int row) const;
    void holdStill(bool hold);

    Sequence running = Sequence::None;
};

using PlayerAnimationCP = AnimatedGraphicsCP<Player_Animationtype>;
using EnemyAnimationCP = AnimatedGraphicsCP<Enemy_Animationtype>;
using BossAnimationCP = AnimatedGraphicsCP<Boss_Animationtype>;

extern template class AnimatedGraphicsCP<Player_Animationtype>;
extern template class AnimatedGraphicsCP<Enemy_Animationtype>;
extern template class AnimatedGraphicsCP<Boss_Animationtype>;
