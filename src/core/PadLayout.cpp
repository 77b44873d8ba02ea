/*
 * Looks up a pad button's printed label for each style and its file word in two tables indexed by
 * PadButton, with padButtonNamed searching the word table the other way, whatever the letter case.
 * A button or style outside the tables gives an empty string.
 */
#include "core/PadLayout.hpp"

#include <cctype>
#include <iterator>

namespace {

const char* const buttonNames[padButtonCount] = {
    "south",       "east",          "west",           "north",   "back",      "guide",     "start",      "left_stick",
    "right_stick", "left_shoulder", "right_shoulder", "dpad_up", "dpad_down", "dpad_left", "dpad_right",
};

// What each style's pads print on the buttons, in PadButton's order. A joystick without a mapping
// has only numbers, counted from 1 as its buttons are read (see SdlJoystick).
const char* const labels[][padButtonCount] = {
    {"A", "B", "X", "Y", "View", "Guide", "Menu", "LS", "RS", "LB", "RB", "Up", "Down", "Left", "Right"},
    {"Cross", "Circle", "Square", "Triangle", "Share", "PS", "Options", "L3", "R3", "L1", "R1", "Up", "Down", "Left",
     "Right"},
    {"B", "A", "Y", "X", "-", "Home", "+", "LS", "RS", "L", "R", "Up", "Down", "Left", "Right"},
    {"1", "2", "3", "4", "7", "9", "8", "10", "11", "5", "6", "Up", "Down", "Left", "Right"},
};

} // namespace

const char* padButtonLabel(PadButton button, PadStyle style)
{
    const auto index = static_cast<unsigned int>(button);
    const auto row = static_cast<unsigned int>(style);
    // Rows follow PadStyle's order, so the style's value picks the row; a Nintendo pad's south
    // button reads "B".
    return index < padButtonCount && row < std::size(labels) ? labels[row][index] : "";
}

const char* padButtonName(PadButton button)
{
    const auto index = static_cast<unsigned int>(button);
    return index < padButtonCount ? buttonNames[index] : "";
}

std::optional<PadButton> padButtonNamed(std::string_view word)
{
    for (unsigned int index = 0; index < padButtonCount; ++index) {
        const std::string_view name = buttonNames[index];
        // Lengths must agree first, so a prefix such as "dpad" never matches.
        bool same = name.size() == word.size();
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(word[i])) == name[i];
        if (same)
            return static_cast<PadButton>(index);
    }
    return std::nullopt;
}
