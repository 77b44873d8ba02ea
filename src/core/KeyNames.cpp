/*
 * Converts between SFML keyboard keys and text: find matches a name against a table indexed by key
 * value, whatever its letter case, name reads that table back, and label turns a key into key-cap
 * text. label looks first in a short table of hand-made captions, then rewrites the Numpad and Num
 * prefixes, and otherwise upper-cases the name. The name table's order must match
 * sf::Keyboard::Key, and the static_assert checks only its length.
 */
#include "core/KeyNames.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// In the order of sf::Keyboard::Key, from A (0) to Pause.
const char* const keyNames[] = {
    "A",       "B",        "C",        "D",         "E",       "F",         "G",        "H",       "I",
    "J",       "K",        "L",        "M",         "N",       "O",         "P",        "Q",       "R",
    "S",       "T",        "U",        "V",         "W",       "X",         "Y",        "Z",       "Num0",
    "Num1",    "Num2",     "Num3",     "Num4",      "Num5",    "Num6",      "Num7",     "Num8",    "Num9",
    "Escape",  "LControl", "LShift",   "LAlt",      "LSystem", "RControl",  "RShift",   "RAlt",    "RSystem",
    "Menu",    "LBracket", "RBracket", "Semicolon", "Comma",   "Period",    "Quote",    "Slash",   "Backslash",
    "Tilde",   "Equal",    "Hyphen",   "Space",     "Enter",   "Backspace", "Tab",      "PageUp",  "PageDown",
    "End",     "Home",     "Insert",   "Delete",    "Add",     "Subtract",  "Multiply", "Divide",  "Left",
    "Right",   "Up",       "Down",     "Numpad0",   "Numpad1", "Numpad2",   "Numpad3",  "Numpad4", "Numpad5",
    "Numpad6", "Numpad7",  "Numpad8",  "Numpad9",   "F1",      "F2",        "F3",       "F4",      "F5",
    "F6",      "F7",       "F8",       "F9",        "F10",     "F11",       "F12",      "F13",     "F14",
    "F15",     "Pause",
};
// Only the count is checked; a name moved to the wrong place would still compile and map to the
// wrong key.
static_assert(std::size(keyNames) == sf::Keyboard::KeyCount, "one name per SFML key");

struct Label {
    sf::Keyboard::Key key;
    const char* text;
};

// Keys whose SFML name would read oddly on a key cap; the rest show their name in upper case.
const Label labels[] = {
    {sf::Keyboard::LControl, "LEFT CTRL"},
    {sf::Keyboard::LShift, "LEFT SHIFT"},
    {sf::Keyboard::LAlt, "LEFT ALT"},
    {sf::Keyboard::LSystem, "LEFT SUPER"},
    {sf::Keyboard::RControl, "RIGHT CTRL"},
    {sf::Keyboard::RShift, "RIGHT SHIFT"},
    {sf::Keyboard::RAlt, "RIGHT ALT"},
    {sf::Keyboard::RSystem, "RIGHT SUPER"},
    {sf::Keyboard::LBracket, "["},
    {sf::Keyboard::RBracket, "]"},
    {sf::Keyboard::Semicolon, ";"},
    {sf::Keyboard::Comma, ","},
    {sf::Keyboard::Period, "."},
    {sf::Keyboard::Quote, "'"},
    {sf::Keyboard::Slash, "/"},
    {sf::Keyboard::Backslash, "\\"},
    {sf::Keyboard::Tilde, "~"},
    {sf::Keyboard::Equal, "="},
    {sf::Keyboard::Hyphen, "-"},
    {sf::Keyboard::PageUp, "PAGE UP"},
    {sf::Keyboard::PageDown, "PAGE DOWN"},
    {sf::Keyboard::Add, "PAD +"},
    {sf::Keyboard::Subtract, "PAD -"},
    {sf::Keyboard::Multiply, "PAD *"},
    {sf::Keyboard::Divide, "PAD /"},
};

const char* const digitPrefix = "Num";
const char* const numpadPrefix = "Numpad";
const char* const numpadLabel = "PAD ";

// Sizes are compared first, so std::equal never walks past the end of the shorter string.
bool sameLetters(const std::string& a, const char* b)
{
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// compare stops at the text's length, so a text shorter than the prefix simply fails to match.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

namespace KeyNames {

// A linear scan over every key, so "space" and "SPACE" both give Space; the first table entry that
// matches wins.
std::optional<sf::Keyboard::Key> find(const std::string& text)
{
    for (int key = 0; key < sf::Keyboard::KeyCount; ++key)
        if (sameLetters(text, keyNames[key]))
            return static_cast<sf::Keyboard::Key>(key);
    return std::nullopt;
}

std::string name(sf::Keyboard::Key key)
{
    // Guards the array index against values outside the table, such as sf::Keyboard::Unknown,
    // which lies below zero.
    if (key < 0 || key >= sf::Keyboard::KeyCount)
        return "Unknown";
    return keyNames[key];
}

std::string label(sf::Keyboard::Key key)
{
    for (const Label& entry : labels)
        if (entry.key == key)
            return entry.text;
    const std::string full = name(key);
    // Numpad is tested before Num because every Numpad name also starts with Num: Numpad8 becomes
    // "PAD 8", and only after that test does Num5 become "5".
    if (startsWith(full, numpadPrefix))
        return numpadLabel + full.substr(std::string(numpadPrefix).size());
    if (startsWith(full, digitPrefix))
        return full.substr(std::string(digitPrefix).size());
    // Any other name, such as Escape, shows as "ESCAPE"; an out-of-range key shows "UNKNOWN".
    return upper(full);
}

} // namespace KeyNames
