#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <functional>
#include <optional>

// Stands between the window and the game for a whole run: a recorder writes down what the game
// acted on, a player replaces it with what a recording holds. The frame loop calls it at fixed
// points; without one the loop runs on the window alone.
class InputTape {
public:
    virtual ~InputTape() = default;

    // Once the window is up and the title screen built, before the first frame.
    virtual void start(sf::RenderWindow& window) = 0;
    // The frame time the game acts on, given the one the frame clock measured; empty when the
    // tape has nothing more to play and the run ends.
    virtual std::optional<float> frameTime(float measured) = 0;
    // Whether an event polled from the window reaches the game.
    virtual bool admits(const sf::Event& event, sf::RenderWindow& window) = 0;
    // An event has reached the game (the input manager has applied it).
    virtual void handled(const sf::Event& event) = 0;
    // After the window's events: hands the game the tape's own events for this frame, through
    // `handle`, and sets the gamepads for the frame.
    virtual void deliver(const std::function<void(const sf::Event&)>& handle) = 0;
    // The loop has ended.
    virtual void finish() = 0;
};
