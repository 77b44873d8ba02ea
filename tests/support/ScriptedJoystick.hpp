#pragma once

#include "core/JoystickBackend.hpp"

#include <map>
#include <set>
#include <utility>

// A gamepad driven by the test: plug it in, hold buttons, push the stick.
class ScriptedJoystick : public JoystickBackend {
public:
    bool isConnected(unsigned int joystick) override { return connected.count(joystick) > 0; }
    bool isButtonPressed(unsigned int joystick, unsigned int button) override
    {
        return isConnected(joystick) && buttons.count({joystick, button}) > 0;
    }
    float getAxisPosition(unsigned int joystick, sf::Joystick::Axis axis) override
    {
        auto found = axes.find({joystick, axis});
        return isConnected(joystick) && found != axes.end() ? found->second : 0.f;
    }
    void update() override { ++updates; }

    void plug(unsigned int joystick) { connected.insert(joystick); }
    void unplug(unsigned int joystick) { connected.erase(joystick); }
    void press(unsigned int joystick, unsigned int button) { buttons.insert({joystick, button}); }
    void release(unsigned int joystick, unsigned int button) { buttons.erase({joystick, button}); }
    void setAxis(unsigned int joystick, sf::Joystick::Axis axis, float value) { axes[{joystick, axis}] = value; }

    std::set<unsigned int> connected;
    std::set<std::pair<unsigned int, unsigned int>> buttons;
    std::map<std::pair<unsigned int, sf::Joystick::Axis>, float> axes;
    int updates = 0;
};
