#pragma once

#include "replay/Recording.hpp"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Writes a recording as the run goes, one tick at a time, so that what was played is on disk
// even if the run ends badly. finish() writes the end line; without it the file reads as cut off.
class RecordingWriter {
public:
    // Opens `path` and writes the header, with the game's own lines; isOpen() tells whether that
    // worked.
    RecordingWriter(const std::string& path, const std::string& gameVersion, std::uint64_t seed,
                    const std::vector<Recording::GameLine>& gameLines = {});

    bool isOpen() const { return out.is_open() && out.good(); }
    // Input for the next tick.
    void event(const RecordedEvent& event);
    // Notes the pad when it differs from what was last written for that joystick.
    void pad(const PadState& pad);
    // A tick runs now, on the input noted since the last one.
    void tick();
    // Input noted after the last tick never reached the game and is left out.
    void finish();

    std::uint64_t ticks() const { return tickCount; }

private:
    void put(const std::string& line);

    std::ofstream out;
    std::uint64_t sum = Recording::checksumStart;
    std::uint64_t tickCount = 0;
    // The lines of the next tick's input.
    std::string pending;
    PadState lastPads[JoystickBackend::slotCount];
    bool finished = false;
};
