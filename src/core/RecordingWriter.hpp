#pragma once

#include "core/Recording.hpp"

#include <cstdint>
#include <fstream>
#include <string>

// Writes a recording as the run goes, one frame at a time, so that what was played is on disk
// even if the run ends badly. finish() writes the end line; without it the file reads as cut off.
class RecordingWriter {
public:
    // Opens `path` and writes the header; isOpen() tells whether that worked.
    RecordingWriter(const std::string& path, const std::string& gameVersion, std::uint64_t seed,
                    const KeyBindings& keys);

    bool isOpen() const { return out.is_open() && out.good(); }
    void frame(float seconds);
    void event(const RecordedEvent& event);
    // Writes the pad when it differs from what was last written for that joystick.
    void pad(const PadState& pad);
    void finish();

private:
    void put(const std::string& line);

    std::ofstream out;
    std::uint64_t sum = Recording::checksumStart;
    std::uint64_t frames = 0;
    PadState lastPads[sf::Joystick::Count];
    bool finished = false;
};
