/*
 * Maps the fixed layout surface onto a window of any size: scaleFor picks the largest scale that
 * fits both sides, layoutPixels centres the scaled rectangle, and viewport, toLayout and bars all
 * derive from that one rectangle, so drawing, mouse input and the black bars agree. windowedSize
 * separately picks a starting window size from the desktop's size.
 */
#include "core/LayoutView.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Usual 16:9 window sizes, largest first; the smallest is taken when none fits.
const sf::Vector2u windowedSizes[] = {{1920, 1080}, {1600, 900}, {1280, 720}, {960, 540}, {640, 360}};
// The share of the desktop a window may take, leaving panels and the title bar visible.
constexpr float windowedDesktopShare = 0.9f;

// The smaller of the two ratios keeps the shape; a 2560x1080 window gives min(1.333, 1) = 1.
float scaleFor(const sf::Vector2u& windowSize)
{
    return std::min(static_cast<float>(windowSize.x) / LayoutView::width,
                    static_cast<float>(windowSize.y) / LayoutView::height);
}

// The layout's rectangle in window pixels.
sf::FloatRect layoutPixels(const sf::Vector2u& windowSize)
{
    const float scale = scaleFor(windowSize);
    const float shownWidth = LayoutView::width * scale;
    const float shownHeight = LayoutView::height * scale;
    // The leftover space is split equally: in a 2560x1080 window the layout is 1920 wide and
    // starts at x = 320.
    return sf::FloatRect((static_cast<float>(windowSize.x) - shownWidth) / 2.f,
                         (static_cast<float>(windowSize.y) - shownHeight) / 2.f, shownWidth, shownHeight);
}

} // namespace

sf::Vector2f LayoutView::size() { return sf::Vector2f(static_cast<float>(width), static_cast<float>(height)); }

sf::Vector2f LayoutView::centre() { return size() / 2.f; }

sf::FloatRect LayoutView::viewport(const sf::Vector2u& windowSize)
{
    // A zero-sized window would divide by zero below; the view then covers the whole window
    // instead.
    if (windowSize.x == 0 || windowSize.y == 0)
        return sf::FloatRect(0.f, 0.f, 1.f, 1.f);
    const sf::FloatRect shown = layoutPixels(windowSize);
    const float w = static_cast<float>(windowSize.x);
    const float h = static_cast<float>(windowSize.y);
    return sf::FloatRect(shown.left / w, shown.top / h, shown.width / w, shown.height / h);
}

sf::View LayoutView::view(const sf::Vector2f& viewCentre, const sf::Vector2f& area, const sf::Vector2u& windowSize)
{
    sf::View result(viewCentre, area);
    result.setViewport(viewport(windowSize));
    return result;
}

sf::View LayoutView::screenView(const sf::Vector2u& windowSize) { return view(centre(), size(), windowSize); }

sf::Vector2i LayoutView::toLayout(const sf::Vector2i& windowPixel, const sf::Vector2u& windowSize)
{
    if (windowSize.x == 0 || windowSize.y == 0)
        return windowPixel;
    const sf::FloatRect shown = layoutPixels(windowSize);
    const float scale = scaleFor(windowSize);
    // Undoes the centring offset and then the scale; floor keeps pixels left of or above the
    // layout negative, so x = 100 in the 2560 wide window gives -220.
    return sf::Vector2i(static_cast<int>(std::floor((static_cast<float>(windowPixel.x) - shown.left) / scale)),
                        static_cast<int>(std::floor((static_cast<float>(windowPixel.y) - shown.top) / scale)));
}

std::vector<sf::FloatRect> LayoutView::bars(const sf::Vector2u& windowSize)
{
    const sf::FloatRect shown = layoutPixels(windowSize);
    const float w = static_cast<float>(windowSize.x);
    const float h = static_cast<float>(windowSize.y);
    std::vector<sf::FloatRect> result;
    // The fit leaves spare room on one axis only, so at most one pair of bars exists; in the
    // 2560x1080 case they span 0..320 and 2240..2560.
    if (shown.left > 0.f) {
        result.emplace_back(0.f, 0.f, shown.left, h);
        result.emplace_back(shown.left + shown.width, 0.f, w - shown.left - shown.width, h);
    } else if (shown.top > 0.f) {
        result.emplace_back(0.f, 0.f, w, shown.top);
        result.emplace_back(0.f, shown.top + shown.height, w, h - shown.top - shown.height);
    }
    return result;
}

sf::Vector2u LayoutView::windowedSize(const sf::Vector2u& desktop)
{
    const float roomX = static_cast<float>(desktop.x) * windowedDesktopShare;
    const float roomY = static_cast<float>(desktop.y) * windowedDesktopShare;
    // Both sides must fit the desktop share: a 1920x1080 desktop allows 1728x972, so 1600x900 is
    // chosen.
    for (const sf::Vector2u& candidate : windowedSizes)
        if (static_cast<float>(candidate.x) <= roomX && static_cast<float>(candidate.y) <= roomY)
            return candidate;
    return windowedSizes[std::size(windowedSizes) - 1];
}
