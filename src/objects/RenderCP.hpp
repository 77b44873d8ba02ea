#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <memory>

// Something that draws, in a layer: lower layers are drawn first.
class RenderCP : public Component {
public:
    RenderCP(int layer, std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<sf::RenderWindow> window);

    // Draws into the level's window.
    virtual void draw() = 0;
    virtual int getLayer() const = 0;
    virtual void setLayer(int value) = 0;
    virtual std::weak_ptr<GameObject> getOwner() const { return owner; }
    // Draws into any target with that target's view (an off-screen texture, say). A component
    // that only knows its window draws there.
    virtual void drawTo(sf::RenderTarget&) { draw(); }

    // Draw calls handed to the graphics library by render components since the count was last
    // set to 0: what a frame costs the driver, for the benchmarks.
    static std::size_t& submittedDrawCalls();

protected:
    void submit(sf::RenderTarget& target, const sf::Drawable& drawable,
                const sf::RenderStates& states = sf::RenderStates::Default);
    void submit(sf::RenderTarget& target, const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                const sf::RenderStates& states);

    // The screen's window handle, borrowed (see GameState::borrowWindow): it keeps nothing alive.
    std::shared_ptr<sf::RenderWindow> window;
    int layer;
};
