#include "objects/SpriteRenderCP.hpp"

#include "objects/GameObject.hpp"
#include "player/StatusEffectCP.hpp"

SpriteRenderCP::SpriteRenderCP(std::weak_ptr<GameObject> ownerObject, std::string name,
                               std::weak_ptr<sf::RenderWindow> target, int drawLayer)
    : RenderCP(drawLayer, std::move(ownerObject), std::move(name), std::move(target))
{
}

void SpriteRenderCP::init() { refreshGraphics(); }

// Refreshing every frame picks up graphics components added after init.
void SpriteRenderCP::update(float) { refreshGraphics(); }

void SpriteRenderCP::refreshGraphics()
{
    if (auto object = owner.lock())
        graphics = object->getComponents<GraphicsCP>();
}

void SpriteRenderCP::draw()
{
    if (!window)
        return;
    for (const auto& element : graphics) {
        window->draw(*element->getSprite());
        auto object = owner.lock();
        if (!object)
            continue;
        drawOverlays(*object);
    }
}

void SpriteRenderCP::drawOverlays(const GameObject& object)
{
    // The stun icon above a charmed player.
    if (object.idContains("Player"))
        if (auto status = object.getComponent<StatusEffectCP>())
            if (status->visible)
                window->draw(status->sprite);
}
