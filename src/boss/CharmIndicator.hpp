#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>

class GameObject;

// The animated warning beside the boss that a heart is on its way.
struct CharmIndicator {
    explicit CharmIndicator(std::weak_ptr<GameObject> owner);

    // Loads the sheet if needed and places the warning next to the boss, once: the boss stands still.
    void init();

    std::weak_ptr<GameObject> owner;
    sf::Sprite sprite;
    float frameTime = 0.f;
    float animationSpeed;
    int frameCount;
    bool visible = false;
    sf::Vector2f offset;
    // Keeps the sheet alive for the sprite, even if the asset store is emptied first.
    std::shared_ptr<sf::Texture> texture;
};
