#pragma once

#include "core/JoystickBackend.hpp"

#include <memory>
#include <optional>

// The game's only door to gamepads. Reads go to the real pads (SdlJoystick) unless a backend is
// installed (a recording's, a test's). update() runs once a tick: it reads the pads, and from
// what changed since the tick before tells which pad plays (the last one used) and which of its
// buttons went down in this tick.
class Joystick {
public:
    static bool isConnected(unsigned int pad);
    static bool isButtonPressed(unsigned int pad, PadButton button);
    static float getAxisPosition(unsigned int pad, PadAxis axis);
    static PadStyle style(unsigned int pad);
    static void update();

    // The pad that plays: the one a button was last pressed or a stick last pushed on, else the
    // first one plugged in; none while no pad is connected.
    static std::optional<unsigned int> active();
    // On the pad that plays: held now, and went down at the last update (an edge: once a press).
    static bool held(PadButton button);
    static bool pressed(PadButton button);
    static float axis(PadAxis axis);
    // The buttons held now on the pad that plays were a menu's to take: none of them reads as held
    // again until it is let go (the press that chose "Resume" does not also dash).
    static void takeHeld();
    // The first button that went down at the last update, if any (for rebinding).
    static std::optional<PadButton> anyPressed();
    // The style of the pad that plays (Xbox when none does).
    static PadStyle activeStyle();
    // Whether the pad that played was unplugged at the last update.
    static bool activeLost();
    // Shakes the pad that plays, if it can.
    static void rumble(float strength, unsigned int milliseconds);

    // Installs a backend; an empty pointer restores the real devices.
    static void setBackend(std::shared_ptr<JoystickBackend> backend);
    // The backend reads go to now (the real devices unless one was installed).
    static std::shared_ptr<JoystickBackend> backend();
};
