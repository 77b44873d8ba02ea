#include "characters/StatusEffectCP.hpp"

#include "objects/StateHash.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

StatusEffectCP::StatusEffectCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name)), sprite(texture)
{
}

void StatusEffectCP::init() { sprite.setScale(1.f, 1.f); }

void StatusEffectCP::update(float)
{
    auto object = owner.lock();
    if (!object)
        return;
    if (auto transformation = object->getComponent<TransformationCP>()) {
        const sf::Vector2f& position = transformation->getPosition();
        sprite.setPosition(position.x - static_cast<float>(offsetX), position.y - static_cast<float>(offsetY));
    }
}

void StatusEffectCP::appendOverlays(std::vector<const sf::Drawable*>& overlays) const
{
    if (visible)
        overlays.push_back(&sprite);
}

void StatusEffectCP::toggleStun() { visible = !visible; }

void StatusEffectCP::hashState(StateHash& hash) const { hash.add(visible); }
