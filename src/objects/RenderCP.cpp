#include "objects/RenderCP.hpp"

RenderCP::RenderCP(int drawLayer, std::weak_ptr<GameObject> ownerObject, std::string name,
                   std::weak_ptr<sf::RenderWindow> target)
    : Component(std::move(ownerObject), std::move(name)), window(target.lock()), layer(drawLayer)
{
}
