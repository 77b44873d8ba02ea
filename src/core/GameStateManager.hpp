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
    std::shared_ptr<GameState> getCurrent() const { return current; }

    // Forgets every screen and the gamepad choice (used between tests).
    void reset();

    std::shared_ptr<GameState> current;
    std::map<std::string, std::shared_ptr<GameState>> states;
    bool useGamepad = false;

private:
    GameStateManager() = default;
};
