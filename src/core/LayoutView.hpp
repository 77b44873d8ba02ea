#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// Every screen is laid out on a fixed 1920 x 1080 surface. On the window that surface is
// scaled, keeping its shape, to the largest size that fits, centred, with black bars on the
// remaining sides; mouse positions travel back through the same scaling.
class LayoutView {
public:
    static constexpr unsigned int width = 1920;
    static constexpr unsigned int height = 1080;

    static sf::Vector2f size();
    static sf::Vector2f centre();

    // The part of a window of `windowSize` pixels the layout covers, as fractions of the window
    // (what sf::View::setViewport takes).
    static sf::FloatRect viewport(const sf::Vector2u& windowSize);
    // A view onto `area` (centre and size in world units) shown in the layout's part of the window.
    static sf::View view(const sf::Vector2f& centre, const sf::Vector2f& area, const sf::Vector2u& windowSize);
    // The whole layout, one unit one layout pixel.
    static sf::View screenView(const sf::Vector2u& windowSize);

    // A window pixel in layout pixels (outside the layout when it lies on a bar).
    static sf::Vector2i toLayout(const sf::Vector2i& windowPixel, const sf::Vector2u& windowSize);
    // The black bars in window pixels: none, the two sides, or top and bottom.
    static std::vector<sf::FloatRect> bars(const sf::Vector2u& windowSize);

    // A window size for a desktop of `desktop` pixels: the largest of the usual 16:9 sizes
    // that leaves room for the desktop's panels and the window's frame.
    static sf::Vector2u windowedSize(const sf::Vector2u& desktop);
};
