/*
 * Builds and checks a recording's map and level lines. of() reads a map file and hashes its bytes,
 * and line() writes that hash as 16 lowercase hex digits, a space and the name. rule() accepts
 * only that shape, and mismatch() compares a recording's line with a map read now. The level line
 * must be one word with no spaces or tabs.
 */
#include "app/RecordedMap.hpp"

#include "core/KeptFile.hpp"
#include "core/PrintableText.hpp"
#include "map/MapLimits.hpp"

#include <cctype>

namespace {

const char* const mapTag = "map";
const char* const levelTag = "level";
constexpr std::size_t hashDigits = 16;

std::string hex64(std::uint64_t value)
{
    std::string text(hashDigits, '0');
    // Digits are filled from the last position backwards, one nibble at a time: 0xab becomes
    // "00000000000000ab".
    for (std::size_t i = hashDigits; i-- > 0; value >>= 4)
        text[i] = "0123456789abcdef"[value & 0xf];
    return text;
}

bool isHashThenName(const std::string& value)
{
    // At least one character of name must follow the space; uppercase hex is refused, so only the
    // form hex64 writes passes.
    if (value.size() < hashDigits + 2 || value[hashDigits] != ' ')
        return false;
    for (std::size_t i = 0; i < hashDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(value[i])) || std::isupper(static_cast<unsigned char>(value[i])))
            return false;
    return true;
}

std::string described(const std::string& name, const std::string& hash) { return name + " (map " + hash + ")"; }

} // namespace

namespace RecordedMap {

Identity of(const std::filesystem::path& mapFile)
{
    Identity map;
    map.name = printableText(mapFile.filename().string());
    // The map reader's own limit: a map it would refuse is not hashed either.
    const KeptFile::Read read = KeptFile::read(mapFile, tiled::limits::maxFileBytes);
    if (!read.ok()) {
        map.problem = read.state == KeptFile::Read::State::missing ? "it does not exist" : read.problem;
        return map;
    }
    map.hash = Recording::checksum(read.text);
    return map;
}

Recording::GameLine line(const Identity& map) { return {mapTag, hex64(map.hash) + " " + map.name}; }

Recording::GameLineRule rule() { return {mapTag, false, isHashThenName}; }

std::string mismatch(const Recording& recording, const Identity& map)
{
    const std::string* recorded = recording.gameLine(mapTag);
    if (!recorded)
        return "";
    // These cuts rely on rule() having held the line to hash, space and name when the recording
    // was read.
    const std::string recordedHash = recorded->substr(0, hashDigits);
    const std::string recordedName = recorded->substr(hashDigits + 1);
    if (!map.problem.empty())
        return "recorded on " + described(recordedName, recordedHash) + ", and this map cannot be read (" +
               map.problem + ")";
    // The same bytes under another name play the same.
    if (recordedHash == hex64(map.hash))
        return "";
    // The same name with another hash means the file was edited since, so the message calls it "a
    // changed" map.
    const std::string how = recordedName == map.name ? "a changed " : "";
    return "recorded on " + described(recordedName, recordedHash) + ", not on " + how +
           described(map.name, hex64(map.hash));
}

Recording::GameLine levelLine(const std::string& level) { return {levelTag, level}; }

Recording::GameLineRule levelRule()
{
    return {levelTag, false,
            [](const std::string& value) { return !value.empty() && value.find_first_of(" \t") == std::string::npos; }};
}

std::string levelOf(const Recording& recording)
{
    const std::string* level = recording.gameLine(levelTag);
    return level ? *level : std::string();
}

} // namespace RecordedMap
