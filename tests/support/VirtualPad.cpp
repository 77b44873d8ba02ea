/*
 * Attaches a virtual joystick to SDL, registers the kind's mapping for that device's GUID and
 * opens it, so that SDL's game-controller layer sees a pad of that kind. The tests then press
 * inputs by role: hold and push look up the role's raw input in the mapping through rawOf, and
 * setRaw writes that button, axis or hat bit. Any failure leaves handle null and SDL's message in
 * problem, which makes every later input call do nothing. The destructor unplugs, so each pad
 * detaches itself.
 */
#include "VirtualPad.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// SDL's word for each role in a mapping string, in PadButton's order.
const char* const buttonWords[padButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};
// SDL's word for each axis role, in PadAxis's order.
const char* const axisWords[padAxisCount] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Scales -1..1 to a raw axis value: 1 gives 32767 and -1 gives -32767.
constexpr float fullScale = 32767.f;

} // namespace

VirtualPad::VirtualPad(const Kind& padKind) : kind(padKind)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = static_cast<Uint16>(kind.axes);
    desc.nbuttons = static_cast<Uint16>(kind.buttons);
    desc.nhats = static_cast<Uint16>(kind.hats);
    desc.vendor_id = kind.vendor;
    desc.product_id = kind.product;
    desc.name = kind.name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        problem = SDL_GetError();
        return;
    }
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    const std::string line = std::string(guid) + "," + kind.name + "," + kind.mapping;
    if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
        problem = SDL_GetError();
        return;
    }
    // The instance id stays fixed while device indices shift as pads come and go, so unplug finds
    // the device by it.
    instance = SDL_JoystickGetDeviceInstanceID(index);
    handle = SDL_JoystickOpen(index);
    if (!handle)
        problem = SDL_GetError();
    // Sticks and triggers rest in the middle and at the bottom of their travel.
    for (int axis = 0; handle && axis < kind.axes; ++axis)
        SDL_JoystickSetVirtualAxis(handle, axis, 0);
    // A trigger mapped to a raw axis is set to -1, because axis 0 would read as half pressed.
    // Triggers mapped to buttons are left alone.
    for (const char* trigger : {"lefttrigger", "righttrigger"}) {
        const std::string raw = rawOf(trigger);
        if (!raw.empty() && raw[0] == 'a')
            setRaw(raw, -1.f);
    }
}

VirtualPad::~VirtualPad() { unplug(); }

std::string VirtualPad::rawOf(const char* role) const
{
    // Scans the comma-separated fields for "role:" and returns the rest of the first match, so
    // "a:b0" gives "b0".
    std::istringstream fields(kind.mapping);
    std::string field;
    const std::string prefix = std::string(role) + ":";
    while (std::getline(fields, field, ','))
        if (field.rfind(prefix, 0) == 0)
            return field.substr(prefix.size());
    return "";
}

void VirtualPad::setRaw(const std::string& raw, float value)
{
    if (!handle || raw.size() < 2)
        return;
    if (raw[0] == 'b') {
        SDL_JoystickSetVirtualButton(handle, std::atoi(raw.c_str() + 1), value > 0.5f ? 1 : 0);
    } else if (raw[0] == 'a') {
        const auto position = static_cast<Sint16>(std::lround(std::clamp(value, -1.f, 1.f) * fullScale));
        SDL_JoystickSetVirtualAxis(handle, std::atoi(raw.c_str() + 1), position);
    } else if (raw[0] == 'h') {
        const int hat = std::atoi(raw.c_str() + 1);
        // For "h0.4" this is hat 0 and bit 4. Bits are OR'd in, so holding up (1) and right (2) at
        // once gives 3.
        const auto bit = static_cast<unsigned char>(std::atoi(raw.c_str() + raw.find('.') + 1));
        hatBits = static_cast<unsigned char>(value > 0.5f ? hatBits | bit : hatBits & ~bit);
        SDL_JoystickSetVirtualHat(handle, hat, hatBits);
    }
}

void VirtualPad::hold(PadButton button, bool down)
{
    setRaw(rawOf(buttonWords[static_cast<unsigned int>(button)]), down ? 1.f : 0.f);
}

void VirtualPad::push(PadAxis axis, float position)
{
    setRaw(rawOf(axisWords[static_cast<unsigned int>(axis)]), position);
}

void VirtualPad::unplug()
{
    if (!handle)
        return;
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    SDL_JoystickClose(handle);
    handle = nullptr;
}
