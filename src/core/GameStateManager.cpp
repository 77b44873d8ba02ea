/*
 * Holds screens by name in an ordered map and keeps one of them current. setCurrent runs the old
 * screen's exit and then the new one's init, while request only stores a name that applyRequest
 * later hands to setCurrent.
 */
#include "core/GameStateManager.hpp"
#include "core/Locator.hpp"

#include <iostream>

GameStateManager& GameStateManager::instance() { return Locator::get<GameStateManager>(); }

void GameStateManager::registerState(const std::string& name, std::shared_ptr<GameState> state)
{
    states[name] = std::move(state);
}

void GameStateManager::setCurrent(sf::RenderWindow& window, const std::string& name)
{
    auto found = states.find(name);
    // An unknown name, or one registered with an empty pointer, changes nothing, so the current
    // screen keeps running.
    if (found == states.end() || !found->second) {
        std::cerr << "No screen is registered as \"" << name << "\"" << std::endl;
        return;
    }
    std::shared_ptr<GameState> next = found->second;
    if (next == current)
        return;
    // Keep the old screen alive while it exits, even if exit re-registers screens.
    std::shared_ptr<GameState> old = current;
    if (old)
        old->exit();
    current = next;
    current->init(window);
}

bool GameStateManager::applyRequest(sf::RenderWindow& window)
{
    if (requested.empty())
        return false;
    // The request is cleared before the switch, so a request made by the new screen's init is kept
    // for the next call instead of being wiped.
    const std::string name = std::move(requested);
    requested.clear();
    setCurrent(window, name);
    return true;
}

std::string GameStateManager::currentName() const
{
    // The map is ordered, so a screen registered under several names answers with the
    // alphabetically first of them.
    for (const auto& [name, state] : states)
        if (state && state == current)
            return name;
    return "";
}

std::shared_ptr<GameState> GameStateManager::find(const std::string& name) const
{
    const auto found = states.find(name);
    return found == states.end() ? nullptr : found->second;
}

void GameStateManager::reset()
{
    current.reset();
    states.clear();
    requested.clear();
}
