#pragma once

#include <SFML/Graphics/Color.hpp>

#include <cmath>
#include <cstdint>

// How light a picture's colours are, as flash and contrast guidelines measure it: sRGB channels
// taken back to linear light, weighted by the eye's response (relative luminance, 0 to 1).
namespace luminance {

inline double linearLight(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double relative(double red, double green, double blue) { return 0.2126 * red + 0.7152 * green + 0.0722 * blue; }

inline double of(const sf::Color& colour)
{
    return relative(linearLight(colour.r), linearLight(colour.g), linearLight(colour.b));
}

} // namespace luminance
