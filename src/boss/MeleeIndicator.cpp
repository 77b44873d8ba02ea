#include "boss/MeleeIndicator.hpp"

#include "boss/StripSprite.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <algorithm>

namespace {

const char* const textureName = "indicatorMeelee";
const char* const textureFile = "Assets\\Textures\\meeleeIndicator.png";
// As many columns as the boss's melee row.
constexpr int sheetColumns = 9;
// The sheet's ring, 75 texels from the frame's middle, shown at this scale is the blow's reach.
constexpr float spriteScale = 2.f;
// The danger zone: a faint red disc with a bright edge, and a stronger red filling it.
const sf::Color zoneColour{220, 30, 30, 55};
// Light enough to stand out on the dark floors by lightness alone, to any eye.
const sf::Color zoneEdgeColour{255, 125, 95, 240};
const sf::Color fillingColour{235, 40, 30, 110};
constexpr float zoneEdgePixels = 3.f;
constexpr std::size_t zonePoints = 72;

} // namespace

MeleeIndicator::MeleeIndicator(std::weak_ptr<GameObject> boss) : owner(std::move(boss)), frameCount(sheetColumns) {}

void MeleeIndicator::init()
{
    texture = StripSprite::showFirstFrame(sprite, textureName, textureFile, frameCount);
    sprite.setScale(spriteScale, spriteScale);
    auto boss = owner.lock();
    if (!boss)
        return;
    // Centred on the boss's picture, which is where the blow's reach is measured from; the
    // picture is placed by its animation, which has not run yet: it will stand centred on the
    // transformation's position plus half a frame.
    if (auto transformation = boss->getComponent<TransformationCP>())
        sprite.setPosition(transformation->getPosition() + transformation->getOrigin());
    zone.setPointCount(zonePoints);
    zone.setFillColor(zoneColour);
    filled.setPointCount(zonePoints);
    filled.setFillColor(fillingColour);
    edge.setPointCount(zonePoints);
    edge.setFillColor(sf::Color::Transparent);
    edge.setOutlineColor(zoneEdgeColour);
    edge.setOutlineThickness(zoneEdgePixels);
}

void MeleeIndicator::fill(float reach, float share)
{
    const sf::Vector2f middle = sprite.getPosition();
    // The edge is drawn inside the reach: what the edge touches is hurt.
    zone.setRadius(reach);
    zone.setOrigin(reach, reach);
    zone.setPosition(middle);
    edge.setRadius(reach - zoneEdgePixels);
    edge.setOrigin(edge.getRadius(), edge.getRadius());
    edge.setPosition(middle);
    const float radius = reach * std::clamp(share, 0.f, 1.f);
    filled.setRadius(radius);
    filled.setOrigin(radius, radius);
    filled.setPosition(middle);
}
