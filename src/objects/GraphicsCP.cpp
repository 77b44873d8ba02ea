#include "objects/GraphicsCP.hpp"

GraphicsCP::GraphicsCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name)), sprite(std::make_shared<sf::Sprite>(texture))
{
}

void GraphicsCP::setTexture(const std::shared_ptr<sf::Texture>& texture)
{
    if (texture)
        sprite->setTexture(*texture, false);
}
