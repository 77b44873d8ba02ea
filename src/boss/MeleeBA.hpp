#pragma once

#include "boss/BossAbility.hpp"

#include <memory>

class GameObject;
struct MeleeIndicator;
template <typename T>
class AnimatedGraphicsCP;
enum class Boss_Animationtype : int;

// The boss's telegraphed blow: it starts the melee row and lands when the staff strikes the
// ground in that row, on a player whose middle is inside the ring its warning draws round the
// boss; a dash's invulnerability at that moment avoids it as well as stepping out does. The
// ability stays active until the row has played through, and the boss is steady meanwhile.
// Chosen when the player stands within 150 px of the boss's centre.
class MeleeBA : public BossAbility {
public:
    MeleeBA(std::weak_ptr<GameObject> target, std::weak_ptr<GameObject> owner);

    void init() override;
    void update(float dt) override;
    void activate() override;
    // Lands the blow now (the update does so at the impact column).
    void landBlow();
    // Whether the player's middle stands inside the blast ring round the boss's middle; never
    // when either of them is gone or has no place.
    bool reaches(const GameObject& player) const override;

    bool suits(float distanceSquared) const override;
    void clearWarning() override;
    void cast(const sf::Vector2f& bossCentre, const sf::Vector2f& player) override;
    void appendWarning(std::vector<const sf::Drawable*>& overlays) const override;
    bool protectsBoss() const override { return active; }
    void stop() override;
    bool isWindingUp() const override { return active && !landed; }
    bool warningShown() const override;
    int warningColumn() const override;
    float secondsToImpact() const override;
    int blowsLanded() const override { return blows; }
    int blowsAvoided() const override { return blowsDashedThrough + blowsSteppedOutOf; }
    const char* announcement() const override { return "Dash through the blow!"; }
    void appendState(std::vector<float>& state) const override;
    void setBlowDamage(int points) override { damage = points; }
    void setPace(float factor) override { pace = factor; }

    std::weak_ptr<GameObject> target;
    std::weak_ptr<GameObject> owner;
    // From the start of a blow until its row has played through; the sword does not make the
    // boss flinch meanwhile.
    bool active = false;
    // The current blow has landed.
    bool landed = false;
    // Blows landed since the level began, and how many of them found the player out of the ring
    // or inside a dash.
    int blows = 0;
    int blowsSteppedOutOf = 0;
    int blowsDashedThrough = 0;
    int lastFrame = 0;
    int damage;
    // The radius of the ring the warning draws, in world pixels.
    float blastRadius;
    float savedSpeed = 0.f;
    // How fast the row plays against the blow's own pace.
    float pace = 1.f;
    // Seconds the current blow's warning has shown; the tick that casts it counts none.
    float warningSeconds = 0.f;
    bool castThisTick = false;
    // Whether the blow sped the animation up, so that it gives back only what it took.
    bool speedRaised = false;
    // Announced while the boss was flinching: the melee row starts once the flinch is over.
    bool waitingForFlinch = false;
    // The ring round the boss that warns of the blow, showing the blow's column.
    std::shared_ptr<MeleeIndicator> indicator;

private:
    void followRow();
    // How long after its announcement the blow lands, at its pace.
    float impactSeconds() const;
    void showWarningColumn();
    void startRow(AnimatedGraphicsCP<Boss_Animationtype>& animation);
};
