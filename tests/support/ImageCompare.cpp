/*
 * Counts the pixels whose colours differ at the same place in both pictures, over a's size, and
 * returns that count as a share of a's pixels.
 */
#include "ImageCompare.hpp"

#include <cstddef>

namespace pictures {

double differingShare(const sf::Image& a, const sf::Image& b)
{
    const sf::Vector2u size = a.getSize();
    std::size_t differing = 0;
    for (unsigned int y = 0; y < size.y; ++y)
        for (unsigned int x = 0; x < size.x; ++x)
            differing += a.getPixel(x, y) != b.getPixel(x, y);
    return static_cast<double>(differing) / (static_cast<double>(size.x) * size.y);
}

} // namespace pictures
