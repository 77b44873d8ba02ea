/*
 * Gives the title and end screens a borrowed window handle, a view fitted to the layout, and the
 * layout arithmetic they share: a centre point, and the centres of a button column that grows with
 * the text size yet stays between a top and a bottom bound. The picture helpers rebuild a sprite
 * from a stored texture; when the store has no such texture, they fall back to a bare sprite that
 * keeps the old transform.
 */
#include "screens/ScreenPictures.hpp"

#include "core/AssetManager.hpp"
#include "core/GameState.hpp"
#include "core/LayoutView.hpp"
#include "core/Settings.hpp"
#include "screens/ScreenButtons.hpp"

#include <algorithm>
#include <cmath>

namespace screen {

std::shared_ptr<sf::RenderWindow> windowHandle(sf::RenderWindow& window) { return GameState::borrowWindow(window); }

void fitViewToWindow(sf::RenderWindow& window) { window.setView(LayoutView::screenView(window.getSize())); }

sf::Vector2f centreBelow(const sf::RenderWindow&, int below)
{
    // The halves are taken as whole ints, so an odd layout size rounds down to a whole pixel.
    const int halfWidth = static_cast<int>(LayoutView::width / 2);
    const int halfHeight = static_cast<int>(LayoutView::height / 2);
    return sf::Vector2f(static_cast<float>(halfWidth), static_cast<float>(halfHeight + below));
}

std::vector<float> column(std::size_t count, float designedFirst, float designedSpacing, float top, float bottom)
{
    // The least room between two buttons, so that two outlines never touch.
    constexpr float leastGap = 10.f;
    const float scale = Settings::current().textScale();
    const float height = ScreenButtons::designedHeight * scale;
    const float designedGap = designedSpacing - ScreenButtons::designedHeight;
    // The designed gap grows with the text only up to 125 %: for a designed spacing of 80 at 200 %
    // text, the height is 100 and the spacing is 100 + 30 × 1.25 = 137.5.
    float spacing = height + designedGap * std::min(scale, 1.25f);
    // The column is squeezed to fit between top and bottom, but the floor of height plus leastGap
    // wins when the room is too small.
    if (count > 1)
        spacing =
            std::max(height + leastGap, std::min(spacing, (bottom - top - height) / static_cast<float>(count - 1)));
    const float span = spacing * static_cast<float>(count == 0 ? 0 : count - 1);
    // Where the designed column would put its first centre, kept inside the room.
    float first = designedFirst - (spacing - designedSpacing) * static_cast<float>(count) / 2.f;
    first = std::min(first, bottom - height / 2.f - span);
    first = std::max(first, top + height / 2.f);
    std::vector<float> centres;
    for (std::size_t i = 0; i < count; ++i)
        centres.push_back(std::round(first + spacing * static_cast<float>(i)));
    return centres;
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
