#pragma once

#include <SFML/Graphics/Image.hpp>

namespace pictures {

// Share of pixels that differ between two pictures of the same size.
double differingShare(const sf::Image& a, const sf::Image& b);

} // namespace pictures
