#include "app/RecordedSettings.hpp"
#include "app/RecordedMap.hpp"

#include <array>
#include <charconv>
#include <string>

namespace {

const char* const keysTag = "keys";
const char* const difficultyTag = "difficulty";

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
        if (i > 0 && (at == end || *at++ != ' '))
            return false;
        int code = 0;
        const auto parsed = std::from_chars(at, end, code);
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
    return {{keysTag, keys}, {difficultyTag, difficultyName(settings.difficulty)}};
}

const std::vector<Recording::GameLineRule>& rules()
{
    static const std::vector<Recording::GameLineRule> held = {
        {keysTag, true, [](const std::string& value) { return readKeys(value, nullptr); }},
        {difficultyTag, false, [](const std::string& value) { return readDifficulty(value).has_value(); }},
        RecordedMap::rule(),
    };
    return held;
}

void playWith(const Recording& recording, GameSettings& settings)
{
    if (const std::string* keys = recording.gameLine(keysTag))
        readKeys(*keys, &settings.keys);
    const std::string* difficulty = recording.gameLine(difficultyTag);
    settings.difficulty = difficulty ? readDifficulty(*difficulty).value_or(Difficulty::Normal) : Difficulty::Normal;
}

} // namespace RecordedSettings
