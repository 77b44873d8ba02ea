#include "screens/ScreenPictures.hpp"

#include "core/AssetManager.hpp"
#include "core/GameState.hpp"
#include "core/LayoutView.hpp"

namespace screen {

std::shared_ptr<sf::RenderWindow> windowHandle(sf::RenderWindow& window) { return GameState::borrowWindow(window); }

void fitViewToWindow(sf::RenderWindow& window) { window.setView(LayoutView::screenView(window.getSize())); }

sf::Vector2f centreBelow(const sf::RenderWindow&, int below)
{
    const int halfWidth = static_cast<int>(LayoutView::width / 2);
    const int halfHeight = static_cast<int>(LayoutView::height / 2);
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
