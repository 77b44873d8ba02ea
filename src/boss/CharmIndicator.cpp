/*
 * Holds the heart warning's sprite and places it once, 10 px right of and below the boss's
 * transformation position at six times scale; CharmBA advances its columns and switches visible.
 */
#include "boss/CharmIndicator.hpp"

#include "boss/StripSprite.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

namespace {

const char* const textureName = "indicatorCharm";
const char* const textureFile = "Assets\\Textures\\heartSpriteSheetIndicator.png";
constexpr int sheetColumns = 4;
constexpr float framesPerSecond = 10.f;
constexpr float spriteScale = 6.f;
const sf::Vector2f offsetFromBoss{10.f, 10.f};

} // namespace

CharmIndicator::CharmIndicator(std::weak_ptr<GameObject> boss)
    : owner(std::move(boss)), animationSpeed(framesPerSecond), frameCount(sheetColumns), offset(offsetFromBoss)
{
}

void CharmIndicator::init()
{
    auto boss = owner.lock();
    // Without a living boss nothing is loaded or placed, and the sprite stays empty.
    if (!boss)
        return;
    texture = StripSprite::showFirstFrame(sprite, textureName, textureFile, frameCount);
    if (auto transformation = boss->getComponent<TransformationCP>())
        sprite.setPosition(transformation->getPosition() + offset);
    sprite.setScale(spriteScale, spriteScale);
}
