#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <functional>

// Stands between the window and the game for a whole run: a recorder writes down what the game
// acted on, tick by tick; a player replaces it with what a recording holds. The frame loop calls
// it at fixed points; without one the loop runs on the window alone.
class InputTape {
public:
    virtual ~InputTape() = default;

    // Once the window is up and the title screen built, before the first frame.
    virtual void start(sf::RenderWindow& window) = 0;
    // Whether the loop runs ticks as the clock comes due (false: as fast as it can).
    virtual bool paced() const { return true; }
    // Whether an event polled from the window reaches the game.
    virtual bool admits(const sf::Event& event, sf::RenderWindow& window) = 0;
    // An event has reached the game (the input manager has applied it).
    virtual void handled(const sf::Event& event) = 0;
    // A tick is about to run: the tape hands the game its own events for the tick, through
    // `handle`, and sets the gamepads for it. False when the tape has nothing more to play and
    // the run ends.
    virtual bool beginTick(const std::function<void(const sf::Event&)>& handle) = 0;
    // The loop has ended.
    virtual void finish() = 0;
};
