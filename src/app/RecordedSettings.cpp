/*
 * Writes and reads a recording's keys, difficulty and pad-button lines. lines() turns GameSettings
 * into three lines, and rules() gives the reader a check for each tag, requiring only keys and
 * adding RecordedMap's map and level rules. playWith() then applies a checked recording to
 * settings. Checking and applying share the same readers, which are called with a null target when
 * they should only check.
 */
#include "app/RecordedSettings.hpp"
#include "app/RecordedMap.hpp"

#include <array>
#include <charconv>
#include <sstream>
#include <string>

namespace {

const char* const keysTag = "keys";
const char* const difficultyTag = "difficulty";
// The pad's buttons by role and its dead zone: "buttons south west start back 20".
const char* const buttonsTag = "buttons";

// These member pointers fix the order of roles in the buttons line: dash, sword, pause, controls.
constexpr PadButton PadBindings::*buttonOrder[] = {&PadBindings::dash, &PadBindings::sword, &PadBindings::pause,
                                                   &PadBindings::controls};

bool readButtons(const std::string& value, GameSettings* settings)
{
    std::istringstream words(value);
    GameSettings read;
    for (const auto button : buttonOrder) {
        std::string word;
        // Each word must name a button and be spelled exactly as padButtonName writes it, so any
        // other spelling padButtonNamed might accept is refused.
        const auto role = words >> word ? padButtonNamed(word) : std::nullopt;
        if (!role || word != padButtonName(*role))
            return false;
        read.pad.*button = *role;
    }
    std::string zone;
    // The dead zone must be one or two decimal digits with no sign, at most maxPadDeadZone;
    // checking the digits first means stoi gets only text it can read.
    if (!(words >> zone) || zone.empty() || zone.size() > 2 ||
        zone.find_first_not_of("0123456789") != std::string::npos || std::stoi(zone) > GameSettings::maxPadDeadZone)
        return false;
    std::string more;
    if (words >> more)
        return false;
    // Nothing is written until the whole line has passed, so a refused line leaves settings as
    // they were.
    if (settings) {
        settings->pad = read.pad;
        settings->padDeadZone = std::stoi(zone);
    }
    return true;
}

using BoundKeys = std::array<sf::Keyboard::Key KeyBindings::*, 6>;
// The order of the keys line.
constexpr BoundKeys keyOrder = {&KeyBindings::up,    &KeyBindings::left, &KeyBindings::down,
                                &KeyBindings::right, &KeyBindings::dash, &KeyBindings::sword};

// Six SFML key codes, one space between each.
bool readKeys(const std::string& value, KeyBindings* keys)
{
    const char* at = value.data();
    const char* const end = value.data() + value.size();
    for (std::size_t i = 0; i < keyOrder.size(); ++i) {
        // Exactly one space separates the codes; a leading, trailing or doubled space fails, and
        // so does a missing code.
        if (i > 0 && (at == end || *at++ != ' '))
            return false;
        int code = 0;
        const auto parsed = std::from_chars(at, end, code);
        // from_chars accepts a minus sign, so this range test is what holds each code between
        // sf::Keyboard::Unknown and the last code before KeyCount.
        if (parsed.ec != std::errc() || parsed.ptr == at || code < static_cast<int>(sf::Keyboard::Unknown) ||
            code >= static_cast<int>(sf::Keyboard::KeyCount))
            return false;
        at = parsed.ptr;
        if (keys)
            keys->*keyOrder[i] = static_cast<sf::Keyboard::Key>(code);
    }
    return at == end;
}

// The difficulty's own word, exactly as the game writes it.
std::optional<Difficulty> readDifficulty(const std::string& value)
{
    const auto difficulty = difficultyNamed(value);
    if (difficulty && value == difficultyName(*difficulty))
        return difficulty;
    return std::nullopt;
}

} // namespace

namespace RecordedSettings {

std::vector<Recording::GameLine> lines(const GameSettings& settings)
{
    std::string keys;
    for (const auto key : keyOrder)
        keys += (keys.empty() ? "" : " ") + std::to_string(static_cast<int>(settings.keys.*key));
    std::string buttons;
    for (const auto button : buttonOrder)
        buttons += std::string(padButtonName(settings.pad.*button)) + " ";
    buttons += std::to_string(settings.padDeadZone);
    return {{keysTag, keys}, {difficultyTag, difficultyName(settings.difficulty)}, {buttonsTag, buttons}};
}

const std::vector<Recording::GameLineRule>& rules()
{
    static const std::vector<Recording::GameLineRule> held = {
        {keysTag, true, [](const std::string& value) { return readKeys(value, nullptr); }},
        {difficultyTag, false, [](const std::string& value) { return readDifficulty(value).has_value(); }},
        RecordedMap::rule(),
        RecordedMap::levelRule(),
        // Older recordings have none: they play with the pad as it was then, which is the default.
        {buttonsTag, false, [](const std::string& value) { return readButtons(value, nullptr); }},
    };
    return held;
}

void playWith(const Recording& recording, GameSettings& settings)
{
    if (const std::string* keys = recording.gameLine(keysTag))
        readKeys(*keys, &settings.keys);
    const std::string* difficulty = recording.gameLine(difficultyTag);
    // A missing difficulty line plays as Normal, not as the player's current choice.
    settings.difficulty = difficulty ? readDifficulty(*difficulty).value_or(Difficulty::Normal) : Difficulty::Normal;
    // The pad is reset to its defaults before the buttons line is read, so a recording without
    // that line plays with the default pad, whatever the player has set now.
    const GameSettings defaults;
    settings.pad = defaults.pad;
    settings.padDeadZone = defaults.padDeadZone;
    if (const std::string* buttons = recording.gameLine(buttonsTag))
        readButtons(*buttons, &settings);
}

} // namespace RecordedSettings
