#include "boss/MeleeIndicator.hpp"

#include "core/AssetManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

namespace {

const char* const textureName = "indicatorMeelee";
const char* const textureFile = "Assets\\Textures\\meeleeIndicator.png";
// As many columns as the boss's melee row.
constexpr int sheetColumns = 9;
constexpr float spriteScale = 2.f;
constexpr float leftOfBossPixels = 20.f;

} // namespace

MeleeIndicator::MeleeIndicator(std::weak_ptr<GameObject> boss) : owner(std::move(boss)), frameCount(sheetColumns) {}

void MeleeIndicator::init()
{
    if (!AssetManager::getTexture(textureName))
        AssetManager::loadTexture(textureName, textureFile);
    texture = AssetManager::getTextureOrEmpty(textureName);
    sprite = sf::Sprite(*texture);
    sprite.setScale(spriteScale, spriteScale);
    const sf::Vector2u size = texture->getSize();
    const int frameWidth = static_cast<int>(size.x) / frameCount;
    const int frameHeight = static_cast<int>(size.y);
    sprite.setTextureRect(sf::IntRect(0, 0, frameWidth, frameHeight));
    sprite.setOrigin(static_cast<float>(frameWidth / 2), static_cast<float>(frameHeight / 2));
    auto boss = owner.lock();
    if (!boss)
        return;
    if (auto transformation = boss->getComponent<TransformationCP>()) {
        const sf::Vector2f at = transformation->getPosition();
        sprite.setPosition(at.x - leftOfBossPixels, at.y);
    }
}
