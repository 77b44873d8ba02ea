/*
 * Checks the replay format end to end. A RecordingWriter is fed ticks, events and pad states, and
 * Recording::readFile or Recording::read must parse the result back into the same header, settings
 * lines and per-tick input. Truncated, malformed, oversized or non-regular input must instead fail
 * with a one-line error. Helpers build one event of each kept kind and compare two events field by
 * field for their type. Further tests hold a game's own header lines to rules the test supplies,
 * check that FrozenJoystick answers reads from a given PadState, and check that an older format's
 * numbered pad buttons and axes map onto roles.
 */
#include "app/RecordedSettings.hpp"
#include "replay/FrozenJoystick.hpp"
#include "replay/Recording.hpp"
#include "replay/RecordingWriter.hpp"
#include "support/BadRecordings.hpp"
#include "support/Events.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Every scratch file goes in the system temp folder under one prefix, so a test names only the
// suffix: "fifo.qrec" becomes <temp>/quillmere_recording_fifo.qrec.
std::string scratchFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("quillmere_recording_" + name)).string();
}

RecordedEvent recorded(sf::Event::EventType type)
{
    // Only the type is set, which is enough for kinds such as Closed or focus changes that
    // expectSameEvent matches on type alone.
    RecordedEvent r;
    r.event.type = type;
    return r;
}

// One event of every kind a recording keeps, with values at the edges of their ranges.
std::vector<RecordedEvent> everyKind()
{
    std::vector<RecordedEvent> list;
    list.push_back(recorded(sf::Event::Closed));
    RecordedEvent resize = recorded(sf::Event::Resized);
    resize.event.size.width = 1280;
    resize.event.size.height = 720;
    // The pointer has a negative x because Resized is one of the two kinds whose pointer is
    // compared.
    resize.pointer = {-4, 9};
    list.push_back(resize);
    list.push_back(recorded(sf::Event::LostFocus));
    list.push_back(recorded(sf::Event::GainedFocus));
    RecordedEvent text = recorded(sf::Event::TextEntered);
    // This code point lies above 0xFFFF, so the text field must keep more than 16 bits through a
    // write and a read.
    text.event.text.unicode = 0x1F600;
    list.push_back(text);
    RecordedEvent press{events::keyPressed(sf::Keyboard::Space), {}};
    press.event.key.shift = true;
    press.event.key.system = true;
    list.push_back(press);
    list.push_back({events::keyReleased(sf::Keyboard::Unknown), {}});
    RecordedEvent wheel = recorded(sf::Event::MouseWheelScrolled);
    wheel.event.mouseWheelScroll.wheel = sf::Mouse::HorizontalWheel;
    // -0.1f has no exact binary value, so the EXPECT_EQ in expectSameEvent needs the float written
    // and read without loss.
    wheel.event.mouseWheelScroll.delta = -0.1f;
    wheel.event.mouseWheelScroll.x = 3;
    wheel.event.mouseWheelScroll.y = 4;
    list.push_back(wheel);
    list.push_back({events::mouseButton(sf::Event::MouseButtonPressed, sf::Mouse::XButton2, 1919, 1079), {}});
    list.push_back({events::mouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left, -1, 0), {}});
    // The mouse position (960, 590) and the pointer (958, 591) differ, so a reader that filled one
    // from the other would fail the comparison.
    list.push_back({events::mouseMoved(960, 590), {958, 591}});
    list.push_back(recorded(sf::Event::MouseEntered));
    list.push_back(recorded(sf::Event::MouseLeft));
    return list;
}

// Compares only the members the event's type uses, because sf::Event is a union and its other
// members hold unrelated bytes. The pointer is compared only for Resized and MouseMoved.
void expectSameEvent(const RecordedEvent& a, const RecordedEvent& b)
{
    // An ASSERT here returns from this helper on a type mismatch before the switch reads union
    // members of the wrong kind.
    ASSERT_EQ(a.event.type, b.event.type);
    const sf::Event& x = a.event;
    const sf::Event& y = b.event;
    switch (x.type) {
    case sf::Event::Resized:
        EXPECT_EQ(x.size.width, y.size.width);
        EXPECT_EQ(x.size.height, y.size.height);
        EXPECT_EQ(a.pointer, b.pointer);
        break;
    case sf::Event::TextEntered:
        EXPECT_EQ(x.text.unicode, y.text.unicode);
        break;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        EXPECT_EQ(x.key.code, y.key.code);
        EXPECT_EQ(x.key.alt, y.key.alt);
        EXPECT_EQ(x.key.control, y.key.control);
        EXPECT_EQ(x.key.shift, y.key.shift);
        EXPECT_EQ(x.key.system, y.key.system);
        break;
    case sf::Event::MouseWheelScrolled:
        EXPECT_EQ(x.mouseWheelScroll.wheel, y.mouseWheelScroll.wheel);
        EXPECT_EQ(x.mouseWheelScroll.delta, y.mouseWheelScroll.delta);
        EXPECT_EQ(x.mouseWheelScroll.x, y.mouseWheelScroll.x);
        EXPECT_EQ(x.mouseWheelScroll.y, y.mouseWheelScroll.y);
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        EXPECT_EQ(x.mouseButton.button, y.mouseButton.button);
        EXPECT_EQ(x.mouseButton.x, y.mouseButton.x);
        EXPECT_EQ(x.mouseButton.y, y.mouseButton.y);
        break;
    case sf::Event::MouseMoved:
        EXPECT_EQ(x.mouseMove.x, y.mouseMove.x);
        EXPECT_EQ(x.mouseMove.y, y.mouseMove.y);
        EXPECT_EQ(a.pointer, b.pointer);
        break;
    default:
        break;
    }
}

// Input given before a tick() call belongs to that tick. Five calls make ticks 0 to 4. Tick 1 gets
// every kind of event and a pad state. Tick 2 gets only an unchanged pad and a JoystickMoved,
// neither of which is kept. Tick 3 gets nothing, and tick 4 gets one key press. So the reader must
// return inputs for ticks 1 and 4 only, a tickCount of 5, and no trace of the press written after
// the last tick.
TEST(Recording, WhatTheWriterWritesReadsBackExactly)
{
    const std::string path = scratchFile("round_trip.qrec");
    GameSettings played;
    played.keys.up = sf::Keyboard::Up;
    played.keys.sword = sf::Keyboard::Unknown;
    played.difficulty = Difficulty::Hard;
    PadState pad;
    pad.joystick = 3;
    pad.connected = true;
    // The axes mix signs, a fraction, a tiny value and -0.f. The -0.f is checked separately below
    // because == treats it as equal to 0.
    pad.buttons = 0x4001u;
    pad.axes = {-1.f, 1.f, 0.1f, -0.f, 0.33333334f, 1e-5f};
    sf::Event press{};
    press.type = sf::Event::KeyPressed;
    press.key.code = sf::Keyboard::D;
    {
        // The scope makes the writer finish and be destroyed before readFile opens the same path.
        RecordingWriter writer(path, "1.2.3", 987654321, RecordedSettings::lines(played));
        ASSERT_TRUE(writer.isOpen());
        writer.tick(); // tick 0: no input
        for (const RecordedEvent& event : everyKind())
            writer.event(event);
        writer.pad(pad);
        writer.tick();   // tick 1
        writer.pad(pad); // unchanged: not written again
        sf::Event joystickMove{};
        joystickMove.type = sf::Event::JoystickMoved;
        writer.event({joystickMove, {}}); // kept as pad state, never as an event
        writer.tick();                    // tick 2: nothing to keep
        writer.tick();
        writer.event({press, {}});
        writer.tick();             // tick 4
        writer.event({press, {}}); // after the last tick: never acted on
        writer.finish();
    }
    const Recording::ReadResult read = Recording::readFile(path, RecordedSettings::rules());
    // The file is removed before any ASSERT, so a failed read does not leave it behind in the temp
    // folder.
    std::remove(path.c_str());
    ASSERT_TRUE(read.ok) << read.error;
    const Recording& recording = read.recording;
    EXPECT_EQ(recording.gameVersion, "1.2.3");
    EXPECT_EQ(recording.seed, 987654321u);
    GameSettings replayed;
    RecordedSettings::playWith(recording, replayed);
    EXPECT_EQ(replayed.keys, played.keys);
    EXPECT_EQ(replayed.difficulty, Difficulty::Hard);
    EXPECT_EQ(recording.tickCount, 5u);
    ASSERT_EQ(recording.inputCount(), 2u) << "ticks without input are not kept";
    const RecordedTick first = recording.input(0);
    const RecordedTick second = recording.input(1);
    EXPECT_EQ(first.tick, 1u);
    EXPECT_EQ(recording.inputTick(0), 1u);
    EXPECT_EQ(second.tick, 4u);
    EXPECT_EQ(recording.inputTick(1), 4u);
    const auto kinds = everyKind();
    ASSERT_EQ(first.events.size(), kinds.size());
    // Events come back in the order they were written within the tick, so index i of the first
    // tick pairs with index i of everyKind().
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        expectSameEvent(first.events[i], kinds[i]);
    }
    ASSERT_EQ(first.padChanges.size(), 1u);
    EXPECT_EQ(first.padChanges[0], pad);
    // Float == treats -0 and 0 as equal, so only signbit shows that the sign survived.
    EXPECT_TRUE(std::signbit(first.padChanges[0].axes[3])) << "-0 stays -0";
    EXPECT_TRUE(second.padChanges.empty());
    ASSERT_EQ(second.events.size(), 1u);
    expectSameEvent(second.events[0], {press, {}});
}

TEST(Recording, AnyFileThatIsNotAWholeRecordingIsExplainedInOneLine)
{
    for (const auto& c : badRecordings::all()) {
        SCOPED_TRACE(c.name);
        // Each bad input is parsed from memory through Recording::read, so no file is touched. The
        // error must contain the case's explanation and hold no newline.
        std::istringstream in(c.bytes);
        const Recording::ReadResult read = Recording::read(in, RecordedSettings::rules());
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.explanation), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    }
}

// The engine keeps a game's own header lines without knowing them: the game names their tags,
// which of them every recording has, and what a value may be.
TEST(Recording, AGamesOwnHeaderLinesAreKeptAsWrittenAndHeldToItsRules)
{
    // "weather" is required and accepts only two values; "motto" is optional and, with no check
    // function, accepts any value.
    const std::vector<Recording::GameLineRule> rules = {
        {"weather", true, [](const std::string& value) { return value == "rain" || value == "sun"; }},
        {"motto", false, nullptr},
    };
    const auto readBack = [&rules](const std::vector<Recording::GameLine>& lines, const std::string& after = "") {
        // The header, any extra lines from `after`, and one tick are sealed together with a tick
        // count of 1. `after` lets a case place lines between the header and that tick.
        std::istringstream in(badRecordings::sealed(Recording::headerText("1.0.0", 7, lines) + after + "tick 0\n", 1));
        return Recording::read(in, rules);
    };

    // The lines are given in a different order from the rules, and the doubled space in the motto
    // shows that a value is kept as written rather than split into words.
    const Recording::ReadResult read = readBack({{"motto", "words as  they were"}, {"weather", "rain"}});
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_NE(read.recording.gameLine("weather"), nullptr);
    EXPECT_EQ(*read.recording.gameLine("weather"), "rain");
    EXPECT_EQ(*read.recording.gameLine("motto"), "words as  they were");
    // A tag that was not written reads as null, even one that RecordedSettings writes in other
    // recordings.
    EXPECT_EQ(read.recording.gameLine("keys"), nullptr);

    struct Case {
        const char* name;
        std::vector<Recording::GameLine> lines;
        std::string after;
        const char* explanation;
    };
    const Case cases[] = {
        {"a value the game turns down", {{"weather", "snow"}}, "", "line 4: malformed weather line"},
        {"a required line left out", {{"motto", "hi"}}, "", "a tick before the header's game, seed and weather lines"},
        {"a line given twice", {{"weather", "sun"}, {"weather", "sun"}}, "", "line 5: malformed weather line"},
        {"a tag the game does not have", {{"weather", "sun"}, {"keys", "1 2 3 4 5 6"}}, "", "unexpected \"keys\""},
        {"a header line after the first tick", {{"weather", "sun"}}, "tick 0\nweather sun\n", "unknown line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recording::ReadResult bad = readBack(c.lines, c.after);
        EXPECT_FALSE(bad.ok);
        EXPECT_NE(bad.error.find(c.explanation), std::string::npos) << bad.error;
    }
}

TEST(Recording, AMissingFileIsExplained)
{
    // Opening fails before any line is read, so no rules are passed.
    const Recording::ReadResult read = Recording::readFile(scratchFile("never_written.qrec"));
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("cannot open"), std::string::npos);
}

// What is not a file of a recording's size is refused before a byte of it is read: a FIFO with no
// writer would hold the game, a file past the limit would cost seconds and memory.
TEST(Recording, AFileThatCannotBeARecordingIsRefusedUnread)
{
    const std::string oversized = scratchFile("oversized.qrec");
    // The header is a real one, so only the size, one byte past largestFileBytes, can cause the
    // refusal.
    std::ofstream(oversized) << Recording::headerText("1.0.0", 0, RecordedSettings::lines(GameSettings()));
    std::filesystem::resize_file(oversized, Recording::largestFileBytes + 1);
    const std::string fifo = scratchFile("fifo.qrec");
    // mkfifo fails on an existing path, so a FIFO left by an earlier run is removed first.
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* explanation;
    };
    // /dev/zero never reaches end of file, so only the file-type check, made before reading, lets
    // it fail quickly.
    const Case cases[] = {{oversized, "larger than any recording (64 MiB); it is not read"},
                          {fifo, "not a regular file"},
                          {"/dev/zero", "not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Recording::ReadResult read = Recording::readFile(c.path, RecordedSettings::rules());
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.explanation), std::string::npos) << read.error;
    }
    std::remove(oversized.c_str());
    std::remove(fifo.c_str());
}

// Bits 0 and 14 of the mask read as South and DPadRight. PadButton::Count and
// JoystickBackend::slotCount are the first values past their ranges, and both answer false.
TEST(FrozenJoystick, AnswersEveryReadFromTheStateItWasGiven)
{
    FrozenJoystick pads;
    EXPECT_FALSE(pads.isConnected(0));
    PadState pad;
    pad.joystick = 1;
    pad.connected = true;
    pad.buttons = (1u << 0) | (1u << 14);
    pad.axes[static_cast<std::size_t>(PadAxis::LeftX)] = 0.55f;
    pads.set(pad);
    EXPECT_TRUE(pads.isConnected(1));
    EXPECT_TRUE(pads.isButtonPressed(1, PadButton::South));
    EXPECT_TRUE(pads.isButtonPressed(1, PadButton::DPadRight));
    EXPECT_FALSE(pads.isButtonPressed(1, PadButton::West));
    EXPECT_FALSE(pads.isButtonPressed(1, PadButton::Count));
    EXPECT_EQ(pads.getAxisPosition(1, PadAxis::LeftX), 0.55f);
    EXPECT_FALSE(pads.isConnected(JoystickBackend::slotCount));

    // A sample of the frozen pads is the state they were given.
    EXPECT_EQ(FrozenJoystick::sample(pads, 1), pad);
    // Setting a disconnected state replaces slot 1. Buttons then read as released and LeftX as 0,
    // though the mask and axis in the state are unchanged.
    pad.connected = false;
    pads.set(pad);
    EXPECT_FALSE(pads.isButtonPressed(1, PadButton::South)) << "an unplugged pad holds no button";
    EXPECT_EQ(pads.getAxisPosition(1, PadAxis::LeftX), 0.f);
}

// A recording of the format before pads were kept by role still plays: its numbered buttons and
// SFML's axes read as the roles the game gave them then (button 0 dashed, 2 swung, 7 paused; the
// d-pad's vertical axis pointed up).
TEST(Recording, AnOlderRecordingsNumberedPadReadsAsRoles)
{
    // Format 2 has keys and difficulty lines but no buttons line. The pad line holds slot 2,
    // connected, the mask 85 (hex), then eight axes on SFML's -100..100 scale, so -50 gives LeftX
    // -0.5 and 100 gives LeftY 1.
    const std::string body = "QUILLMERE-RECORDING 2\ngame 1.0.0\nseed 0\nkeys 22 0 18 3 57 39\ndifficulty normal\n"
                             "tick 3\npad 2 1 85 -50 100 0 0 0 0 -100 100\n";
    // The end line carries the tick count, 4 when the last tick is 3, and the checksum of
    // everything above it, so the body must be sealed exactly as it stands.
    std::istringstream in(body + Recording::endLine(4, Recording::checksum(body)));
    const Recording::ReadResult read = Recording::read(in, RecordedSettings::rules());
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.recording.inputCount(), 1u);
    const RecordedTick tick = read.recording.input(0);
    ASSERT_EQ(tick.padChanges.size(), 1u);
    const PadState& pad = tick.padChanges[0];
    EXPECT_EQ(pad.joystick, 2u);
    EXPECT_TRUE(pad.connected);
    FrozenJoystick frozen;
    frozen.set(pad);
    // 0x85: buttons 0, 2 and 7.
    for (unsigned int b = 0; b < padButtonCount; ++b) {
        const auto button = static_cast<PadButton>(b);
        // South, West and Start come from buttons 0, 2 and 7 of the mask; DPadLeft and DPadUp come
        // from the last two axes, -100 and 100.
        const bool held = button == PadButton::South || button == PadButton::West || button == PadButton::Start ||
                          button == PadButton::DPadLeft || button == PadButton::DPadUp;
        EXPECT_EQ(frozen.isButtonPressed(2, button), held) << padButtonName(button);
    }
    EXPECT_EQ(frozen.getAxisPosition(2, PadAxis::LeftX), -0.5f);
    EXPECT_EQ(frozen.getAxisPosition(2, PadAxis::LeftY), 1.f);

    // Without a buttons line it plays with the pad's default buttons and dead zone.
    GameSettings settings;
    // The values differ from the defaults, so the checks below show playWith resetting them rather
    // than leaving them.
    settings.pad.dash = PadButton::North;
    settings.padDeadZone = 35;
    RecordedSettings::playWith(read.recording, settings);
    EXPECT_EQ(settings.pad, PadBindings());
    EXPECT_EQ(settings.padDeadZone, GameSettings().padDeadZone);
}

// A recording keeps the pad's buttons by role and the dead zone it was played with.
TEST(Recording, KeepsThePadsButtonsAndDeadZone)
{
    GameSettings played;
    // Only dash and sword leave their defaults. The remaining two roles show as "start back" in
    // the line, followed by the dead zone 35.
    played.pad.dash = PadButton::RightShoulder;
    played.pad.sword = PadButton::North;
    played.padDeadZone = 35;
    Recording recording;
    // A Recording built in memory with only its game lines filled is enough for gameLine and
    // playWith.
    recording.gameLines = RecordedSettings::lines(played);
    ASSERT_NE(recording.gameLine("buttons"), nullptr);
    EXPECT_EQ(*recording.gameLine("buttons"), "right_shoulder north start back 35");
    GameSettings replayed;
    RecordedSettings::playWith(recording, replayed);
    EXPECT_EQ(replayed.pad, played.pad);
    EXPECT_EQ(replayed.padDeadZone, 35);
}

} // namespace
