#pragma once

#include "core/GameState.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>

class WinState : public GameState {
public:
    void init(sf::RenderWindow& window) override;
    void exit() override;
    void update(float dt) override;
    void draw() override;

private:
    std::shared_ptr<sf::RenderWindow> window;
};
