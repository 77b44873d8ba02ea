#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <string>
#include <vector>

// What a watched level shows over itself while its map on disk has problems: the first problem,
// cut to the screen's width, and how many there are, on a strip along the top of the layout. A
// designer's eyes are on the game's window, not on the console that lists them all.
class MapProblemBanner {
public:
    // The problems to show; none hides the banner.
    void show(const std::vector<std::string>& problems);
    // Draws over whatever the target shows, in layout pixels, and gives the target its view back.
    void drawTo(sf::RenderTarget& target) const;

    bool shown() const { return !problems.empty(); }
    // The line on the banner, as drawn.
    std::string line() const { return problems.empty() ? std::string() : std::string(headline.getString()); }

private:
    std::vector<std::string> problems;
    std::shared_ptr<sf::Font> font;
    sf::RectangleShape strip;
    sf::Text headline;
    std::vector<sf::Text> count;
};
