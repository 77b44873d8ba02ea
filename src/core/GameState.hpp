#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

// One screen of the game (title menu, level, victory, defeat). A screen builds all of its
// content in init and releases it in exit, so entering it again rebuilds it.
class GameState {
public:
    virtual ~GameState() = default;

    virtual void init(sf::RenderWindow& window) = 0;
    virtual void exit() = 0;
    virtual void update(float dt) = 0;
    virtual void draw() = 0;
    virtual bool isFinished() { return finished; }

protected:
    bool finished = false;
};
