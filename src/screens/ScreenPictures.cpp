#include "screens/ScreenPictures.hpp"

#include "core/AssetManager.hpp"

namespace screen {

std::shared_ptr<sf::RenderWindow> windowHandle(sf::RenderWindow& window)
{
    return std::shared_ptr<sf::RenderWindow>(&window, [](sf::RenderWindow*) {});
}

void fitViewToWindow(sf::RenderWindow& window)
{
    const sf::Vector2u size = window.getSize();
    const sf::Vector2f centre = centreBelow(window, 0);
    window.setView(sf::View(centre, sf::Vector2f(static_cast<float>(size.x), static_cast<float>(size.y))));
}

sf::Vector2f centreBelow(const sf::RenderWindow& window, int below)
{
    const sf::Vector2u size = window.getSize();
    const int halfWidth = static_cast<int>(size.x / 2);
    const int halfHeight = static_cast<int>(size.y / 2);
    return sf::Vector2f(static_cast<float>(halfWidth), static_cast<float>(halfHeight + below));
}

void showStoredTexture(sf::Sprite& sprite, const std::string& textureName)
{
    const auto texture = AssetManager::getTexture(textureName);
    if (texture) {
        sprite.setTexture(*texture, true);
        return;
    }
    // sf::Sprite cannot drop its texture; a fresh sprite with the same transform can.
    sf::Sprite bare;
    bare.setOrigin(sprite.getOrigin());
    bare.setPosition(sprite.getPosition());
    bare.setScale(sprite.getScale());
    bare.setRotation(sprite.getRotation());
    sprite = bare;
}

void placePicture(sf::Sprite& sprite, const std::string& textureName, const sf::Vector2f& position,
                  const sf::Vector2f& scale)
{
    sprite = sf::Sprite();
    showStoredTexture(sprite, textureName);
    const sf::FloatRect bounds = sprite.getLocalBounds();
    sprite.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
    sprite.setPosition(position);
    sprite.setScale(scale);
}

} // namespace screen
