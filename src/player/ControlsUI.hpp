#pragma once

#include "objects/GraphicsCP.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

// A picture of the controls pinned to the top-left corner of the visible area.
class ControlsUI : public GraphicsCP {
public:
    ControlsUI(std::weak_ptr<GameObject> owner, std::string id, const sf::Texture& texture,
               std::weak_ptr<sf::RenderWindow> window);

    void init() override;
    void update(float dt) override;

    std::weak_ptr<sf::RenderWindow> window;
    sf::Vector2f margin{10.f, 10.f};

private:
    void placeInView();
};
