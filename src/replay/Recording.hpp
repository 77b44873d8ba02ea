#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>

#include "core/JoystickBackend.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

// One gamepad as the game saw it during a frame, by its buttons' roles: a run plays the same on
// any pad, or on none.
struct PadState {
    unsigned int joystick = 0; // the slot
    bool connected = false;
    std::uint32_t buttons = 0; // bit n: the PadButton of value n held
    std::array<float, padAxisCount> axes{};

    bool operator==(const PadState& other) const;
    bool operator!=(const PadState& other) const { return !(*this == other); }
};

// A window event the game acted on, with the pointer position the input manager read for it
// (moves and resizes read the pointer rather than trusting the event).
struct RecordedEvent {
    sf::Event event{};
    sf::Vector2i pointer{0, 0};
};

// The input of one tick: the events that reached the game since the tick before, and the
// gamepads that changed. Ticks without input are not kept.
struct RecordedTick {
    std::uint64_t tick = 0; // counted from 0, the first tick of the run
    std::vector<RecordedEvent> events;
    std::vector<PadState> padChanges;
};

// A whole recorded run, and the text form it is kept in (documented in the README):
//
//   QUILLMERE-RECORDING 3          format line
//   game 1.0.0                     the game's version
//   seed 0                         the seed of the game's chance
//   keys 22 0 18 3 57 39           lines the game keeps of its own (here its key bindings and
//   difficulty normal              difficulty); the engine keeps their words as they are
//   tick 0                         the input of tick 0 follows ...
//   key+ 22 0                      ... its events ...
//   pad 0 1 41 0 0 0 0 0 0        ... and gamepads: slot, connected, the buttons held (bit n
//                                  the PadButton n), six axes from -1 to 1
//   tick 37                        ticks 1 to 36 had no input
//   end 5400 0123456789abcdef      the run's tick count and FNV-1a 64 checksum of everything above
//
// Every tick is TickClock::tickSeconds long, so a recording plays the same at any frame rate.
struct Recording {
    static constexpr int formatVersion = 3;
    // The oldest format this game plays. Format 2 kept a pad's numbered buttons and SFML's axes
    // (read as the roles the game gave them then); format 3 keeps the buttons' roles.
    static constexpr int oldestFormat = 2;
    static constexpr int padRolesFormat = 3;
    static constexpr const char* magic = "QUILLMERE-RECORDING";
    // A day of play: a longer run is not one of ours.
    static constexpr std::uint64_t mostTicks = 24ull * 60 * 60 * 60;

    // A header line of the game's own: its tag and the words after it.
    struct GameLine {
        std::string tag;
        std::string value;
    };
    // What the game lets its header lines hold: a recording without a required line is refused,
    // and so is a line whose value `valid` turns down.
    struct GameLineRule {
        std::string tag;
        bool required = false;
        std::function<bool(const std::string& value)> valid;
    };

    std::string gameVersion;
    std::uint64_t seed = 0;
    // The game's header lines, in the order they were written.
    std::vector<GameLine> gameLines;
    // How many ticks the run lasted.
    std::uint64_t tickCount = 0;
    // The ticks that had input, in order.
    std::vector<RecordedTick> inputs;

    // Whether the game keeps this kind of event in a recording (joystick, touch and sensor
    // events are left out: the gamepad is kept as state, the others are never acted on).
    static bool keeps(const sf::Event& event);

    // The value of the game's line with this tag, or null when the recording has none.
    const std::string* gameLine(const std::string& tag) const;

    // The lines of the text form, each ending in '\n'.
    static std::string headerText(const std::string& gameVersion, std::uint64_t seed,
                                  const std::vector<GameLine>& gameLines = {});
    static std::string tickLine(std::uint64_t tick);
    static std::string eventLine(const RecordedEvent& event);
    static std::string padLine(const PadState& pad);
    static std::string endLine(std::uint64_t tickCount, std::uint64_t checksum);

    // FNV-1a 64 of `text`, continued from `hash`.
    static std::uint64_t checksum(const std::string& text, std::uint64_t hash = checksumStart);
    static constexpr std::uint64_t checksumStart = 14695981039346656037ull;

    struct ReadResult;
    // Reads a recording whose header lines of the game follow `gameRules` (a line with another tag
    // is refused); anything that is not a whole, intact recording gives an error.
    static ReadResult read(std::istream& in, const std::vector<GameLineRule>& gameRules = {});
    static ReadResult readFile(const std::string& path, const std::vector<GameLineRule>& gameRules = {});
};

struct Recording::ReadResult {
    bool ok = false;
    std::string error; // one line, when !ok
    Recording recording;
};
