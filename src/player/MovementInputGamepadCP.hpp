#pragma once

#include "player/InputCP.hpp"

// Gamepad movement with the left stick of one joystick.
class MovementInputGamepadCP : public InputCP {
public:
    MovementInputGamepadCP(int controllerNr, std::weak_ptr<GameObject> owner, std::string id);

    void init() override;
    void handleInput() override;

    int controllerNr;
    bool connected = false;

protected:
    bool deviceReady() override;
};
