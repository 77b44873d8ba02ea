#pragma once

#include "core/GameState.hpp"

#include <map>
#include <memory>
#include <string>

// The process-wide registry of screens; exactly one of them is current.
class GameStateManager {
public:
    static GameStateManager& instance();

    void registerState(const std::string& name, std::shared_ptr<GameState> state);
    // Runs the old screen's exit and then the new screen's init; a no-op for the current one.
    void setCurrent(sf::RenderWindow& window, const std::string& name);
    // How a screen asks to be left: the switch is made after the tick that asked (applyRequest),
    // never inside a screen's update. The last request of a tick wins.
    void request(const std::string& name) { requested = name; }
    // Makes the switch asked for since the last call, if any; answers whether one was asked for.
    bool applyRequest(sf::RenderWindow& window);
    // The screen asked for and not yet switched to; empty when none is.
    const std::string& pendingRequest() const { return requested; }
    std::shared_ptr<GameState> getCurrent() const { return current; }
    // The name the current screen is registered under; empty while there is none.
    std::string currentName() const;
    bool isCurrent(const std::string& name) const { return current && find(name) == current; }
    // The screen registered under a name, or an empty pointer.
    std::shared_ptr<GameState> find(const std::string& name) const;

    // Forgets every screen (used between tests).
    void reset();

private:
    friend class Locator;
    GameStateManager() = default;

    std::shared_ptr<GameState> current;
    std::map<std::string, std::shared_ptr<GameState>> states;
    std::string requested;
};
