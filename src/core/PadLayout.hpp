#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A gamepad's buttons by where they sit, not by what they are labelled: "south" is the lowest of
// the four face buttons whether it says A, Cross or B. These are SDL's game-controller roles.
enum class PadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
constexpr unsigned int padButtonCount = static_cast<unsigned int>(PadButton::Count);

// The sticks run from -1 to 1 (down and right positive), the triggers from 0 to 1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
constexpr unsigned int padAxisCount = static_cast<unsigned int>(PadAxis::Count);

// Whose buttons a pad has, for the pictures that name them. Plain: a joystick no mapping knows,
// whose buttons have numbers only.
enum class PadStyle : std::uint8_t { Xbox, PlayStation, Nintendo, Plain };

// What the button says on a pad of that style ("A", "Cross", "B", "3").
const char* padButtonLabel(PadButton button, PadStyle style);

// The role's word in files a person edits ("south", "start", "dpad_up").
const char* padButtonName(PadButton button);
// The role a word names (in any case), if any.
std::optional<PadButton> padButtonNamed(std::string_view word);
