#pragma once

#include "objects/Component.hpp"
#include "objects/RenderOverlay.hpp"
#include "characters/AnimatedGraphicsCP.hpp"

#include <SFML/Graphics/ConvexShape.hpp>

#include <memory>
#include <optional>

class TransformationCP;
class World;

// An enemy's sword. An enemy that takes one of the two attack tokens on the player it chases walks
// to a place beside the player, level with it, on its own side (the other side when a wall or the
// other token's holder stands there), so it is struck from where the player's sword swings and it
// strikes the way its own sword swings. Standing there and facing the player, it winds up (the
// weapon raised, a glint growing over it) and strikes when the wind-up ends, if the player is
// still in reach; a sword hit during the wind-up breaks it off. The two holders strike in turn:
// one waits with its wind-up while the other's weapon is raised. Where walls leave neither side
// open (a corridor one cell wide) it closes in from wherever it can. Enemies without a token keep
// a ring round the player and circle it.
class EnemyAttackCP : public Component, public RenderOverlay {
public:
    EnemyAttackCP(std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<GameObject> target, int range);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;
    void appendOverlays(std::vector<const sf::Drawable*>& overlays) const override;

    // Whether it holds one of the attack tokens on its target: from when it closes in on the
    // player until it falls back out of the ring, dies, or its strike is over.
    bool holdsToken() const { return engaged || windingUp || attacking; }
    // Where a token holder goes to strike from (its own position there): beside the player, on
    // `side`; none while it holds no token or neither side of the player is open.
    const std::optional<sf::Vector2f>& strikingPlace() const { return besidePlace; }
    // How many enemies of `level` hold a token on `player` now.
    static int attackersOn(const World& level, const GameObject& player);
    // Whether an enemy of `level` other than `self` has its weapon raised at `player` now.
    static bool anotherWindsUpOn(const World& level, const GameObject& player, const GameObject& self);
    // At most this many enemies attack one player at once.
    static constexpr int attackTokens = 2;

    std::weak_ptr<GameObject> target;
    // Compared with the squared distance divided by 10.
    int range;
    // How long the wind-up shows before the blow lands; the level's difficulty sets it.
    float windUpSeconds = 0.4f;
    float cooldownTimer = 0.f;
    // It has taken a token and closes in on the player.
    bool engaged = false;
    bool windingUp = false;
    float windUpTimer = 0.f;
    bool attacking = false;
    bool animationRestorePending = false;
    float attackTimer = 0.f;
    int savedAnimationType = 0;
    EnemyAnimationCP::QuickMove swing;
    // The enemy stands still because its target is within its reach, instead of walking into
    // the target's body.
    bool holdingAtReach = false;
    // Waiting for a token, it circles the player this way round (+1 or -1).
    float circleSense = 1.f;
    // Holding a token, the player's side it stands on: -1 left, +1 right, 0 none chosen yet.
    int side = 0;

private:
    // Stops the enemy while its target stands within its reach, keeps it on the ring while it
    // waits for a token, and lets it walk again after.
    void keepToReach(const GameObject& self, const GameObject& player, TransformationCP& transformation);
    bool inReach(const GameObject& player, TransformationCP& transformation) const;
    // The player stands in reach on the side the enemy faces, the cooldown is over and a token free.
    bool mayWindUp(const GameObject& self, const GameObject& player,
                   const std::shared_ptr<TransformationCP>& transformation,
                   const std::shared_ptr<EnemyAnimationCP>& animation) const;
    // Picks and keeps the side of the player a token holder strikes from, and the place there.
    void takeSide(const GameObject& self, const GameObject& player, const sf::Vector2f& offset, float standOff);
    // Standing at its reach beside the player, the enemy turns to face it.
    void facePlayer(const GameObject& self, const sf::Vector2f& offset) const;
    void circle(const GameObject& self, const World& level, const sf::Vector2f& outward, float distance,
                TransformationCP& transformation);
    // Raises the weapon: the attack row's first column held, the enemy standing still.
    void beginWindUp(const std::shared_ptr<TransformationCP>& transformation,
                     const std::shared_ptr<EnemyAnimationCP>& animation);
    // A hurt or death sequence took the row: the blow is broken off.
    void breakWindUp(const std::shared_ptr<EnemyAnimationCP>& animation);
    // Swings the sword: the attack row, played fast, with the enemy standing still.
    void beginStrike(const std::shared_ptr<TransformationCP>& transformation,
                     const std::shared_ptr<EnemyAnimationCP>& animation);
    // The blow, taken by the player as its own rules say (a dash lets it through).
    void strike(const GameObject& enemy, const GameObject& player);
    // Holds the enemy during the swing, then gives the walk back and ends the strike.
    void finishStrike(const std::shared_ptr<TransformationCP>& transformation,
                      const std::shared_ptr<EnemyAnimationCP>& animation);
    // Places and sizes the glint over the raised weapon.
    void placeGlint(const GameObject& self, const EnemyAnimationCP& animation);

    sf::ConvexShape glint;
    std::optional<sf::Vector2f> besidePlace;
};
