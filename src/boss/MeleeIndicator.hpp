#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

class GameObject;

// The warning round the boss that a blow is coming: the blow's whole reach as a bounded danger
// zone, filling from the middle out until it is full at the moment of impact, under a ring
// showing the same column as the blow.
struct MeleeIndicator {
    explicit MeleeIndicator(std::weak_ptr<GameObject> owner);

    // Loads the sheet if needed and centres the warning on the boss, once: the boss stands still.
    void init();
    // Sizes the zone to the blow's reach and fills `share` (0 to 1) of it.
    void fill(float reach, float share);

    std::weak_ptr<GameObject> owner;
    sf::Sprite sprite;
    // The whole area the blow hurts, and the part of it filled so far.
    sf::CircleShape zone;
    sf::CircleShape filled;
    // The zone's bound, drawn over the ring so that nothing of the warning hides it.
    sf::CircleShape edge;
    bool visible = false;
    int frameCount;
    // The column to show, kept in step with the boss's melee row.
    int frame = 0;
    // Keeps the sheet alive for the sprite, even if the asset store is emptied first.
    std::shared_ptr<sf::Texture> texture;
};
