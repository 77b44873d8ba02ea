#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <functional>
#include <map>
#include <optional>

// Keyboard and mouse state for one frame: what went down, what came up, what is held.
class InputManager {
public:
    static InputManager& instance();

    void init(sf::RenderWindow& window);
    void handleEvent(const sf::Event& event);
    // Clears the pressed and released tables; held keys and the mouse position stay.
    void resetFrame();

    bool isKeyDown(sf::Keyboard::Key key);
    bool isKeyPressed(sf::Keyboard::Key key);
    bool isKeyReleased(sf::Keyboard::Key key);
    // A key that went down this frame (the lowest of them when several did), if any.
    std::optional<sf::Keyboard::Key> anyKeyPressed() const;
    bool isMouseButtonPressed(sf::Mouse::Button button);
    bool isMouseButtonReleased(sf::Mouse::Button button);
    bool isMouseButtonDown(sf::Mouse::Button button);
    // In screen layout pixels (LayoutView), wherever the window scaled the layout to.
    sf::Vector2i getMousePosition() const { return mousePosition; }
    // Whether the window has the keyboard, as its last focus event said (true until one arrives).
    bool hasFocus() const { return focused; }
    // Whether the player's last press was on a gamepad rather than the keyboard or the mouse: the
    // screens name the buttons of the device in hand.
    bool padInUse() const { return padUsedLast; }
    // A pad was used (the gamepads' reader says so when a button goes down or a stick is pushed).
    void notePadUsed() { padUsedLast = true; }

    // Where a mouse move or a resize finds the pointer. By default that is the real mouse over the
    // bound window; a replay installs the positions its recording kept. Empty restores the default.
    using PointerReader = std::function<sf::Vector2i(const sf::Event&)>;
    void setPointerReader(PointerReader reader) { pointerReader = std::move(reader); }

    // Mouse positions are measured in this window from now on; nullptr measures none. The manager
    // only borrows it: the window must outlive the binding (the Game binds the window it owns).
    void bindWindow(sf::RenderWindow* target) { window = target; }

    using KeyTable = std::map<sf::Keyboard::Key, bool>;
    using ButtonTable = std::map<sf::Mouse::Button, bool>;
    // The keys and mouse buttons seen so far, each with whether it is held now: read-only views
    // of the tables, which only the events change.
    const KeyTable& keysHeld = heldKeyTable;
    const ButtonTable& mouseButtonsHeld = heldButtonTable;

    // Forgets everything, including the bound window and the pointer reader (used between tests).
    void reset();

private:
    friend class Locator;
    InputManager() = default;
    // Updates `position` from a move or resize event; a resize without a window leaves it alone.
    void readPointer(const sf::Event& event, sf::Vector2i& position) const;

    PointerReader pointerReader;
    KeyTable keysPressed;
    KeyTable heldKeyTable;
    KeyTable keysReleased;
    ButtonTable mouseButtonsPressed;
    ButtonTable mouseButtonsReleased;
    ButtonTable heldButtonTable;
    sf::Vector2i mousePosition{0, 0};
    bool focused = true;
    bool padUsedLast = false;
    // The window mouse positions are measured in; without one the events' own coordinates count.
    sf::RenderWindow* window = nullptr;
};
