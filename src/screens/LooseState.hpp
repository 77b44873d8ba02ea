#pragma once

#include "screens/EndScreenState.hpp"

// The defeat screen, shown when the player is dead: the title music once more, with the
// boss laughing over it.
class LooseState : public EndScreenState {
public:
    void init(sf::RenderWindow& window) override;
    void exit() override;
};
