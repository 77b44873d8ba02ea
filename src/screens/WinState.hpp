#pragma once

#include "screens/EndScreenState.hpp"

// The victory screen, shown when the boss is dead; plays a short fanfare.
class WinState : public EndScreenState {
public:
    void init(sf::RenderWindow& window) override;
    void exit() override;
};
