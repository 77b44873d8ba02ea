/*
 * Writes and reads the text form of an input recording. It holds a format line, header lines (game
 * version, seed, then lines the game checks with its own rules), tick lines each followed by that
 * tick's event and pad lines, and an end line with the tick count and a checksum of every line
 * above it. The write side builds each line as text ending in '\n'. RecordingReader reads from a
 * stream or a file, checks each line and keeps the input lines as one text with an offset per
 * tick. input() later parses one tick's lines again with the same parser that checked them.
 */
#include "replay/Recording.hpp"

#include "core/KeptFile.hpp"
#include "core/PrintableText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace {

// Gamepad axes run from -1 to 1; format 2 kept them from -100 to 100.
constexpr float axisLimit = 1.f;
// Format-2 axis values are divided by this to land in -1 to 1: an old 50 reads as 0.5.
constexpr float oldAxisLimit = 100.f;
// Format 2 kept a pad's numbered buttons and SFML's eight axes. They read as the roles the game
// gave those numbers then, the common layout of Xbox pads (button 0 the south one, 7 Start).
constexpr PadButton oldButtonRoles[] = {
    PadButton::South,        PadButton::East,          PadButton::West,       PadButton::North,
    PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Back,       PadButton::Start,
    PadButton::Guide,        PadButton::LeftStick,     PadButton::RightStick,
};
// SFML's d-pad axes count as pressed a fifth of the way, as the game read them; their vertical
// one points up.
constexpr float oldDPadPush = 20.f;
// The order of the eight values on a format-2 pad line; readOldPad indexes its array with these.
enum OldAxis { OldX, OldY, OldZ, OldR, OldU, OldV, OldPovX, OldPovY, OldAxisCount };
// Both line sources refuse any line longer than this many bytes.
constexpr std::size_t longestLineBytes = 256;

// Modifier bits on key lines.
constexpr unsigned int altBit = 1;
constexpr unsigned int controlBit = 2;
constexpr unsigned int shiftBit = 4;
// Each modifier has its own bit, so alt with shift is 5, and 15 is the largest value a key line
// accepts.
constexpr unsigned int systemBit = 8;

std::string floatText(float value)
{
    // The shortest text that reads back as exactly the same float.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// Always sixteen lowercase hex digits with leading zeros kept, so 255 is written as fourteen zeros
// then ff.
std::string hex64(std::uint64_t value)
{
    char buffer[17];
    // Fills from the last digit backwards, taking the low four bits each time.
    for (int i = 15; i >= 0; --i) {
        buffer[i] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    }
    return std::string(buffer, 16);
}

// One row of the table that maps each kept event kind to the word naming it on a line.
struct EventName {
    sf::Event::EventType type;
    const char* name;
};

// One table for both directions, so a kind of event cannot be written and not read.
const EventName eventNames[] = {
    {sf::Event::Closed, "close"},
    {sf::Event::Resized, "resize"},
    {sf::Event::LostFocus, "focus-"},
    {sf::Event::GainedFocus, "focus+"},
    {sf::Event::TextEntered, "text"},
    {sf::Event::KeyPressed, "key+"},
    {sf::Event::KeyReleased, "key-"},
    {sf::Event::MouseWheelScrolled, "wheel"},
    {sf::Event::MouseButtonPressed, "button+"},
    {sf::Event::MouseButtonReleased, "button-"},
    {sf::Event::MouseMoved, "move"},
    {sf::Event::MouseEntered, "enter"},
    {sf::Event::MouseLeft, "leave"},
};

// Null for any kind not in the table; keeps() uses that to tell which events a recording holds.
const char* nameOf(sf::Event::EventType type)
{
    for (const EventName& entry : eventNames)
        if (entry.type == type)
            return entry.name;
    return nullptr;
}

// The words of one line, read left to right; every read checks its range.
class Words {
public:
    explicit Words(std::string_view line) : rest(line) {}

    // Takes the text up to the next space. A leading space or two spaces in a row give an empty
    // word, which fails, so fields must be parted by exactly one space.
    bool word(std::string_view& out)
    {
        if (rest.empty())
            return false;
        const std::size_t space = rest.find(' ');
        out = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        return !out.empty();
    }

    // Succeeds only when the whole word is a number in `base` within [low, high]. "12x" fails
    // because from_chars stops before the x, and a value too big for Int fails through ec. The
    // word is consumed even on failure, and `out` is then left as it was.
    template <typename Int>
    bool integer(Int& out, Int low, Int high, int base = 10)
    {
        std::string_view text;
        if (!word(text))
            return false;
        Int value{};
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value, base);
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value < low || value > high)
            return false;
        out = value;
        return true;
    }

    // Like integer, and it also refuses infinities and NaN, which from_chars can parse from words
    // such as inf or nan.
    bool real(float& out, float low, float high)
    {
        std::string_view text;
        if (!word(text))
            return false;
        float value = 0.f;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !std::isfinite(value) ||
            value < low || value > high)
            return false;
        out = value;
        return true;
    }

    bool done() const { return rest.empty(); }
    // What is left of the line after the words read so far.
    std::string_view remainder() const { return rest; }

private:
    std::string_view rest;
};

// 1 << 24 is 16777216: the bound on every coordinate, size and wheel delta a line may carry.
constexpr int coordinateLimit = 1 << 24;

// Reads x then y; fails if either is missing or outside the coordinate limit.
bool readPoint(Words& words, int& x, int& y)
{
    return words.integer(x, -coordinateLimit, coordinateLimit) && words.integer(y, -coordinateLimit, coordinateLimit);
}

// Accepts codes from Unknown through the last key only, so no out-of-range number is ever cast
// into the key enum.
bool readKey(Words& words, sf::Keyboard::Key& key)
{
    int code = 0;
    if (!words.integer(code, static_cast<int>(sf::Keyboard::Unknown), static_cast<int>(sf::Keyboard::KeyCount) - 1))
        return false;
    key = static_cast<sf::Keyboard::Key>(code);
    return true;
}

// Reads the rest of an event line into `out`; false when a field is missing or out of range.
bool readEvent(sf::Event::EventType type, Words& words, RecordedEvent& out)
{
    sf::Event& event = out.event;
    event.type = type;
    // Each case reads its fields in the order eventLine writes them. Kinds with no fields (close,
    // focus, enter, leave) need nothing more.
    switch (type) {
    // A resize also carries the pointer position of that moment, read into out.pointer.
    case sf::Event::Resized: {
        unsigned int width = 0;
        unsigned int height = 0;
        if (!words.integer(width, 0u, static_cast<unsigned int>(coordinateLimit)) ||
            !words.integer(height, 0u, static_cast<unsigned int>(coordinateLimit)))
            return false;
        event.size.width = width;
        event.size.height = height;
        return readPoint(words, out.pointer.x, out.pointer.y);
    }
    case sf::Event::TextEntered:
        // Any Unicode code point, up to 0x10FFFF.
        return words.integer(event.text.unicode, 0u, 0x10FFFFu);
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased: {
        unsigned int modifiers = 0;
        if (!readKey(words, event.key.code) ||
            !words.integer(modifiers, 0u, altBit | controlBit | shiftBit | systemBit))
            return false;
        // The number splits back into its four flags: 6 gives control and shift.
        event.key.alt = (modifiers & altBit) != 0;
        event.key.control = (modifiers & controlBit) != 0;
        event.key.shift = (modifiers & shiftBit) != 0;
        event.key.system = (modifiers & systemBit) != 0;
        return true;
    }
    case sf::Event::MouseWheelScrolled: {
        int wheel = 0;
        // The wheel index is 0 or 1, and the delta is a finite float within the coordinate limit.
        if (!words.integer(wheel, 0, 1) || !words.real(event.mouseWheelScroll.delta, -coordinateLimit, coordinateLimit))
            return false;
        event.mouseWheelScroll.wheel = static_cast<sf::Mouse::Wheel>(wheel);
        return readPoint(words, event.mouseWheelScroll.x, event.mouseWheelScroll.y);
    }
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: {
        int button = 0;
        if (!words.integer(button, 0, static_cast<int>(sf::Mouse::ButtonCount) - 1))
            return false;
        event.mouseButton.button = static_cast<sf::Mouse::Button>(button);
        return readPoint(words, event.mouseButton.x, event.mouseButton.y);
    }
    case sf::Event::MouseMoved:
        // A move carries two points: the event's own, then the pointer position kept beside it.
        return readPoint(words, event.mouseMove.x, event.mouseMove.y) && readPoint(words, out.pointer.x, out.pointer.y);
    default:
        return true;
    }
}

// Only sets a bit, never clears one; a button not down leaves whatever bit the pad already had.
void setButton(PadState& pad, PadButton button, bool down)
{
    if (down)
        pad.buttons |= 1u << static_cast<unsigned int>(button);
}

// A format-2 pad line: `joystick connected buttons` and eight axes from -100 to 100.
bool readOldPad(Words& words, PadState& pad)
{
    int connected = 0;
    std::uint32_t numbered = 0;
    // The old button number is hex and any 32-bit value passes; only the low bits that
    // oldButtonRoles names are used.
    if (!words.integer(pad.joystick, 0u, JoystickBackend::slotCount - 1) || !words.integer(connected, 0, 1) ||
        !words.integer(numbered, std::uint32_t{0}, ~std::uint32_t{0}, 16))
        return false;
    pad.connected = connected == 1;
    float axes[OldAxisCount] = {};
    for (float& axis : axes)
        if (!words.real(axis, -oldAxisLimit, oldAxisLimit))
            return false;
    // Bit n of the old number becomes the role in row n: with bit 7 set, Start is held.
    for (unsigned int n = 0; n < std::size(oldButtonRoles); ++n)
        setButton(pad, oldButtonRoles[n], ((numbered >> n) & 1u) != 0);
    // The old point-of-view axes become d-pad buttons 20 or more either way: a vertical 35 holds
    // DPadUp, -35 holds DPadDown, and 10 holds neither.
    setButton(pad, PadButton::DPadRight, axes[OldPovX] >= oldDPadPush);
    setButton(pad, PadButton::DPadLeft, axes[OldPovX] <= -oldDPadPush);
    setButton(pad, PadButton::DPadUp, axes[OldPovY] >= oldDPadPush);
    setButton(pad, PadButton::DPadDown, axes[OldPovY] <= -oldDPadPush);
    const auto at = [](PadAxis axis) { return static_cast<std::size_t>(axis); };
    // Stick axes are scaled into -1 to 1: an old -50 becomes -0.5.
    pad.axes[at(PadAxis::LeftX)] = axes[OldX] / oldAxisLimit;
    pad.axes[at(PadAxis::LeftY)] = axes[OldY] / oldAxisLimit;
    pad.axes[at(PadAxis::RightX)] = axes[OldU] / oldAxisLimit;
    pad.axes[at(PadAxis::RightY)] = axes[OldV] / oldAxisLimit;
    // Triggers keep only their positive half: an old -40 reads as 0, and 60 as 0.6.
    pad.axes[at(PadAxis::LeftTrigger)] = std::max(0.f, axes[OldZ] / oldAxisLimit);
    pad.axes[at(PadAxis::RightTrigger)] = std::max(0.f, axes[OldR] / oldAxisLimit);
    return true;
}

// Format 3 and later. The buttons are hex, limited to the bits of the known buttons, then one axis
// follows for each entry of pad.axes, each from -1 to 1.
bool readPad(Words& words, PadState& pad)
{
    int connected = 0;
    // n buttons give a mask of n one-bits: with four buttons it would be 0xf.
    const std::uint32_t allButtons = (1u << padButtonCount) - 1u;
    if (!words.integer(pad.joystick, 0u, JoystickBackend::slotCount - 1) || !words.integer(connected, 0, 1) ||
        !words.integer(pad.buttons, std::uint32_t{0}, allButtons, 16))
        return false;
    pad.connected = connected == 1;
    for (float& axis : pad.axes)
        if (!words.real(axis, -axisLimit, axisLimit))
            return false;
    return true;
}

Recording::ReadResult failure(std::size_t lineNumber, const std::string& what)
{
    Recording::ReadResult result;
    result.error = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + what : what;
    return result;
}

// Where the reader's lines come from: a stream (tests, the fuzzer) or a file.
class LineSource {
public:
    // line: a line was read. end: nothing is left. tooLong and tooLarge: a size limit was crossed.
    // failed: the source could not be read.
    enum class Got { line, end, tooLong, tooLarge, failed };
    virtual ~LineSource() = default;
    // The next line without its '\n'; `ended` tells whether a '\n' closed it.
    virtual Got next(std::string& line, bool& ended) = 0;
    // Why the source failed, for Got::failed.
    virtual std::string problem() const { return ""; }
    // How many bytes it holds, when that is known before reading.
    virtual std::uintmax_t size() const { return 0; }
};

class StreamLines : public LineSource {
public:
    explicit StreamLines(std::istream& input) : in(input) {}

    // Reads one character at a time, so a line is never held past its limit.
    Got next(std::string& line, bool& ended) override
    {
        line.clear();
        ended = false;
        char c = 0;
        bool any = false;
        while (in.get(c)) {
            any = true;
            if (c == '\n') {
                ended = true;
                break;
            }
            // The check comes before the append: a line of exactly longestLineBytes passes, and
            // one byte more is tooLong.
            if (line.size() >= longestLineBytes)
                return Got::tooLong;
            line += c;
        }
        // Each call adds the line plus one for its newline, even a last read that finds nothing,
        // and the running total is held against the largest recording.
        bytes += line.size() + 1;
        if (bytes > Recording::largestFileBytes)
            return Got::tooLarge;
        // A call that read no character at all means the end. A last line without '\n' still comes
        // back as a line, with ended false.
        return any ? Got::line : Got::end;
    }

private:
    std::istream& in;
    std::uintmax_t bytes = 0;
};

class FileLines : public LineSource {
public:
    explicit FileLines(const std::string& path) : lines(path, Recording::largestFileBytes, longestLineBytes) {}

    // Hands the work to KeptFile's line reader, built with the same byte limits. readFile checks
    // that reader's state before any line is asked for.
    Got next(std::string& line, bool& ended) override
    {
        if (lines.next(line)) {
            ended = lines.lineEnded();
            return Got::line;
        }
        ended = false;
        // An empty problem after the last line means the file simply ended. Otherwise the reader
        // says whether a line was too long or the read failed.
        if (lines.problem().empty())
            return Got::end;
        return lines.lineTooLong() ? Got::tooLong : Got::failed;
    }
    std::string problem() const override { return lines.problem(); }
    std::uintmax_t size() const override { return lines.size(); }

    KeptFile::LineReader lines;
};

// Reads a recording a line at a time: what the file asks for is held only as checked input
// lines, never as a copy of the whole file. Each step answers whether to go on; one that fails
// leaves its error in the result.
class RecordingReader {
public:
    // gameLineSeen holds one flag per rule, so each game line may appear once. Reserving from the
    // source's size up front lets the input text grow in place; a stream source reports 0.
    RecordingReader(LineSource& source, const std::vector<Recording::GameLineRule>& rules)
        : in(source), gameRules(rules), gameLineSeen(rules.size(), false)
    {
        recording().reserveInput(in.size());
    }

    // Reads the format line, then line by line until the end line or the first failure. Every line
    // other than end is folded into the running checksum before it is judged, so the end line's
    // stored sum covers every line above it, the format line included.
    Recording::ReadResult read()
    {
        if (!formatLine())
            return std::move(result);
        while (nextLine()) {
            Words words(text);
            std::string_view tag;
            if (!words.word(tag)) {
                fail(lineNumber, "empty line");
                break;
            }
            if (tag == "end") {
                endLine(words);
                break;
            }
            sum = Recording::checksum("\n", Recording::checksum(text, sum));
            // While inputCount() is 0, a line may still be a header line; after that every line
            // goes to inputLine.
            const Step step = recording().inputCount() == 0 ? headerLine(tag, words) : Step::notHeader;
            if (step == Step::failed || (step == Step::notHeader && !inputLine(tag, words)))
                break;
        }
        return std::move(result);
    }

private:
    enum class Step { read, failed, notHeader };

    Recording& recording() { return result.recording; }

    // Replaces the whole result with the error, so ok stays false and whatever was read is
    // dropped. It returns false so callers can return it directly.
    bool fail(std::size_t number, const std::string& what)
    {
        result = failure(number, what);
        return false;
    }

    // The first line decides whether this is a recording at all, before anything big is read.
    bool formatLine()
    {
        std::string first;
        bool ended = false;
        const LineSource::Got got = in.next(first, ended);
        if (got == LineSource::Got::failed)
            return fail(0, "cannot read the recording (" + in.problem() + ")");
        const std::string expectedStart = std::string(Recording::magic) + " ";
        // rfind from position 0 is a prefix test: the line must begin with the magic word and one
        // space.
        if (got != LineSource::Got::line || first.rfind(expectedStart, 0) != 0)
            return fail(0, "not a QUILLMERE recording (its first line is not \"" + std::string(Recording::magic) +
                               " N\")");
        Words formatWords(std::string_view(first).substr(expectedStart.size()));
        // Only a single number from 1 to 2^30 may follow; "3 x" fails because a word remains.
        if (!formatWords.integer(format, 1, 1 << 30) || !formatWords.done())
            return fail(1, "the recording format is not a number");
        // Formats older than oldestFormat and newer than formatVersion each get their own message,
        // before any checksum is taken.
        if (format < Recording::oldestFormat)
            return fail(1, "this recording comes from an earlier version of the game (recording format " +
                               std::to_string(format) +
                               "), which timed its frames differently; this version plays "
                               "format " +
                               std::to_string(Recording::oldestFormat) + " and later only");
        if (format > Recording::formatVersion)
            return fail(1, "recording format " + std::to_string(format) + ", this game reads format " +
                               std::to_string(Recording::formatVersion));
        // A first line with no '\n' means the file holds nothing but that line.
        if (!ended)
            return fail(1, "the recording ends inside its first line");
        // The checksum starts over the format line with its newline, and lineNumber 1 is the line
        // just read.
        sum = Recording::checksum(first + "\n");
        lineNumber = 1;
        return true;
    }

    // The next whole line into `text`; false (with the reason) when there is none or it is too long.
    bool nextLine()
    {
        // Counted before reading, so a failure names the line that failed.
        ++lineNumber;
        bool ended = false;
        switch (in.next(text, ended)) {
        case LineSource::Got::tooLong:
            return fail(lineNumber, "line too long");
        case LineSource::Got::tooLarge:
            return fail(0, "the file is far larger than any recording");
        case LineSource::Got::failed:
            return fail(0, "cannot read the recording (" + in.problem() + ")");
        case LineSource::Got::end:
            // Running out of lines before an end line is an error, never a short recording.
            return fail(lineNumber, "the recording is cut off: no end line");
        case LineSource::Got::line:
            break;
        }
        // Every line read here, the end line too, must be closed by '\n'; a last line without one
        // means the file was cut.
        if (!ended)
            return fail(lineNumber, "the recording is cut off in the middle of a line");
        return true;
    }

    // The header lines every recording must have, joined for a message: "game, seed or keys".
    std::string requiredLines(const char* conjunction) const
    {
        // With a required rule named keys, requiredLines("and") gives "game, seed and keys"; with
        // no required rule, "game and seed".
        std::vector<std::string> names{"game", "seed"};
        for (const auto& rule : gameRules)
            if (rule.required)
                names.push_back(rule.tag);
        std::string joined;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                joined += i + 1 == names.size() ? std::string(" ") + conjunction + " " : ", ";
            joined += names[i];
        }
        return joined;
    }

    // Only required rules are checked, so an optional game line may be missing.
    bool headerComplete() const
    {
        for (std::size_t i = 0; i < gameRules.size(); ++i)
            if (gameRules[i].required && !gameLineSeen[i])
                return false;
        return haveVersion && haveSeed;
    }

    // The engine's own header lines, then the game's.
    Step headerLine(std::string_view tag, Words& words)
    {
        if (tag == "game") {
            std::string_view version;
            // A second game line fails like a malformed one, and so does a version followed by
            // more words.
            if (haveVersion || !words.word(version) || !words.done()) {
                fail(lineNumber, "malformed game line");
                return Step::failed;
            }
            recording().gameVersion = std::string(version);
            haveVersion = true;
            return Step::read;
        }
        if (tag == "seed") {
            // The seed is a decimal number that fits in 64 bits, given once.
            if (haveSeed || !words.integer(recording().seed, std::uint64_t{0}, ~std::uint64_t{0}) || !words.done()) {
                fail(lineNumber, "malformed seed line");
                return Step::failed;
            }
            haveSeed = true;
            return Step::read;
        }
        for (std::size_t i = 0; i < gameRules.size(); ++i) {
            const Recording::GameLineRule& rule = gameRules[i];
            if (tag != rule.tag)
                continue;
            // The rule's check sees everything after the tag as one string, spaces included. A
            // rule with no check accepts any value.
            const std::string value(words.remainder());
            if (gameLineSeen[i] || (rule.valid && !rule.valid(value))) {
                fail(lineNumber, "malformed " + rule.tag + " line");
                return Step::failed;
            }
            gameLineSeen[i] = true;
            // Game lines are kept in the order they appear.
            recording().gameLines.push_back({rule.tag, value});
            return Step::read;
        }
        // An unknown tag is not an error yet: inputLine decides.
        return Step::notHeader;
    }

    // A tick line, or the input of the tick before it.
    bool inputLine(std::string_view tag, Words& words)
    {
        if (tag == "tick") {
            // A tick line is the first input line, so this is where the header must be complete.
            if (!headerComplete())
                return fail(lineNumber, "a tick before the header's " + requiredLines("and") + " lines");
            std::uint64_t tick = 0;
            // Ticks run from 0 to mostTicks - 1 and must strictly rise: 5 after 5 or after 7
            // fails.
            if (!words.integer(tick, std::uint64_t{0}, Recording::mostTicks - 1) || !words.done())
                return fail(lineNumber, "malformed tick line");
            if (haveTick && tick <= lastTick)
                return fail(lineNumber,
                            "tick " + std::to_string(tick) + " comes after tick " + std::to_string(lastTick));
            // addTick notes where this tick's lines will start in the stored text.
            recording().addTick(tick);
            haveTick = true;
            lastTick = tick;
            return true;
        }
        // Event and pad lines belong to a tick, so none may come before the first tick line.
        if (!haveTick)
            return fail(lineNumber, "unexpected \"" + printableText(tag.substr(0, 32)) + "\" before the first tick");
        // A format-2 pad line is converted now and stored in the current pad form, so later reads
        // parse one format only. The checksum has already covered the line as written.
        if (tag == "pad" && format < Recording::padRolesFormat) {
            // Kept as the line format 3 would have written, so that playing it reads one format.
            PadState pad;
            if (!readOldPad(words, pad) || !words.done())
                return fail(lineNumber, "malformed pad line");
            const std::string line = Recording::padLine(pad);
            // padLine ends in '\n', and addInputLine adds its own, so the last character is cut
            // first.
            recording().addInputLine(std::string_view(line).substr(0, line.size() - 1));
            return true;
        }
        // The line is parsed into a scratch tick only to check it; the text itself is what is
        // kept. Clearing keeps the scratch from growing line after line.
        checked.events.clear();
        checked.padChanges.clear();
        const std::string problem = Recording::inputLine(text, checked);
        if (!problem.empty())
            return fail(lineNumber, problem);
        recording().addInputLine(text);
        return true;
    }

    // The end line: the tick count and the checksum of everything above it, and nothing after.
    bool endLine(Words& words)
    {
        std::uint64_t tickCount = 0;
        std::uint64_t stored = 0;
        // The count is decimal and the checksum hex, as Recording::endLine writes them.
        if (!words.integer(tickCount, std::uint64_t{0}, Recording::mostTicks) ||
            !words.integer(stored, std::uint64_t{0}, ~std::uint64_t{0}, 16) || !words.done())
            return fail(lineNumber, "malformed end line");
        // The count must exceed the last tick with input: with input at tick 9, "end 9" fails and
        // "end 10" passes.
        if (haveTick && tickCount <= lastTick)
            return fail(lineNumber, "the end line counts " + std::to_string(tickCount) +
                                        " ticks, the recording has input for tick " + std::to_string(lastTick));
        // sum covers every line before this one; the end line itself is not part of it.
        if (stored != sum)
            return fail(lineNumber, "checksum mismatch: the recording was changed or damaged");
        bool ended = false;
        std::string after;
        // Anything after the end line, even one empty line, fails.
        if (in.next(after, ended) != LineSource::Got::end)
            return fail(lineNumber + 1, "text after the end line");
        // Checked here too, because a recording with no tick line never reached the tick line's
        // own check.
        if (!headerComplete())
            return fail(lineNumber, "the header lacks its " + requiredLines("or") + " line");
        recording().tickCount = tickCount;
        result.ok = true;
        return true;
    }

    LineSource& in;
    const std::vector<Recording::GameLineRule>& gameRules;
    std::vector<bool> gameLineSeen;
    Recording::ReadResult result;
    RecordedTick checked; // a line parsed only to check it
    // The running checksum of every line read so far, each with its '\n'.
    std::uint64_t sum = 0;
    std::size_t lineNumber = 0;
    int format = 0;
    bool haveVersion = false;
    bool haveSeed = false;
    bool haveTick = false;
    std::uint64_t lastTick = 0;
    std::string text;
};

} // namespace

bool PadState::operator==(const PadState& other) const
{
    // All four fields must match, with the axes compared exactly as floats.
    return joystick == other.joystick && connected == other.connected && buttons == other.buttons && axes == other.axes;
}

// Only kinds in the name table are recorded; any other kind has no line to be written as.
bool Recording::keeps(const sf::Event& event) { return nameOf(event.type) != nullptr; }

// The value of the first game line with this tag, or null when there is none. The pointer stays
// good only while gameLines is left unchanged.
const std::string* Recording::gameLine(const std::string& tag) const
{
    for (const GameLine& line : gameLines)
        if (line.tag == tag)
            return &line.value;
    return nullptr;
}

std::string Recording::headerText(const std::string& version, std::uint64_t seed, const std::vector<GameLine>& lines)
{
    // The same layout the reader expects: the format line with the current format, the game and
    // seed lines, then each game line as tag, space and value, in the given order.
    std::string text = std::string(magic) + " " + std::to_string(formatVersion) + "\ngame " + version + "\nseed " +
                       std::to_string(seed) + "\n";
    for (const GameLine& line : lines)
        text += line.tag + " " + line.value + "\n";
    return text;
}

std::string Recording::tickLine(std::uint64_t tick) { return "tick " + std::to_string(tick) + "\n"; }

// Writes fields in the order readEvent reads them back. It is meant for events that keeps()
// accepts, since nameOf has no name for any other kind.
std::string Recording::eventLine(const RecordedEvent& recorded)
{
    const sf::Event& event = recorded.event;
    std::ostringstream line;
    line << nameOf(event.type);
    const auto point = [&line](int x, int y) { line << ' ' << x << ' ' << y; };
    switch (event.type) {
    case sf::Event::Resized:
        line << ' ' << event.size.width << ' ' << event.size.height;
        point(recorded.pointer.x, recorded.pointer.y);
        break;
    case sf::Event::TextEntered:
        line << ' ' << event.text.unicode;
        break;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        // The four flags are packed into one number: control with shift writes 6.
        line << ' ' << static_cast<int>(event.key.code) << ' '
             << ((event.key.alt ? altBit : 0) | (event.key.control ? controlBit : 0) |
                 (event.key.shift ? shiftBit : 0) | (event.key.system ? systemBit : 0));
        break;
    case sf::Event::MouseWheelScrolled:
        // The delta goes through floatText, so it reads back as the same float.
        line << ' ' << static_cast<int>(event.mouseWheelScroll.wheel) << ' ' << floatText(event.mouseWheelScroll.delta);
        point(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        line << ' ' << static_cast<int>(event.mouseButton.button);
        point(event.mouseButton.x, event.mouseButton.y);
        break;
    case sf::Event::MouseMoved:
        point(event.mouseMove.x, event.mouseMove.y);
        // The pointer position kept with the event goes after the event's own point.
        point(recorded.pointer.x, recorded.pointer.y);
        break;
    default:
        break;
    }
    line << '\n';
    return line.str();
}

std::string Recording::padLine(const PadState& pad)
{
    std::ostringstream line;
    // Buttons go out in hex, matching readPad's base 16, so buttons 0 and 2 held write 5. The
    // stream goes back to decimal afterwards.
    line << "pad " << pad.joystick << ' ' << (pad.connected ? 1 : 0) << ' ' << std::hex << pad.buttons << std::dec;
    for (float axis : pad.axes)
        line << ' ' << floatText(axis);
    line << '\n';
    return line.str();
}

std::string Recording::endLine(std::uint64_t tickCount, std::uint64_t sum)
{
    return "end " + std::to_string(tickCount) + " " + hex64(sum) + "\n";
}

std::uint64_t Recording::checksum(std::string_view text, std::uint64_t hash)
{
    // Folds each byte in turn: xor it into the hash, then multiply by the prime, wrapping modulo
    // 2^64. Feeding text in pieces, each result passed on as the next hash, gives the same sum as
    // feeding it whole. The reader relies on this when it sums line by line.
    constexpr std::uint64_t prime = 1099511628211ull;
    for (char letter : text) {
        hash ^= static_cast<unsigned char>(letter);
        hash *= prime;
    }
    return hash;
}

// Reads from a stream.
Recording::ReadResult Recording::read(std::istream& in, const std::vector<GameLineRule>& gameRules)
{
    StreamLines lines(in);
    return RecordingReader(lines, gameRules).read();
}

Recording::ReadResult Recording::readFile(const std::string& path, const std::vector<GameLineRule>& gameRules)
{
    FileLines lines(path);
    // The file is opened and sized before any line is read. A file refused for its size gets its
    // own message; any other refusal reports the reader's own reason.
    switch (lines.lines.state()) {
    case KeptFile::Read::State::missing:
        return failure(0, "cannot open the recording (" + lines.problem() + ")");
    case KeptFile::Read::State::refused:
        if (lines.lines.size() > largestFileBytes || lines.problem().find("larger than") != std::string::npos)
            return failure(0, "the file is larger than any recording (" + KeptFile::sizeText(largestFileBytes) +
                                  "); it is not read");
        return failure(0, "cannot open the recording (" + lines.problem() + ")");
    case KeptFile::Read::State::read:
        break;
    }
    return RecordingReader(lines, gameRules).read();
}

// Rebuilds one tick from the stored text. Its lines run from its offset to the next tick's offset,
// or to the end of the text for the last tick, so with offsets 0 and 40, tick 0's lines are bytes
// 0 to 39. Every line was checked when it was read, so the parse results are not looked at here.
RecordedTick Recording::input(std::size_t index) const
{
    RecordedTick tick;
    tick.tick = ticks[index].tick;
    const std::size_t end = index + 1 < ticks.size() ? ticks[index + 1].offset : inputLines.size();
    std::string_view lines = std::string_view(inputLines).substr(ticks[index].offset, end - ticks[index].offset);
    while (!lines.empty()) {
        // Every stored line ends in '\n', put there by addInputLine, so a line end is found each
        // time.
        const std::size_t lineEnd = lines.find('\n');
        inputLine(lines.substr(0, lineEnd), tick);
        lines.remove_prefix(lineEnd + 1);
    }
    return tick;
}

void Recording::reserveInput(std::uintmax_t fileBytes)
{
    // Room for all the input at once, so that a long recording never holds two copies of it while
    // its text grows; pages never written to cost no memory.
    inputLines.reserve(static_cast<std::size_t>(std::min(fileBytes, largestFileBytes)));
}

void Recording::addTick(std::uint64_t tick)
{
    // Records the tick with the current length of the input text, which is where its lines will
    // begin.
    ticks.push_back({static_cast<std::uint32_t>(tick), static_cast<std::uint32_t>(inputLines.size())});
}

void Recording::addInputLine(std::string_view line)
{
    // Each line gets its own '\n', which input() splits on.
    inputLines.append(line);
    inputLines += '\n';
}

// Parses one pad or event line into `tick`. It answers an empty string on success, or the reason
// the line failed. The reader uses it to check lines, and input() uses it to rebuild them.
std::string Recording::inputLine(std::string_view line, RecordedTick& tick)
{
    Words words(line);
    std::string_view tag;
    words.word(tag);
    if (tag == "pad") {
        PadState pad;
        if (!readPad(words, pad) || !words.done())
            return "malformed pad line";
        tick.padChanges.push_back(pad);
        return "";
    }
    const EventName* known = nullptr;
    // The tag must equal a name in the table exactly; known->type then chooses which fields to
    // read.
    for (const EventName& entry : eventNames)
        if (tag == entry.name)
            known = &entry;
    if (!known)
        return "unknown line \"" + printableText(tag.substr(0, 32)) + "\"";
    RecordedEvent event;
    if (!readEvent(known->type, words, event) || !words.done())
        return "malformed " + std::string(known->name) + " line";
    tick.events.push_back(event);
    return "";
}
