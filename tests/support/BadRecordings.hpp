/*
 * A table of malformed recording files, each with a name for tracing, its exact bytes, and a piece
 * of text the error report must contain. all() builds the valid parts from the Recording and
 * RecordedSettings helpers, a header for default GameSettings and a body of one tick, and sealed()
 * closes a body with a matching end line, so most cases break a single rule while the rest of the
 * file stays well formed. The table is rebuilt on each call, so every user gets its own copy.
 */
#pragma once

#include "app/RecordedSettings.hpp"
#include "replay/Recording.hpp"

#include <string>
#include <vector>

// Files that are not whole, intact recordings, each with a piece of the one line that must
// explain it. The reader and the game's --replay are both held to this table.
namespace badRecordings {

struct Case {
    const char* name;
    // Held as a std::string so cases can contain zero bytes.
    std::string bytes;
    const char* explanation;
};

// A recording body closed with a correct end line.
inline std::string sealed(const std::string& body, std::uint64_t ticks)
{
    // The checksum covers only the body, so any byte changed after sealing makes the end line
    // disagree.
    return body + Recording::endLine(ticks, Recording::checksum(body));
}

inline std::vector<Case> all()
{
    // The header is written for game version "1.0.0", seed 0 and default settings.
    const std::string header = Recording::headerText("1.0.0", 0, RecordedSettings::lines(GameSettings()));
    // One tick with one key event and no end line; on its own it is the "cut before the end line"
    // case.
    const std::string oneTick = header + "tick 0\nkey+ 3 0\n";
    std::string changedDigit = sealed(oneTick, 1);
    // Six characters, "key+ 3", become "key+ 4" after sealing, so the checksum is the only thing
    // wrong.
    changedDigit.replace(changedDigit.find("key+ 3"), 6, "key+ 4");
    std::string earlierFormat = "QUILLMERE-RECORDING 1\ngame 1.0.0\nseed 0\nkeys 22 0 18 3 57 39\nf 0.016666668\n";
    // The old header gets a current end line, so only its format marks it as old.
    earlierFormat = sealed(earlierFormat, 1);
    // The PNG bytes are built with an explicit length of 16 so the zero bytes inside stay in the
    // string. A day of play at 60 ticks a second is 24 * 60 * 60 * 60 = 5,184,000 ticks, and the
    // case asks for one more; 1,892,160,000 is 365 days at that rate. The substr cases cut the
    // header just before a named line and put a bad line in its place.
    return {
        {"an empty file", "", "not a QUILLMERE recording"},
        {"a PNG picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a QUILLMERE recording"},
        {"a Tiled map", "{ \"height\": 40, \"infinite\": false }\n", "not a QUILLMERE recording"},
        {"nothing but zero bytes", std::string(4096, '\0'), "not a QUILLMERE recording"},
        {"a format from an earlier game, frame times and all", earlierFormat, "from an earlier version of the game"},
        {"a format from a newer game", "QUILLMERE-RECORDING 4\ngame 9.0.0\n", "format 4"},
        {"a format that is no number", "QUILLMERE-RECORDING one\n", "not a number"},
        {"cut inside the first line", "QUILLMERE-RECORDING 3", "first line"},
        {"cut before the end line", oneTick, "no end line"},
        {"cut inside a line", header + "tick 1", "middle of a line"},
        {"one key changed after sealing", changedDigit, "checksum"},
        {"an end line that ends before the last input", sealed(header + "tick 5\nkey+ 3 0\n", 5), "counts 5 ticks"},
        {"an end line past a day of play", sealed(header, 24ull * 60 * 60 * 60 + 1), "malformed end line"},
        {"text after the end line", sealed(oneTick, 1) + "tick 1\n", "after the end line"},
        {"a line of an unknown kind", sealed(header + "tick 0\njump 3\n", 1), "unknown line"},
        {"a difficulty the game does not have",
         sealed(header.substr(0, header.find("difficulty")) + "difficulty nightmare\n", 0), "malformed difficulty"},
        {"an empty line", sealed(header + "tick 0\n\n", 1), "empty line"},
        {"a key beyond the keyboard", sealed(header + "tick 0\nkey+ 500 0\n", 1), "malformed key+"},
        {"a mouse button beyond the mouse", sealed(header + "tick 0\nbutton+ 9 1 1\n", 1), "malformed button+"},
        {"a move without its pointer", sealed(header + "tick 0\nmove 1 2 3\n", 1), "malformed move"},
        {"a negative tick", sealed(header + "tick -1\n", 1), "malformed tick"},
        {"a tick that is no number", sealed(header + "tick nan\n", 1), "malformed tick"},
        {"a tick a year into the run", sealed(header + "tick 1892160000\n", 1892160001), "malformed tick"},
        {"ticks out of order", sealed(header + "tick 4\nkey+ 3 0\ntick 2\nkey- 3 0\n", 5), "comes after tick 4"},
        {"a pad with five axes", sealed(header + "tick 0\npad 0 1 ff 0 0 0 0 0\n", 1), "malformed pad"},
        {"a pad axis past full scale", sealed(header + "tick 0\npad 0 1 0 0 0 0 0 0 1.5\n", 1), "malformed pad"},
        {"a pad button no pad has", sealed(header + "tick 0\npad 0 1 8000 0 0 0 0 0 0\n", 1), "malformed pad"},
        {"a format-2 pad with six axes",
         sealed(std::string(
                    "QUILLMERE-RECORDING 2\ngame 1.0.0\nseed 0\nkeys 22 0 18 3 57 39\ntick 0\npad 0 1 1 0 0 0 0 0 0\n"),
                1),
         "malformed pad"},
        {"a pad button role that does not exist",
         sealed(header.substr(0, header.find("buttons")) + "buttons south west start jump 20\n", 0),
         "malformed buttons"},
        {"a pad beyond the eighth", sealed(header + "tick 0\npad 8 1 0 0 0 0 0 0 0\n", 1), "malformed pad"},
        {"an event before the first tick", sealed(header + "key+ 3 0\ntick 0\n", 1), "before the first tick"},
        {"no seed line", sealed("QUILLMERE-RECORDING 2\ngame 1.0.0\nkeys 22 0 18 3 57 39\ntick 0\n", 1),
         "game, seed and keys"},
        {"no keys line", sealed("QUILLMERE-RECORDING 2\ngame 1.0.0\nseed 0\ntick 0\n", 1), "game, seed and keys"},
        {"a keys line short of the sword", sealed(header + "keys 22 0 18 3 57\ntick 0\n", 1), "malformed keys"},
        {"two game lines", sealed(header + "game 2.0.0\ntick 0\n", 1), "malformed game line"},
        {"a line far too long", sealed(header + "tick 0" + std::string(1000, '1') + "\n", 1), "too long"},
        {"trailing words on a key line", sealed(header + "tick 0\nkey+ 3 0 7\n", 1), "malformed key+"},
    };
}

} // namespace badRecordings
