#include "physics/RectCollisionCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/TransformationCP.hpp"

namespace {

// An object with a picture collides with the picture's box; one without (a wall) with its own size.
sf::Vector2f boxSize(const GameObject& object, const sf::Vector2f& ownSize)
{
    if (auto graphics = object.getComponent<GraphicsCP>()) {
        const sf::FloatRect picture = graphics->getSprite()->getGlobalBounds();
        return {picture.width, picture.height};
    }
    return ownSize;
}

} // namespace

RectCollisionCP::RectCollisionCP(bool isSolid, std::weak_ptr<GameObject> ownerObject, std::string name,
                                 const sf::Vector2f& colliderSize, float colliderScale)
    : Component(std::move(ownerObject), std::move(name)), size(colliderSize), scale(colliderScale), solid(isSolid)
{
}

// Centred on the start position until the first update puts the corner there.
void RectCollisionCP::init()
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    const sf::Vector2f position = transformation ? transformation->getPosition() : sf::Vector2f();
    const sf::Vector2f box = boxSize(*object, size);
    bounds = sf::FloatRect(position.x - size.x * 0.5f, position.y - size.y * 0.5f, box.x, box.y);
}

void RectCollisionCP::update(float)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    const sf::Vector2f position = transformation ? transformation->getPosition() : sf::Vector2f();
    const sf::Vector2f box = boxSize(*object, size);
    bounds = sf::FloatRect(position.x, position.y, box.x * scale, box.y * scale);
}
