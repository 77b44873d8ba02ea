/*
 * Writes a recording as the run goes. The constructor writes the header, event() and pad() collect
 * the next tick's lines in pending, and tick() writes them under that tick's number before
 * counting the tick. Each line written goes through put(), which folds it into the running FNV-1a
 * checksum that finish() writes in the end line.
 */
#include "replay/RecordingWriter.hpp"

RecordingWriter::RecordingWriter(const std::string& path, const std::string& gameVersion, std::uint64_t seed,
                                 const std::vector<Recording::GameLine>& gameLines)
    : out(path, std::ios::binary | std::ios::trunc)
{
    // Every slot starts as a disconnected pad with nothing held, so a pad that never connects
    // writes no line.
    for (unsigned int joystick = 0; joystick < JoystickBackend::slotCount; ++joystick)
        lastPads[joystick].joystick = joystick;
    put(Recording::headerText(gameVersion, seed, gameLines));
}

void RecordingWriter::event(const RecordedEvent& event)
{
    if (Recording::keeps(event.event))
        pending += Recording::eventLine(event);
}

void RecordingWriter::pad(const PadState& pad)
{
    if (pad.joystick >= JoystickBackend::slotCount || pad == lastPads[pad.joystick])
        return;
    lastPads[pad.joystick] = pad;
    pending += Recording::padLine(pad);
}

void RecordingWriter::tick()
{
    if (finished)
        return;
    if (!pending.empty()) {
        put(Recording::tickLine(tickCount));
        put(pending);
        pending.clear();
        // What a tick acted on is on disk before the tick has run.
        out.flush();
    }
    ++tickCount;
}

void RecordingWriter::finish()
{
    if (finished)
        return;
    finished = true;
    pending.clear();
    // The end line bypasses put(), so its checksum covers only the lines above it.
    out << Recording::endLine(tickCount, sum);
    out.flush();
}

void RecordingWriter::put(const std::string& line)
{
    sum = Recording::checksum(line, sum);
    out << line;
}
