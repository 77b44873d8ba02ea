#pragma once

#include "objects/Component.hpp"
#include "objects/RenderOverlay.hpp"
#include "characters/Hit.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class BossAbility;

// The boss's ability scheduler against one player: every 2.5 s it casts the first of its
// abilities that suits the player's distance (a melee blow within 150 px of the boss's centre,
// otherwise a heart thrown at where the player stands). Struck, the boss stays steady while one
// of them protects her.
class BossAttackCP : public Component, public RenderOverlay, public DamageReaction {
public:
    BossAttackCP(std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<GameObject> target);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;
    // Every ability's warning while it shows, then what each throws while it flies.
    void appendOverlays(std::vector<const sf::Drawable*>& overlays) const override;
    bool steady(const Hit&) const override;
    // The sword reaches her only in her openings.
    bool guards(const Hit&) const override { return guarded && !isOpen(); }
    // Whether a guarded boss is open to the sword now: for a while after each of her blows, as
    // she recovers.
    bool isOpen() const { return guarded && openSeconds > 0.f; }
    // Whether she turns the sword aside outside her openings (the map says).
    bool guarded = false;
    // How far from the player, across and down, she may stand and still attack it: the half of
    // what the player sees round itself. Farther, a decision passes without a cast. Zero: no limit.
    sf::Vector2f sight;
    // How many abilities this scheduler has cast since the level began.
    int castsSoFar() const;

    // The boss's fight has three phases: below each of these shares of her health she decides
    // faster, announced by a pose and a laugh.
    static constexpr float phaseShares[] = {2.f / 3.f, 1.f / 3.f};
    // 0 until her health falls below the first share, then 1, then 2.
    int phase = 0;
    // How fast her blows play against their own pace (the level's difficulty), before her phases
    // quicken them.
    float blowPace = 1.f;
    // Seconds left of her present opening.
    float openSeconds = 0.f;
    // Whether each ability protected her at the last update: an opening follows when one stops.
    std::vector<bool> wasProtecting;

    std::weak_ptr<GameObject> target;
    // The gold ring round her while she is open.
    sf::CircleShape openMark;
    // In the order a decision tries them: the melee blow, then the heart.
    std::vector<std::shared_ptr<BossAbility>> abilities;
    float cooldown;
    float timer = 0.f;

private:
    // Moves to the phase her health has reached, and announces it.
    void followPhase();
    // Opens her after a blow, and counts the opening down.
    void followOpening(float dt);
    // Gives every ability the pace of her difficulty and phase.
    void applyPace();
    // Whether she has fallen; if so, ends her attacks (a charm already on the player runs out as
    // it would).
    bool followFall();
    void decide(const sf::Vector2f& player, const sf::Vector2f& bossCentre);
};
