#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

class GameObject;

// The warning round the boss that a blow is coming: a ring as wide as the blow's reach, showing
// the same column as the blow.
struct MeleeIndicator {
    explicit MeleeIndicator(std::weak_ptr<GameObject> owner);

    // Loads the sheet if needed and centres the warning on the boss, once: the boss stands still.
    void init();

    std::weak_ptr<GameObject> owner;
    sf::Sprite sprite;
    bool visible = false;
    int frameCount;
    // The column to show, kept in step with the boss's melee row.
    int frame = 0;
    // Keeps the sheet alive for the sprite, even if the asset store is emptied first.
    std::shared_ptr<sf::Texture> texture;
};
