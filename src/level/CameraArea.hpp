#pragma once

#include "core/LayoutView.hpp"

#include <SFML/System/Vector2.hpp>

// The part of the world the level's camera shows round the hero, whatever the window: two thirds
// of the screen layout in each direction, 1280 x 720 world pixels.
inline sf::Vector2f cameraArea()
{
    constexpr float zoomOut = 1.5f;
    return LayoutView::size() / zoomOut;
}
