/*
 * Stands in for the gamepad backend with plain containers that the test fills directly: plugged
 * pads, held buttons, axis values and pad styles, while update and rumble calls are recorded for
 * checks.
 */
#pragma once

#include "core/JoystickBackend.hpp"

#include <map>
#include <set>
#include <utility>

// A gamepad driven by the test: plug it in, hold buttons by role, push the sticks.
class ScriptedJoystick : public JoystickBackend {
public:
    bool isConnected(unsigned int joystick) override { return connected.count(joystick) > 0; }
    bool isButtonPressed(unsigned int joystick, PadButton button) override
    {
        // Buttons and axes set on an unplugged pad read as released or 0, but they stay stored and
        // come back once the pad is plugged again.
        return isConnected(joystick) && buttons.count({joystick, button}) > 0;
    }
    float getAxisPosition(unsigned int joystick, PadAxis axis) override
    {
        auto found = axes.find({joystick, axis});
        return isConnected(joystick) && found != axes.end() ? found->second : 0.f;
    }
    void update() override { ++updates; }
    PadStyle style(unsigned int joystick) override
    {
        auto found = styles.find(joystick);
        // A pad without a style set reads as Xbox.
        return found != styles.end() ? found->second : PadStyle::Xbox;
    }
    // Only the last strength per pad is kept, and the duration argument is ignored.
    void rumble(unsigned int joystick, float strength, unsigned int) override { rumbles[joystick] = strength; }

    void plug(unsigned int joystick) { connected.insert(joystick); }
    void unplug(unsigned int joystick) { connected.erase(joystick); }
    void press(unsigned int joystick, PadButton button) { buttons.insert({joystick, button}); }
    void release(unsigned int joystick, PadButton button) { buttons.erase({joystick, button}); }
    void setAxis(unsigned int joystick, PadAxis axis, float value) { axes[{joystick, axis}] = value; }

    std::set<unsigned int> connected;
    std::set<std::pair<unsigned int, PadButton>> buttons;
    std::map<std::pair<unsigned int, PadAxis>, float> axes;
    std::map<unsigned int, PadStyle> styles;
    std::map<unsigned int, float> rumbles;
    int updates = 0;
};
