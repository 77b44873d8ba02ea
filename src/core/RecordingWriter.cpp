/*
 * Writes a recording line by line: the header at construction, then frame, event and pad lines,
 * each through put, which folds the line into a running checksum. finish appends the end line with
 * the frame count and that checksum, once. frame flushes the frame before it, so the lines of a
 * frame belong after the frame call that starts it.
 */
#include "core/RecordingWriter.hpp"

RecordingWriter::RecordingWriter(const std::string& path, const std::string& gameVersion, std::uint64_t seed,
                                 const KeyBindings& keys)
    : out(path, std::ios::binary | std::ios::trunc)
{
    // Each remembered pad carries its joystick number, so a first pad that equals the untouched
    // state of its joystick is never written.
    for (unsigned int joystick = 0; joystick < sf::Joystick::Count; ++joystick)
        lastPads[joystick].joystick = joystick;
    put(Recording::headerText(gameVersion, seed, keys));
}

void RecordingWriter::frame(float seconds)
{
    // The previous frame is complete once the next one starts: hand it to the disk.
    if (frames > 0)
        out.flush();
    ++frames;
    put(Recording::frameLine(seconds));
}

void RecordingWriter::event(const RecordedEvent& event)
{
    if (Recording::keeps(event.event))
        put(Recording::eventLine(event));
}

void RecordingWriter::pad(const PadState& pad)
{
    // A pad number outside lastPads is dropped, as is one that has not changed.
    if (pad.joystick >= sf::Joystick::Count || pad == lastPads[pad.joystick])
        return;
    lastPads[pad.joystick] = pad;
    put(Recording::padLine(pad));
}

void RecordingWriter::finish()
{
    if (finished)
        return;
    finished = true;
    // The end line bypasses put, so the checksum it carries covers only the lines before it.
    out << Recording::endLine(frames, sum);
    out.flush();
}

void RecordingWriter::put(const std::string& line)
{
    sum = Recording::checksum(line, sum);
    out << line;
}
