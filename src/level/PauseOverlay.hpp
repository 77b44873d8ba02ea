#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>

// What the level shows over itself while it is paused: the picture dimmed, "Paused" in the
// middle and how to go on, in window pixels whatever the camera shows.
class PauseOverlay {
public:
    // Reads the game's font and sets the words; without the font the overlay only dims.
    void load();
    // Fits the overlay to a window of that size.
    void layout(const sf::Vector2u& windowSize);
    // Draws in window pixels and gives the target its view back.
    void drawTo(sf::RenderTarget& target) const;

    const sf::Text& title() const { return heading; }

private:
    std::shared_ptr<sf::Font> font;
    sf::RectangleShape dim;
    sf::Text heading;
    sf::Text hint;
    sf::Vector2u size;
};
