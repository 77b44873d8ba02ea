#pragma once

#include "characters/Stun.hpp"
#include "objects/Component.hpp"
#include "objects/RenderOverlay.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

// The stun icon above the player's head while a stun (the boss's charm) holds it.
class StatusEffectCP : public Component, public RenderOverlay, public StunReaction {
public:
    StatusEffectCP(const sf::Texture& texture, std::weak_ptr<GameObject> owner, std::string id);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;
    // The icon, while it is visible.
    void appendOverlays(std::vector<const sf::Drawable*>& overlays) const override;

    int offsetX = 20;
    int offsetY = 20;
    void toggleStun() override;
    void stunLeft(float share) override;

    // Flipped by a stun when it takes hold and when it wears off.
    bool visible = false;
    sf::Sprite sprite;
    // What is left of the stun, drawn as a shrinking bar over the icon.
    float shareLeft = 1.f;
    sf::RectangleShape timeBack;
    sf::RectangleShape timeLeft;
};
