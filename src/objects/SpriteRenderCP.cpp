#include "objects/SpriteRenderCP.hpp"

#include "boss/BossAttackCP.hpp"
#include "boss/CharmBA.hpp"
#include "boss/CharmIndicator.hpp"
#include "boss/MeleeIndicator.hpp"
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
    if (auto object = owner.lock()) {
        graphics.clear();
        object->appendComponents(graphics);
    }
}

void SpriteRenderCP::draw()
{
    if (window)
        drawTo(*window);
}

void SpriteRenderCP::drawTo(sf::RenderTarget& target)
{
    for (const auto& element : graphics) {
        submit(target, *element->getSprite());
        auto object = owner.lock();
        if (!object)
            continue;
        drawOverlays(target, *object);
    }
}

void SpriteRenderCP::drawOverlays(sf::RenderTarget& target, const GameObject& object)
{
    // The stun icon above a charmed player.
    if (object.idContains("Player"))
        if (auto status = object.getComponent<StatusEffectCP>())
            if (status->visible)
                submit(target, status->sprite);

    // The boss's warnings and its heart in flight, one set per player it fights.
    if (object.idContains("Boss"))
        object.forEachComponent<BossAttackCP>([&](const BossAttackCP& scheduler) {
            if (scheduler.charmIndicator->visible)
                submit(target, scheduler.charmIndicator->sprite);
            if (scheduler.meleeIndicator->visible)
                submit(target, scheduler.meleeIndicator->sprite);
            auto* charm = dynamic_cast<CharmBA*>(scheduler.charmAbility.get());
            if (charm && charm->active)
                submit(target, charm->sprite);
        });
}
