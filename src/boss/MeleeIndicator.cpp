#include "boss/MeleeIndicator.hpp"

#include "boss/StripSprite.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

namespace {

const char* const textureName = "indicatorMeelee";
const char* const textureFile = "Assets\\Textures\\meeleeIndicator.png";
// As many columns as the boss's melee row.
constexpr int sheetColumns = 9;
// The sheet's ring, 75 texels from the frame's middle, shown at this scale is the blow's reach.
constexpr float spriteScale = 2.f;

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
}
