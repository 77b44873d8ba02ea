#pragma once

#include "objects/Component.hpp"
#include "objects/RenderOverlay.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>

class BossAbility;
struct CharmIndicator;
struct MeleeIndicator;

// The boss's ability scheduler against one player: every 2.5 s a melee blow when the player is
// within 150 px of the boss's centre, otherwise a heart thrown at where the player stands.
class BossAttackCP : public Component, public RenderOverlay {
public:
    BossAttackCP(std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<GameObject> target);

    void init() override;
    void update(float dt) override;
    // Throws the heart from one point at another, unless one is still in flight.
    void launchCharm(const sf::Vector2f& from, const sf::Vector2f& to);
    // The charm's and the melee blow's warnings while they show, then the heart while it flies.
    void appendOverlays(std::vector<const sf::Drawable*>& overlays) const override;

    std::weak_ptr<GameObject> target;
    std::shared_ptr<BossAbility> meleeAbility;
    std::shared_ptr<BossAbility> charmAbility;
    std::shared_ptr<CharmIndicator> charmIndicator;
    std::shared_ptr<MeleeIndicator> meleeIndicator;
    float meleeRangeSquared;
    float cooldown;
    float timer = 0.f;
    // How many blows and hearts this scheduler has announced since the level began (the HUD
    // explains the first of each).
    int blowsAnnounced = 0;
    int heartsAnnounced = 0;

private:
    void decide(const sf::Vector2f& player, const sf::Vector2f& bossCentre);
    void animateIndicators(float dt);
};
