#pragma once

#include "screens/EndScreenState.hpp"

// The victory screen, shown when a level is won; plays a short fanfare. Its picture says the game is
// won only when it is: a level of the campaign with more to come shows the way on instead.
class WinState : public EndScreenState {
public:
    void init(sf::RenderWindow& window) override;
    void exit() override;

    // The picture the screen shows for the level just won.
    static const char* pictureFile();
};
