#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <functional>
#include <optional>
#include <string>

// Every word the game puts on the screen goes through draw(), which draws it and, while someone
// listens, tells where it landed in window pixels: how large its letters show and the box it
// belongs in. The pictures a player reads can then be measured without reading pixels back.
namespace DrawnText {

struct Seen {
    std::string words;
    // The drawn letters' bounds, in window pixels.
    sf::FloatRect bounds;
    // How tall its smallest letters show, in window pixels: the lower case's height where the words
    // have lower case letters, else the capitals'.
    float letterPixels = 0.f;
    // The box the words must stay in (a button, a panel, a plate), in window pixels, if any.
    std::optional<sf::FloatRect> box;
};

using Listener = std::function<void(const Seen&)>;

// Draws the text with the target's view; `box` is in the same units as the text's position.
void draw(sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states = sf::RenderStates::Default);
void draw(sf::RenderTarget& target, const sf::Text& text, const sf::FloatRect& box,
          const sf::RenderStates& states = sf::RenderStates::Default);

// Hears of every text drawn from now on; an empty listener stops it.
void listen(Listener listener);

} // namespace DrawnText
