#include "boss/MeleeIndicator.hpp"

#include "boss/StripSprite.hpp"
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
    texture = StripSprite::showFirstFrame(sprite, textureName, textureFile, frameCount);
    sprite.setScale(spriteScale, spriteScale);
    auto boss = owner.lock();
    if (!boss)
        return;
    if (auto transformation = boss->getComponent<TransformationCP>()) {
        const sf::Vector2f at = transformation->getPosition();
        sprite.setPosition(at.x - leftOfBossPixels, at.y);
    }
}
