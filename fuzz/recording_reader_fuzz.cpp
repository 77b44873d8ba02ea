// libFuzzer entry: any bytes handed to the recording reader must give a recording or a one-line
// error, never a crash, a hang or a read out of bounds.

#include "core/Recording.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const Recording::ReadResult read = Recording::read(in);
    if (!read.ok && (read.error.empty() || read.error.find('\n') != std::string::npos))
        __builtin_trap();
    if (read.ok) {
        // What reads as whole must carry only values the game can act on.
        for (const auto& frame : read.recording.frames) {
            if (!(frame.seconds >= 0.f))
                __builtin_trap();
            for (const auto& pad : frame.padChanges)
                if (pad.joystick >= sf::Joystick::Count)
                    __builtin_trap();
            for (const auto& event : frame.events)
                if (!Recording::keeps(event.event))
                    __builtin_trap();
        }
    }
    return 0;
}
