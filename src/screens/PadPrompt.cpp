/*
 * Decides when pad prompts show and lays them out as one centred row. draw first measures every
 * item, and the gaps between items, so the row's full width is known before anything is placed.
 * The first picture then starts half that width left of the centre, and each word follows its
 * picture.
 */
#include "screens/PadPrompt.hpp"

#include "characters/PadGlyphs.hpp"
#include "core/DrawnText.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/Settings.hpp"

#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace {

const sf::Color wordColour(235, 228, 210);
// The pictures at their own size, every art pixel two screen pixels.
constexpr float glyphPixels = 48.f;
// Between a picture and its word, and between two items, in parts of the line's height.
constexpr float wordGap = 0.3f;
constexpr float itemGap = 1.2f;

} // namespace

namespace PadPrompt {

bool shown() { return Joystick::active().has_value() && InputManager::instance().padInUse(); }

void draw(sf::RenderTarget& target, const sf::Font& font, sf::Vector2f centre, const std::vector<Item>& items,
          unsigned int pixels)
{
    const PadStyle style = Joystick::activeStyle();
    const Settings& settings = Settings::current();
    // At 100 % text a picture is 48 pixels square, so one item takes 62.4 (48 × 1.3) plus its
    // word's width.
    const float height = glyphPixels * settings.textScale();
    std::vector<sf::Text> words;
    float width = 0.f;
    for (const Item& item : items) {
        words.emplace_back(item.second, font, settings.textPixels(pixels));
        words.back().setFillColor(wordColour);
        width += height * (1.f + wordGap) + words.back().getLocalBounds().width;
    }
    // Gaps stand only between items, so three items add two gaps of 57.6 at 100 % text; with no
    // items the width stays 0 and the loop below draws nothing.
    width += height * itemGap * static_cast<float>(items.empty() ? 0 : items.size() - 1);
    float x = std::round(centre.x - width / 2.f);
    for (std::size_t i = 0; i < items.size(); ++i) {
        sf::Sprite picture = PadGlyphs::sprite(items[i].first, style, height);
        picture.setPosition(x, std::round(centre.y - height / 2.f));
        target.draw(picture);
        x += height * (1.f + wordGap);
        const sf::FloatRect bounds = words[i].getLocalBounds();
        // The origin sits at the word's left edge and vertical middle, so the word lines up with
        // the middle of the picture, which is placed by its top.
        words[i].setOrigin(std::round(bounds.left), std::round(bounds.top + bounds.height / 2.f));
        words[i].setPosition(x, std::round(centre.y));
        DrawnText::draw(target, words[i]);
        x += bounds.width + height * itemGap;
    }
}

} // namespace PadPrompt
