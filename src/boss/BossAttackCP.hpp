#pragma once

#include "objects/Component.hpp"
#include "objects/RenderOverlay.hpp"
#include "characters/Hit.hpp"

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
    // How many abilities this scheduler has cast since the level began.
    int castsSoFar() const;

    std::weak_ptr<GameObject> target;
    // In the order a decision tries them: the melee blow, then the heart.
    std::vector<std::shared_ptr<BossAbility>> abilities;
    float cooldown;
    float timer = 0.f;

private:
    void decide(const sf::Vector2f& player, const sf::Vector2f& bossCentre);
};
