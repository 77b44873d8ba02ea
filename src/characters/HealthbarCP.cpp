#include "characters/HealthbarCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/StatsCP.hpp"

#include <algorithm>

HealthbarCP::HealthbarCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name)
    : GraphicsCP(texture, std::move(ownerObject), std::move(name))
{
}

void HealthbarCP::init()
{
    sprite->setScale(1.f, 1.f);
    // The bar's rectangle shrinks with the health, so only the first init sees the full width: a
    // character released again after its death would otherwise come back with no bar at all.
    if (!fullWidthKnown) {
        fullWidth = static_cast<float>(sprite->getTextureRect().width);
        fullWidthKnown = true;
    }
    sf::IntRect rect = sprite->getTextureRect();
    rect.width = static_cast<int>(fullWidth);
    sprite->setTextureRect(rect);
}

void HealthbarCP::update(float)
{
    auto object = owner.lock();
    if (!object)
        return;
    if (auto transformation = object->getComponent<TransformationCP>()) {
        const sf::Vector2f& position = transformation->getPosition();
        sprite->setPosition(position.x, position.y - static_cast<float>(yOffset));
    }
    auto stats = object->getComponent<StatsCP>();
    if (!stats)
        return;
    // Health may fall below zero (and a character may be built with none): the bar stops at empty.
    const float share =
        stats->maxHealth > 0 ? static_cast<float>(stats->health) / static_cast<float>(stats->maxHealth) : 0.f;
    const float ratio = std::clamp(share, 0.f, 1.f);
    sf::IntRect rect = sprite->getTextureRect();
    rect.width = static_cast<int>(ratio * fullWidth);
    sprite->setTextureRect(rect);
}
