#include "replay/Recording.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

// The words of the difficulty line.
const std::pair<Difficulty, const char*> difficultyWords[] = {
    {Difficulty::Easy, "easy"}, {Difficulty::Normal, "normal"}, {Difficulty::Hard, "hard"}};

const char* difficultyWord(Difficulty difficulty)
{
    for (const auto& entry : difficultyWords)
        if (entry.first == difficulty)
            return entry.second;
    return "normal";
}

bool readDifficulty(std::string_view word, Difficulty& difficulty)
{
    for (const auto& entry : difficultyWords)
        if (word == entry.second) {
            difficulty = entry.first;
            return true;
        }
    return false;
}

// Gamepad axes run from -100 to 100.
constexpr float axisLimit = 100.f;
// A recording grows by a few dozen bytes per tick with input: an hour of play is a few megabytes.
// Anything past this is not one of ours, whatever its first line says; what is read of it stays
// within a small multiple of this.
constexpr std::size_t largestRecordingBytes = std::size_t{64} << 20;
constexpr std::size_t longestLineBytes = 256;

// Modifier bits on key lines.
constexpr unsigned int altBit = 1;
constexpr unsigned int controlBit = 2;
constexpr unsigned int shiftBit = 4;
constexpr unsigned int systemBit = 8;

std::string floatText(float value)
{
    // The shortest text that reads back as exactly the same float.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string hex64(std::uint64_t value)
{
    char buffer[17];
    for (int i = 15; i >= 0; --i) {
        buffer[i] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    }
    return std::string(buffer, 16);
}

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

    bool word(std::string_view& out)
    {
        if (rest.empty())
            return false;
        const std::size_t space = rest.find(' ');
        out = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        return !out.empty();
    }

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

private:
    std::string_view rest;
};

constexpr int coordinateLimit = 1 << 24;

bool readPoint(Words& words, int& x, int& y)
{
    return words.integer(x, -coordinateLimit, coordinateLimit) && words.integer(y, -coordinateLimit, coordinateLimit);
}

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
    switch (type) {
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
        return words.integer(event.text.unicode, 0u, 0x10FFFFu);
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased: {
        unsigned int modifiers = 0;
        if (!readKey(words, event.key.code) ||
            !words.integer(modifiers, 0u, altBit | controlBit | shiftBit | systemBit))
            return false;
        event.key.alt = (modifiers & altBit) != 0;
        event.key.control = (modifiers & controlBit) != 0;
        event.key.shift = (modifiers & shiftBit) != 0;
        event.key.system = (modifiers & systemBit) != 0;
        return true;
    }
    case sf::Event::MouseWheelScrolled: {
        int wheel = 0;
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
        return readPoint(words, event.mouseMove.x, event.mouseMove.y) && readPoint(words, out.pointer.x, out.pointer.y);
    default:
        return true;
    }
}

bool readPad(Words& words, PadState& pad)
{
    int connected = 0;
    if (!words.integer(pad.joystick, 0u, static_cast<unsigned int>(sf::Joystick::Count) - 1) ||
        !words.integer(connected, 0, 1) || !words.integer(pad.buttons, std::uint32_t{0}, ~std::uint32_t{0}, 16))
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

} // namespace

bool PadState::operator==(const PadState& other) const
{
    return joystick == other.joystick && connected == other.connected && buttons == other.buttons && axes == other.axes;
}

bool Recording::keeps(const sf::Event& event) { return nameOf(event.type) != nullptr; }

std::string Recording::headerText(const std::string& version, std::uint64_t seed, const KeyBindings& keys,
                                  Difficulty difficulty)
{
    std::string text = std::string(magic) + " " + std::to_string(formatVersion) + "\ngame " + version + "\nseed " +
                       std::to_string(seed) + "\nkeys";
    for (sf::Keyboard::Key key : {keys.up, keys.left, keys.down, keys.right, keys.dash, keys.sword})
        text += " " + std::to_string(static_cast<int>(key));
    return text + "\ndifficulty " + difficultyWord(difficulty) + "\n";
}

std::string Recording::tickLine(std::uint64_t tick) { return "tick " + std::to_string(tick) + "\n"; }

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
        line << ' ' << static_cast<int>(event.key.code) << ' '
             << ((event.key.alt ? altBit : 0) | (event.key.control ? controlBit : 0) |
                 (event.key.shift ? shiftBit : 0) | (event.key.system ? systemBit : 0));
        break;
    case sf::Event::MouseWheelScrolled:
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

std::uint64_t Recording::checksum(const std::string& text, std::uint64_t hash)
{
    constexpr std::uint64_t prime = 1099511628211ull;
    for (char letter : text) {
        hash ^= static_cast<unsigned char>(letter);
        hash *= prime;
    }
    return hash;
}

Recording::ReadResult Recording::read(std::istream& in)
{
    // The first line decides whether this is a recording at all, before anything big is read.
    std::string first;
    char c = 0;
    while (first.size() <= longestLineBytes && in.get(c) && c != '\n')
        first += c;
    const std::string expectedStart = std::string(magic) + " ";
    if (first.rfind(expectedStart, 0) != 0)
        return failure(0, "not a QUILLMERE recording (its first line is not \"" + std::string(magic) + " N\")");
    Words formatWords(std::string_view(first).substr(expectedStart.size()));
    int format = 0;
    if (!formatWords.integer(format, 1, 1 << 30) || !formatWords.done())
        return failure(1, "the recording format is not a number");
    if (format < formatVersion)
        return failure(1, "this recording comes from an earlier version of the game (recording format " +
                              std::to_string(format) +
                              "), which timed its frames differently; this version plays "
                              "format " +
                              std::to_string(formatVersion) + " only");
    if (format != formatVersion)
        return failure(1, "recording format " + std::to_string(format) + ", this game reads format " +
                              std::to_string(formatVersion));
    if (c != '\n')
        return failure(1, "the recording ends inside its first line");

    ReadResult result;
    Recording& recording = result.recording;
    std::uint64_t sum = checksum(first + "\n");
    std::size_t bytesRead = first.size() + 1;
    bool haveVersion = false;
    bool haveSeed = false;
    bool haveKeys = false;
    bool haveDifficulty = false;
    std::size_t lineNumber = 1;
    std::string text;
    // Read a line at a time: what the file asks for is held only as parsed input, never as a
    // copy of the whole file.
    while (true) {
        ++lineNumber;
        text.clear();
        bool ended = false;
        while (in.get(c)) {
            if (c == '\n') {
                ended = true;
                break;
            }
            if (text.size() >= longestLineBytes)
                return failure(lineNumber, "line too long");
            text += c;
        }
        bytesRead += text.size() + 1;
        if (bytesRead > largestRecordingBytes)
            return failure(0, "the file is far larger than any recording");
        if (!ended) {
            if (!text.empty())
                return failure(lineNumber, "the recording is cut off in the middle of a line");
            return failure(lineNumber, "the recording is cut off: no end line");
        }
        const std::string_view line(text);
        Words words(line);
        std::string_view tag;
        if (!words.word(tag))
            return failure(lineNumber, "empty line");

        if (tag == "end") {
            std::uint64_t tickCount = 0;
            std::uint64_t stored = 0;
            if (!words.integer(tickCount, std::uint64_t{0}, mostTicks) ||
                !words.integer(stored, std::uint64_t{0}, ~std::uint64_t{0}, 16) || !words.done())
                return failure(lineNumber, "malformed end line");
            if (!recording.inputs.empty() && tickCount <= recording.inputs.back().tick)
                return failure(lineNumber, "the end line counts " + std::to_string(tickCount) +
                                               " ticks, the recording has input for tick " +
                                               std::to_string(recording.inputs.back().tick));
            if (stored != sum)
                return failure(lineNumber, "checksum mismatch: the recording was changed or damaged");
            if (in.peek() != std::char_traits<char>::eof())
                return failure(lineNumber + 1, "text after the end line");
            if (!haveVersion || !haveSeed || !haveKeys)
                return failure(lineNumber, "the header lacks its game, seed or keys line");
            recording.tickCount = tickCount;
            result.ok = true;
            return result;
        }
        sum = checksum(text + "\n", sum);

        if (recording.inputs.empty()) {
            if (tag == "game") {
                std::string_view version;
                if (haveVersion || !words.word(version) || !words.done())
                    return failure(lineNumber, "malformed game line");
                recording.gameVersion = std::string(version);
                haveVersion = true;
                continue;
            }
            if (tag == "keys") {
                KeyBindings& keys = recording.keys;
                if (haveKeys || !readKey(words, keys.up) || !readKey(words, keys.left) || !readKey(words, keys.down) ||
                    !readKey(words, keys.right) || !readKey(words, keys.dash) || !readKey(words, keys.sword) ||
                    !words.done())
                    return failure(lineNumber, "malformed keys line");
                haveKeys = true;
                continue;
            }
            if (tag == "difficulty") {
                std::string_view word;
                if (haveDifficulty || !words.word(word) || !words.done() || !readDifficulty(word, recording.difficulty))
                    return failure(lineNumber, "malformed difficulty line");
                haveDifficulty = true;
                continue;
            }
            if (tag == "seed") {
                if (haveSeed || !words.integer(recording.seed, std::uint64_t{0}, ~std::uint64_t{0}) || !words.done())
                    return failure(lineNumber, "malformed seed line");
                haveSeed = true;
                continue;
            }
        }

        if (tag == "tick") {
            if (!haveVersion || !haveSeed || !haveKeys)
                return failure(lineNumber, "a tick before the header's game, seed and keys lines");
            RecordedTick tick;
            if (!words.integer(tick.tick, std::uint64_t{0}, mostTicks - 1) || !words.done())
                return failure(lineNumber, "malformed tick line");
            if (!recording.inputs.empty() && tick.tick <= recording.inputs.back().tick)
                return failure(lineNumber, "tick " + std::to_string(tick.tick) + " comes after tick " +
                                               std::to_string(recording.inputs.back().tick));
            recording.inputs.push_back(std::move(tick));
        } else if (recording.inputs.empty()) {
            return failure(lineNumber, "unexpected \"" + std::string(tag) + "\" before the first tick");
        } else if (tag == "pad") {
            PadState pad;
            if (!readPad(words, pad) || !words.done())
                return failure(lineNumber, "malformed pad line");
            recording.inputs.back().padChanges.push_back(pad);
        } else {
            const EventName* known = nullptr;
            for (const EventName& entry : eventNames)
                if (tag == entry.name)
                    known = &entry;
            if (!known)
                return failure(lineNumber, "unknown line \"" + std::string(tag.substr(0, 32)) + "\"");
            RecordedEvent event;
            if (!readEvent(known->type, words, event) || !words.done())
                return failure(lineNumber, "malformed " + std::string(known->name) + " line");
            recording.inputs.back().events.push_back(event);
        }
    }
}

Recording::ReadResult Recording::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failure(0, "cannot open the recording");
    return read(in);
}
