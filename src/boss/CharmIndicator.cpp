#include "boss/CharmIndicator.hpp"

#include "core/AssetManager.hpp"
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
    if (!boss)
        return;
    if (!AssetManager::getTexture(textureName))
        AssetManager::loadTexture(textureName, textureFile);
    texture = AssetManager::getTextureOrEmpty(textureName);
    sprite.setTexture(*texture);
    const sf::Vector2u size = texture->getSize();
    const int frameWidth = static_cast<int>(size.x) / frameCount;
    const int frameHeight = static_cast<int>(size.y);
    sprite.setTextureRect(sf::IntRect(0, 0, frameWidth, frameHeight));
    sprite.setOrigin(static_cast<float>(frameWidth / 2), static_cast<float>(frameHeight / 2));
    if (auto transformation = boss->getComponent<TransformationCP>())
        sprite.setPosition(transformation->getPosition() + offset);
    sprite.setScale(spriteScale, spriteScale);
}
