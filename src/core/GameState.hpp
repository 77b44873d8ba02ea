#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>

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

    // The handle a screen gives its components: it shares nothing and frees nothing (its deleter
    // does nothing). The window is only borrowed: the Game owns it for the whole run, and it
    // outlives every screen and every component that holds the handle.
    static std::shared_ptr<sf::RenderWindow> borrowWindow(sf::RenderWindow& window)
    {
        return std::shared_ptr<sf::RenderWindow>(&window, [](sf::RenderWindow*) {});
    }

protected:
    bool finished = false;
};
