#include "core/SdlJoystick.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

constexpr float stickFullScale = 32767.f;
constexpr Uint16 fullRumble = 0xFFFF;

// SDL's button for each role, in PadButton's order.
const SDL_GameControllerButton controllerButtons[padButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

const SDL_GameControllerAxis controllerAxes[padAxisCount] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

// A joystick without a mapping, read the way most pads number their buttons and axes (the
// layout of the Xbox pads under Linux): buttons 0 to 3 the face buttons, the first hat the d-pad.
constexpr int plainButtonOf[padButtonCount] = {0, 1, 2, 3, 6, 8, 7, 9, 10, 4, 5, -1, -1, -1, -1};
constexpr int plainAxisOf[padAxisCount] = {0, 1, 3, 4, 2, 5};
constexpr Uint8 plainHatOf[padButtonCount] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};

float scaled(Sint16 value) { return std::clamp(static_cast<float>(value) / stickFullScale, -1.f, 1.f); }

PadStyle styleOf(SDL_GameControllerType type)
{
    switch (type) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return PadStyle::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return PadStyle::Nintendo;
    default:
        return PadStyle::Xbox;
    }
}

} // namespace

struct SdlJoystick::Device {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr; // the controller's own, or a plain joystick's

    ~Device()
    {
        if (controller)
            SDL_GameControllerClose(controller);
        else if (joystick)
            SDL_JoystickClose(joystick);
    }
};

SdlJoystick::SdlJoystick()
{
    // SDL shares the process with SFML: it must neither take over Ctrl+C nor stop reading the
    // pads while SFML's window (which SDL knows nothing of) has the focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Buttons by position on every pad: a Nintendo pad's south button is "south" although it
    // says B, so the same place does the same thing on every pad.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlJoystick::~SdlJoystick()
{
    for (auto& slot : slots)
        slot.reset();
    if (started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlJoystick::addMappings(const std::filesystem::path& file, std::string& error)
{
    std::error_code missing;
    if (!started || !std::filesystem::is_regular_file(file, missing))
        return 0;
    const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (added < 0)
        error = SDL_GetError();
    // A pad opened as a plain joystick may be one the new mappings know.
    for (auto& slot : slots)
        if (slot && !slot->controller)
            slot.reset();
    openNewDevices();
    return added;
}

bool SdlJoystick::isConnected(unsigned int pad) { return pad < slotCount && slots[pad] != nullptr; }

bool SdlJoystick::isButtonPressed(unsigned int pad, PadButton button)
{
    const auto index = static_cast<unsigned int>(button);
    if (!isConnected(pad) || index >= padButtonCount)
        return false;
    const Device& device = *slots[pad];
    if (device.controller)
        return SDL_GameControllerGetButton(device.controller, controllerButtons[index]) != 0;
    if (plainButtonOf[index] >= 0)
        return SDL_JoystickGetButton(device.joystick, plainButtonOf[index]) != 0;
    return SDL_JoystickNumHats(device.joystick) > 0 && (SDL_JoystickGetHat(device.joystick, 0) & plainHatOf[index]);
}

float SdlJoystick::getAxisPosition(unsigned int pad, PadAxis axis)
{
    const auto index = static_cast<unsigned int>(axis);
    if (!isConnected(pad) || index >= padAxisCount)
        return 0.f;
    const Device& device = *slots[pad];
    if (device.controller)
        return scaled(SDL_GameControllerGetAxis(device.controller, controllerAxes[index]));
    if (plainAxisOf[index] >= SDL_JoystickNumAxes(device.joystick))
        return 0.f;
    return scaled(SDL_JoystickGetAxis(device.joystick, plainAxisOf[index]));
}

void SdlJoystick::update()
{
    if (!started)
        return;
    // Finds pads plugged in or out and reads every open one.
    SDL_GameControllerUpdate();
    // The pads are read when the game asks, not through SDL's event queue, which nobody empties.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    closeDetached();
    openNewDevices();
}

void SdlJoystick::closeDetached()
{
    for (auto& slot : slots)
        if (slot && !SDL_JoystickGetAttached(slot->joystick))
            slot.reset();
}

void SdlJoystick::openNewDevices()
{
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        const bool open = std::any_of(slots.begin(), slots.end(), [id](const auto& s) { return s && s->id == id; });
        if (open)
            continue;
        const auto freeSlot = std::find(slots.begin(), slots.end(), nullptr);
        if (freeSlot == slots.end())
            return;
        auto device = std::make_unique<Device>();
        device->id = id;
        if (SDL_IsGameController(index)) {
            device->controller = SDL_GameControllerOpen(index);
            device->joystick = device->controller ? SDL_GameControllerGetJoystick(device->controller) : nullptr;
        } else {
            device->joystick = SDL_JoystickOpen(index);
        }
        if (device->joystick)
            *freeSlot = std::move(device);
    }
}

PadStyle SdlJoystick::style(unsigned int pad)
{
    if (!isConnected(pad))
        return PadStyle::Xbox;
    const Device& device = *slots[pad];
    return device.controller ? styleOf(SDL_GameControllerGetType(device.controller)) : PadStyle::Plain;
}

void SdlJoystick::rumble(unsigned int pad, float strength, unsigned int milliseconds)
{
    if (!isConnected(pad))
        return;
    const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.f, 1.f) * fullRumble));
    SDL_JoystickRumble(slots[pad]->joystick, level, level, milliseconds);
}

std::string SdlJoystick::name(unsigned int pad) const
{
    if (pad >= slotCount || !slots[pad])
        return "";
    const char* text = SDL_JoystickName(slots[pad]->joystick);
    return text ? text : "";
}
