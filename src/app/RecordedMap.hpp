#pragma once

#include "replay/Recording.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

// What a recording keeps of the map its run was played on, so that a replay on another map, or on
// the same map changed since, is refused rather than played to a different end:
//   map 0123456789abcdef game.tmj     FNV-1a 64 of the map file's bytes, and its file name
// Recordings made before the line existed play on any map.
namespace RecordedMap {

// A map file as a recording names it.
struct Identity {
    std::string name;       // the file name, without its folder, as printable text
    std::uint64_t hash = 0; // of the file's bytes
    std::string problem;    // why the file could not be read, when it could not
};

Identity of(const std::filesystem::path& mapFile);

Recording::GameLine line(const Identity& map);
// The map line is optional (older recordings lack it); when there, it is a hash and a name.
Recording::GameLineRule rule();

// "" when the recording may play on `map` (its line names the same bytes, under any name, or it
// has none); else the one line that says on which map it was made, and which map this is.
std::string mismatch(const Recording& recording, const Identity& map);

// Where a run of the campaign started: "level crypt_door.tmj" (a level, by its map's name) or
// "level title". A replay starts there, with the campaign; a recording without the line (a map
// played alone, or a recording older than the campaign) replays without it.
constexpr const char* fromTheTitle = "title";
Recording::GameLine levelLine(const std::string& level);
Recording::GameLineRule levelRule();
// The level the recording names, or "".
std::string levelOf(const Recording& recording);

} // namespace RecordedMap
