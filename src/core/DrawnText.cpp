/*
 * Draws SFML text and, while a listener is registered in the Locator's Listening record, reports
 * where the text landed. After the draw itself, tell pushes the text's local bounds, a
 * letter-height probe and any box through the render states and the view into window pixels.
 */
#include "core/DrawnText.hpp"

#include "core/Locator.hpp"

#include <SFML/Graphics/Font.hpp>

#include <algorithm>
#include <cctype>

namespace {

struct Listening {
    DrawnText::Listener listener;
};

// Where a point of the target's current view lands in window pixels, without rounding.
sf::Vector2f windowPoint(const sf::RenderTarget& target, const sf::Vector2f& point)
{
    // The view maps to normalised coordinates from -1 to 1 with y up; these are scaled into the
    // viewport and y is flipped, so in a full 800 by 600 viewport the view's centre lands at (400,
    // 300).
    const sf::View& view = target.getView();
    const sf::Vector2f normalised = view.getTransform().transformPoint(point);
    const sf::FloatRect viewport = view.getViewport();
    const sf::Vector2f size(target.getSize());
    return {(normalised.x + 1.f) / 2.f * viewport.width * size.x + viewport.left * size.x,
            (1.f - normalised.y) / 2.f * viewport.height * size.y + viewport.top * size.y};
}

sf::FloatRect windowRect(const sf::RenderTarget& target, const sf::Transform& transform, const sf::FloatRect& rect)
{
    const sf::FloatRect placed = transform.transformRect(rect);
    const sf::Vector2f a = windowPoint(target, {placed.left, placed.top});
    const sf::Vector2f b = windowPoint(target, {placed.left + placed.width, placed.top + placed.height});
    // Min and abs keep width and height positive when a transform flips an axis.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The height of the smallest letters of the words, in the text's own units.
float letterHeight(const sf::Text& text)
{
    const sf::Font* font = text.getFont();
    if (!font)
        return 0.f;
    const std::string words = text.getString();
    const bool lower =
        std::any_of(words.begin(), words.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    const sf::Glyph& glyph = font->getGlyph(lower ? 'x' : 'X', text.getCharacterSize(), false);
    return glyph.bounds.height;
}

void tell(const sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states,
          const std::optional<sf::FloatRect>& box)
{
    const Listening& listening = Locator::get<Listening>();
    // With no font or empty words there is nothing to measure, so nothing is reported.
    if (!listening.listener || text.getString().isEmpty() || !text.getFont())
        return;
    DrawnText::Seen seen;
    seen.words = text.getString();
    const sf::Transform whole = states.transform * text.getTransform();
    seen.bounds = windowRect(target, whole, text.getLocalBounds());
    // A strip one unit wide and as tall as the letters, run through the same transforms, yields
    // the shown letter height, including any scale.
    const sf::FloatRect letter = windowRect(target, whole, {0.f, 0.f, 1.f, letterHeight(text)});
    seen.letterPixels = letter.height;
    // Only the states' transform applies to the box, so it is in the text's position units.
    if (box)
        seen.box = windowRect(target, states.transform, *box);
    listening.listener(seen);
}

} // namespace

namespace DrawnText {

void draw(sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states)
{
    target.draw(text, states);
    tell(target, text, states, std::nullopt);
}

void draw(sf::RenderTarget& target, const sf::Text& text, const sf::FloatRect& box, const sf::RenderStates& states)
{
    target.draw(text, states);
    tell(target, text, states, box);
}

void listen(Listener listener) { Locator::get<Listening>().listener = std::move(listener); }

} // namespace DrawnText
