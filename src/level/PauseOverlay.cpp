#include "level/PauseOverlay.hpp"

#include "core/AssetManager.hpp"

#include <SFML/Graphics/View.hpp>

#include <cmath>

namespace {

const char* const fontName = "Perfect";
const char* const fontFile = "Assets\\Fonts\\Perfect.ttf";
const char* const headingText = "Paused";
const char* const hintText = "back to this window to play on";

// Two thirds dark: the level stays readable behind the words.
const sf::Color dimColour(10, 6, 16, 170);
const sf::Color headingColour(245, 236, 214);
const sf::Color hintColour(170, 164, 190);
// The font is drawn in whole multiples of its 8-pixel em, so every stroke stays crisp.
constexpr unsigned int headingPixels = 96;
constexpr unsigned int hintPixels = 32;
constexpr float hintGapPixels = 40.f;

void centreOn(sf::Text& text, const sf::Vector2f& point)
{
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setOrigin(std::round(bounds.left + bounds.width / 2.f), std::round(bounds.top + bounds.height / 2.f));
    text.setPosition(std::round(point.x), std::round(point.y));
}

} // namespace

void PauseOverlay::load()
{
    font = AssetManager::fontOnce(fontName, fontFile);
    dim.setFillColor(dimColour);
    size = sf::Vector2u();
    if (!font)
        return;
    heading = sf::Text(headingText, *font, headingPixels);
    heading.setFillColor(headingColour);
    hint = sf::Text(hintText, *font, hintPixels);
    hint.setFillColor(hintColour);
}

void PauseOverlay::layout(const sf::Vector2u& windowSize)
{
    if (windowSize == size)
        return;
    size = windowSize;
    const sf::Vector2f extent(size);
    dim.setSize(extent);
    const sf::Vector2f centre = extent / 2.f;
    centreOn(heading, centre);
    centreOn(hint, centre + sf::Vector2f(0.f, static_cast<float>(headingPixels) / 2.f + hintGapPixels));
}

void PauseOverlay::drawTo(sf::RenderTarget& target) const
{
    const sf::View levelView = target.getView();
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    target.draw(dim);
    if (font) {
        target.draw(heading);
        target.draw(hint);
    }
    target.setView(levelView);
}
