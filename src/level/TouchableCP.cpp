/*
 * Draws a floor item from a strip of frames laid side by side, and lets subclasses ask the owning
 * world which player is near its middle. init crops the sprite to the first frame and centres it
 * on its point. show changes frames by moving the crop a whole frame width at a time.
 * touchingPlayer queries the world on each call and reuses one list for the results.
 */
#include "level/TouchableCP.hpp"

#include "characters/Kinds.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"

#include <algorithm>

namespace {

// A player's position is the top-left corner of its 48-pixel box; its middle is what touches.
const sf::Vector2f playerMiddleOffset(24.f, 24.f);

} // namespace

// The frame count is kept at 1 or more, so init never divides by zero.
TouchableCP::TouchableCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name,
                         const sf::Vector2f& middle, int frameCount)
    : GraphicsCP(texture, std::move(ownerObject), std::move(name)), centre(middle), frames(std::max(frameCount, 1))
{
}

void TouchableCP::init()
{
    // Without a texture the size is zero and the sprite gets an empty rect.
    const sf::Vector2u size = sprite->getTexture() ? sprite->getTexture()->getSize() : sf::Vector2u();
    const int width = static_cast<int>(size.x) / frames;
    sprite->setTextureRect(sf::IntRect(0, 0, width, static_cast<int>(size.y)));
    sprite->setOrigin(static_cast<float>(width / 2), static_cast<float>(size.y / 2));
    sprite->setPosition(centre);
    shown = 0;
}

World* TouchableCP::world() const
{
    const auto object = owner.lock();
    return object ? object->world() : nullptr;
}

GameObject* TouchableCP::touchingPlayer()
{
    World* level = world();
    if (!level)
        return nullptr;
    nearby.clear();
    // Asks around the top-left corner that a player standing here would have, so the reach is
    // measured between middles.
    level->within(Kinds::player(), centre - playerMiddleOffset, reachPixels, nearby);
    return nearby.empty() ? nullptr : nearby.front();
}

void TouchableCP::show(int frame)
{
    // After init, shown is 0 and the crop already starts at 0, so show(0) changes nothing.
    if (frame == shown)
        return;
    shown = frame;
    sf::IntRect rect = sprite->getTextureRect();
    // Example: with frames 32 pixels wide, frame 2 starts at left 64.
    rect.left = frame * rect.width;
    sprite->setTextureRect(rect);
}
