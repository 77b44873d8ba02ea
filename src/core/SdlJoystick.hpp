#pragma once

#include "core/JoystickBackend.hpp"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

// The real pads, read through SDL's game-controller API (SDL is started for controllers and
// nothing else; SFML keeps the window, drawing and sound). A pad SDL's mapping database knows is
// read by role; any other joystick by its numbered buttons, laid out as the commonest pads have
// them. SDL itself honours SDL_GAMECONTROLLERCONFIG (and SDL_GAMECONTROLLERCONFIG_FILE).
class SdlJoystick : public JoystickBackend {
public:
    SdlJoystick();
    ~SdlJoystick() override;
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    // Whether SDL could be started; without it there are no pads.
    bool available() const { return started; }
    // Adds the mappings of a gamecontrollerdb.txt; answers how many it held (0 for no file), or
    // -1 with `error` set when the file cannot be used.
    int addMappings(const std::filesystem::path& file, std::string& error);

    bool isConnected(unsigned int pad) override;
    bool isButtonPressed(unsigned int pad, PadButton button) override;
    float getAxisPosition(unsigned int pad, PadAxis axis) override;
    void update() override;
    PadStyle style(unsigned int pad) override;
    void rumble(unsigned int pad, float strength, unsigned int milliseconds) override;

    // The name SDL gives the pad in a slot ("" when the slot is empty).
    std::string name(unsigned int pad) const;

private:
    struct Device;
    void openNewDevices();
    void closeDetached();

    bool started = false;
    std::array<std::unique_ptr<Device>, slotCount> slots;
};
