/*
 * Builds the sf::Event values a window would deliver for key presses and releases, pointer moves
 * and mouse button presses or releases. Each builder starts from a value-initialised event, sets
 * its type and fills only the union member that type uses, so a test can post it as if it came
 * from the window.
 */
#pragma once

#include <SFML/Window/Event.hpp>

// Builders for the window events a player would cause.
namespace events {

inline sf::Event keyPressed(sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

inline sf::Event keyReleased(sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyReleased;
    event.key.code = key;
    return event;
}

inline sf::Event mouseMoved(int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    return event;
}

inline sf::Event mouseButton(sf::Event::EventType type, sf::Mouse::Button button, int x, int y)
{
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

} // namespace events
