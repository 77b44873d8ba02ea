#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>

// Something that draws, in a layer: lower layers are drawn first.
class RenderCP : public Component {
public:
    RenderCP(int layer, std::weak_ptr<GameObject> owner, std::string id, std::weak_ptr<sf::RenderWindow> window);

    virtual void draw() = 0;
    virtual int getLayer() const = 0;
    virtual void setLayer(int value) = 0;
    virtual std::weak_ptr<GameObject> getOwner() const { return owner; }

protected:
    std::shared_ptr<sf::RenderWindow> window;
    int layer;
};
