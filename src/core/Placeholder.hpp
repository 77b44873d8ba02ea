#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

// What the game shows where a picture is missing: a magenta and black checker that nobody
// mistakes for art. A sheet of `cells` cells of `cellSize` pixels each, every cell starting its
// checker at its own corner, so any frame cut from it looks the same.
namespace placeholder {

// Side of one checker square, in pixels.
constexpr unsigned int squarePixels = 8;

sf::Image checkerImage(sf::Vector2u cellSize, sf::Vector2u cells);

// Whether a pixel of checkerImage is magenta (the other squares are black).
bool isMagentaSquare(sf::Vector2u pixel, sf::Vector2u cellSize);

} // namespace placeholder
