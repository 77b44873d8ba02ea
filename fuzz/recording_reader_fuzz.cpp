// libFuzzer entry: any bytes handed to the recording reader must give a recording or a one-line
// error, never a crash, a hang or a read out of bounds.

#include "app/RecordedSettings.hpp"
#include "replay/Recording.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const Recording::ReadResult read = Recording::read(in, RecordedSettings::rules());
    if (!read.ok && (read.error.empty() || read.error.find('\n') != std::string::npos))
        __builtin_trap();
    if (read.ok) {
        // What reads as whole must carry only values the game can act on.
        const Recording& recording = read.recording;
        if (recording.tickCount > Recording::mostTicks)
            __builtin_trap();
        for (std::size_t i = 0; i < recording.inputCount(); ++i) {
            const RecordedTick tick = recording.input(i);
            if (tick.tick != recording.inputTick(i) || tick.tick >= recording.tickCount ||
                (i > 0 && tick.tick <= recording.inputTick(i - 1)))
                __builtin_trap();
            for (const auto& pad : tick.padChanges)
                if (pad.joystick >= JoystickBackend::slotCount || pad.buttons >= (1u << padButtonCount))
                    __builtin_trap();
            for (const auto& event : tick.events)
                if (!Recording::keeps(event.event))
                    __builtin_trap();
        }
    }
    return 0;
}
