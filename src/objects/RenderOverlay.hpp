#pragma once

#include <SFML/Graphics/Drawable.hpp>

#include <vector>

// Pictures a component puts on top of its object's own (a status icon, an ability's warning): a
// component that has some implements this, and the object's SpriteRenderCP draws them after each
// of the object's pictures, overlays in the order of their components.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;

    // Appends what is to be drawn this frame, in drawing order. The pictures belong to the
    // component and must stay valid until the frame has been drawn.
    virtual void appendOverlays(std::vector<const sf::Drawable*>& overlays) const = 0;
};
