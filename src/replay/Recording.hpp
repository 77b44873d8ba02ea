#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>

#include "core/JoystickBackend.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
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
    // An hour of play is a few megabytes: a larger file is not one of ours, and is refused from
    // its size before a byte of it is read.
    static constexpr std::uintmax_t largestFileBytes = std::uintmax_t{64} << 20;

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

    // The ticks that had input, in order. The input is held as the text of its lines, a little
    // over the file's own size however long the run, and a tick's lines are read when it is asked
    // for (the reader has checked every one already).
    std::size_t inputCount() const { return ticks.size(); }
    std::uint64_t inputTick(std::size_t index) const { return ticks[index].tick; }
    RecordedTick input(std::size_t index) const;
    // How the reader builds a recording: a tick, then its input lines, each checked by inputLine
    // and given without its line break.
    void reserveInput(std::uintmax_t fileBytes);
    void addTick(std::uint64_t tick);
    void addInputLine(std::string_view line);
    // Reads one input line into `tick`; answers why it cannot ("malformed pad line"), or "".
    static std::string inputLine(std::string_view line, RecordedTick& tick);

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
    static std::uint64_t checksum(std::string_view text, std::uint64_t hash = checksumStart);
    static constexpr std::uint64_t checksumStart = 14695981039346656037ull;

    struct ReadResult;
    // Reads a recording whose header lines of the game follow `gameRules` (a line with another tag
    // is refused); anything that is not a whole, intact recording gives an error.
    static ReadResult read(std::istream& in, const std::vector<GameLineRule>& gameRules = {});
    // The same for a file, read as KeptFile reads (never waiting on a FIFO, a file over
    // largestFileBytes refused unread), a line at a time.
    static ReadResult readFile(const std::string& path, const std::vector<GameLineRule>& gameRules = {});

private:
    struct TickStart {
        std::uint32_t tick;   // below mostTicks
        std::uint32_t offset; // where its lines start in inputLines, below largestFileBytes
    };
    std::vector<TickStart> ticks;
    std::string inputLines; // each line ends in '\n'
};

struct Recording::ReadResult {
    bool ok = false;
    std::string error; // one line, when !ok
    Recording recording;
};
