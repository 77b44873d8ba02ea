/*
 * Builds a black and magenta checkerboard image: each cell of cellSize restarts the pattern at its
 * top-left corner, which is magenta, and the image is capped at largestSidePixels on each side.
 */
#include "core/Placeholder.hpp"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>

namespace placeholder {

namespace {

// A hostile map can ask for any size; every graphics card takes a texture this large.
constexpr unsigned int largestSidePixels = 4096;

unsigned int clampedProduct(unsigned int a, unsigned int b, unsigned int limit)
{
    // Multiplying in 64 bits means a huge request cannot wrap around; 64-pixel cells times 100
    // give 6400, clamped to 4096.
    const unsigned long long product = static_cast<unsigned long long>(a) * b;
    return static_cast<unsigned int>(std::min<unsigned long long>(product, limit));
}

} // namespace

bool isMagentaSquare(sf::Vector2u pixel, sf::Vector2u cellSize)
{
    // A zero cell size means no repeat, so the pixel position is used as it is.
    const unsigned int x = cellSize.x == 0 ? pixel.x : pixel.x % cellSize.x;
    const unsigned int y = cellSize.y == 0 ? pixel.y : pixel.y % cellSize.y;
    return (x / squarePixels + y / squarePixels) % 2 == 0;
}

sf::Image checkerImage(sf::Vector2u cellSize, sf::Vector2u cells)
{
    const sf::Vector2u cell(std::max(cellSize.x, 1u), std::max(cellSize.y, 1u));
    const unsigned int width = clampedProduct(cell.x, std::max(cells.x, 1u), largestSidePixels);
    const unsigned int height = clampedProduct(cell.y, std::max(cells.y, 1u), largestSidePixels);
    sf::Image image;
    image.create(width, height, sf::Color::Black);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            if (isMagentaSquare({x, y}, cell))
                image.setPixel(x, y, sf::Color::Magenta);
    return image;
}

} // namespace placeholder
