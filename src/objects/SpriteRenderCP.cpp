/*
 * Gathers the owner's graphics components that draw with the world, on init and on each update,
 * and draws their sprites shifted by the object's TransformationCP drawnOffset. drawTo follows
 * each sprite with every overlay from the object's RenderOverlay components. drawSeenThrough draws
 * only the sprites, with their alpha scaled down. Both draw only what the last refresh collected.
 */
#include "objects/SpriteRenderCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <algorithm>

SpriteRenderCP::SpriteRenderCP(std::weak_ptr<GameObject> ownerObject, std::string name,
                               std::weak_ptr<sf::RenderWindow> target, int drawLayer)
    : RenderCP(drawLayer, std::move(ownerObject), std::move(name), std::move(target))
{
}

void SpriteRenderCP::init() { refreshGraphics(); }

// Refreshing every frame picks up graphics components added after init.
void SpriteRenderCP::update(float) { refreshGraphics(); }

// The list is rebuilt from scratch, so a removed component stops being drawn. If the owner is
// gone, the last list is kept.
void SpriteRenderCP::refreshGraphics()
{
    if (auto object = owner.lock()) {
        graphics.clear();
        object->appendComponents(graphics);
        graphics.erase(
            std::remove_if(graphics.begin(), graphics.end(),
                           [](const std::shared_ptr<GraphicsCP>& picture) { return !picture->drawnWithWorld(); }),
            graphics.end());
    }
}

void SpriteRenderCP::draw()
{
    if (window)
        drawTo(*window);
}

void SpriteRenderCP::drawTo(sf::RenderTarget& target)
{
    // Overlays change in the update, never while the level draws: one gathering serves every
    // picture. An object that is gone has none.
    overlays.clear();
    if (auto object = owner.lock())
        object->forEachComponent<RenderOverlay>([&](const RenderOverlay& source) { source.appendOverlays(overlays); });
    // Drawn between the last two ticks, all pictures of the object alike.
    sf::RenderStates states;
    if (auto object = owner.lock())
        if (const auto* transformation = object->findComponent<TransformationCP>())
            states.transform.translate(transformation->drawnOffset());
    for (const auto& element : graphics) {
        submit(target, *element->getSprite(), states);
        // Overlays follow every picture, not only the last one. An object with two pictures
        // therefore draws each overlay twice, each time on top of the picture just drawn.
        for (const sf::Drawable* overlay : overlays)
            submit(target, *overlay, states);
    }
}

void SpriteRenderCP::drawSeenThrough(sf::RenderTarget& target, std::uint8_t opacity)
{
    auto object = owner.lock();
    if (!object)
        return;
    sf::RenderStates states;
    if (const auto* transformation = object->findComponent<TransformationCP>())
        states.transform.translate(transformation->drawnOffset());
    for (const auto& element : graphics) {
        const sf::Sprite* own = element->getSprite();
        if (!own)
            continue;
        // Drawing a copy leaves the component's own sprite colour untouched.
        sf::Sprite ghost = *own;
        sf::Color colour = ghost.getColor();
        // The alpha is scaled in int. For example, alpha 200 at opacity 128 gives 200*128/255 =
        // 100.
        colour.a = static_cast<sf::Uint8>(colour.a * opacity / 255);
        ghost.setColor(colour);
        submit(target, ghost, states);
    }
}
