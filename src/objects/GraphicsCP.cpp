/*
 * Gives an object one picture: a sprite made on a texture, whose texture can be swapped while its
 * rectangle stays. pictureMiddle uses the picture, or the transformation when there is none, to
 * say where the object is seen. hashState feeds in the sprite's placement, rectangle and colour.
 */
#include "objects/GraphicsCP.hpp"

#include "objects/StateHash.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

GraphicsCP::GraphicsCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name)), sprite(std::make_shared<sf::Sprite>(texture))
{
}

void GraphicsCP::setTexture(const std::shared_ptr<sf::Texture>& texture)
{
    // An empty pointer leaves the sprite as it was.
    if (texture)
        sprite->setTexture(*texture, false);
}

sf::Vector2f pictureMiddle(const GameObject& object)
{
    // Only the first GraphicsCP counts; one without a sprite falls through to the transformation.
    if (auto* graphics = object.findComponent<GraphicsCP>(); graphics && graphics->getSprite()) {
        const sf::FloatRect bounds = graphics->getSprite()->getGlobalBounds();
        // Global bounds carry scale and rotation, so a box with left 10 and width 32 gives x = 26.
        return sf::Vector2f(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
    }
    if (auto* place = object.findComponent<TransformationCP>())
        return place->getPosition() + place->getOrigin();
    return sf::Vector2f();
}

void GraphicsCP::hashState(StateHash& hash) const
{
    if (!sprite)
        return;
    // The texture itself is not fed in, only the part of it shown.
    const sf::IntRect rect = sprite->getTextureRect();
    const sf::Color color = sprite->getColor();
    hash.add(sprite->getPosition()).add(sprite->getScale()).add(sprite->getRotation());
    hash.add(rect.left).add(rect.top).add(rect.width).add(rect.height);
    // The colour goes in as its 32-bit integer, so one value covers all four channels.
    hash.add(static_cast<int>(color.toInteger()));
}
