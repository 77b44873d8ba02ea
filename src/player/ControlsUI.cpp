#include "player/ControlsUI.hpp"

namespace {

// The picture's texture is drawn at a tenth of its size.
constexpr float pictureScale = 0.1f;

} // namespace

ControlsUI::ControlsUI(std::weak_ptr<GameObject> ownerObject, std::string name, const sf::Texture& texture,
                       std::weak_ptr<sf::RenderWindow> target)
    : GraphicsCP(texture, std::move(ownerObject), std::move(name)), window(std::move(target))
{
}

void ControlsUI::init()
{
    if (window.expired())
        return;
    sprite->setScale(pictureScale, pictureScale);
    placeInView();
}

void ControlsUI::update(float) { placeInView(); }

// The camera follows the player, so the picture is placed against the view, not the world.
void ControlsUI::placeInView()
{
    auto target = window.lock();
    if (!target)
        return;
    const sf::View& view = target->getView();
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() * 0.5f;
    sprite->setPosition(topLeft + margin);
}
