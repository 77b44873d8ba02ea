/*
 * Draws a stun icon above its owner with a time bar over the icon whose fill shrinks as the stun
 * runs out. A stun flips it through toggleStun and reports the share left through stunLeft each
 * tick. Update then follows the owner's TransformationCP to place all three, and appendOverlays
 * hands them out only while visible.
 */
#include "characters/StatusEffectCP.hpp"

#include "objects/StateHash.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

namespace {

// The stun's time bar over the hero's head: a dark frame and a bright fill.
constexpr float barWidthPixels = 40.f;
constexpr float barHeightPixels = 6.f;
constexpr float barAboveIconPixels = 10.f;
constexpr float barEdgePixels = 1.f;
const sf::Color barBackColour{30, 20, 40, 220};
const sf::Color barFillColour{255, 120, 200};

} // namespace

StatusEffectCP::StatusEffectCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name)), sprite(texture)
{
}

void StatusEffectCP::init()
{
    sprite.setScale(1.f, 1.f);
    shareLeft = 1.f;
    // Only the frame gets its size here; the fill's width is set on every update.
    timeBack.setSize({barWidthPixels, barHeightPixels});
    timeBack.setFillColor(barBackColour);
    timeBack.setOutlineColor(sf::Color::Black);
    timeBack.setOutlineThickness(barEdgePixels);
    timeLeft.setFillColor(barFillColour);
}

void StatusEffectCP::update(float)
{
    auto object = owner.lock();
    if (!object)
        return;
    if (auto transformation = object->getComponent<TransformationCP>()) {
        const sf::Vector2f& position = transformation->getPosition();
        sprite.setPosition(position.x - static_cast<float>(offsetX), position.y - static_cast<float>(offsetY));
        const sf::FloatRect icon = sprite.getGlobalBounds();
        // The bar is centred over the icon. For example, an icon at left 100 that is 32 wide puts
        // the 40-wide bar at 96, and its top 16 pixels above the icon's top.
        const sf::Vector2f barAt(icon.left + (icon.width - barWidthPixels) / 2.f,
                                 icon.top - barAboveIconPixels - barHeightPixels);
        timeBack.setPosition(barAt);
        timeLeft.setPosition(barAt);
        timeLeft.setSize({barWidthPixels * shareLeft, barHeightPixels});
    }
}

void StatusEffectCP::appendOverlays(std::vector<const sf::Drawable*>& overlays) const
{
    if (!visible)
        return;
    overlays.push_back(&sprite);
    overlays.push_back(&timeBack);
    overlays.push_back(&timeLeft);
}

void StatusEffectCP::toggleStun()
{
    // Each flip restarts the bar full, whether the stun takes hold or wears off.
    visible = !visible;
    shareLeft = 1.f;
}

void StatusEffectCP::stunLeft(float share) { shareLeft = share; }

void StatusEffectCP::hashState(StateHash& hash) const { hash.add(visible).add(shareLeft); }
