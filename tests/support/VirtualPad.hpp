#pragma once

#include "core/PadLayout.hpp"

#include <string>

struct _SDL_Joystick;

// A pad of a real kind on SDL's virtual-joystick driver: the numbers of buttons, axes and hats of
// that pad under Linux, its USB ids (which SDL reads its kind from) and a mapping string in SDL's
// format that names which of its raw inputs each role is. The mapping is given to SDL the way a
// gamecontrollerdb.txt line would be, for this device's GUID. SDL must be running (SdlJoystick).
class VirtualPad {
public:
    struct Kind {
        const char* name;
        unsigned short vendor;
        unsigned short product;
        int buttons;
        int axes;
        int hats;
        // Everything after "GUID,name," of a mapping line.
        const char* mapping;
    };

    explicit VirtualPad(const Kind& kind);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return handle != nullptr; }
    // What went wrong when it could not be attached.
    const std::string& error() const { return problem; }

    // By role, through the mapping: the raw button, axis or hat direction that role is.
    void hold(PadButton button, bool down = true);
    void release(PadButton button) { hold(button, false); }
    void push(PadAxis axis, float position); // -1 to 1
    void unplug();

private:
    // The raw input a role is mapped to ("b3", "a1", "h0.4"), "" when the mapping has none.
    std::string rawOf(const char* role) const;
    void setRaw(const std::string& raw, float value);

    Kind kind;
    _SDL_Joystick* handle = nullptr;
    int instance = -1;
    unsigned char hatBits = 0;
    std::string problem;
};
