#pragma once

#include "core/Recording.hpp"

#include <string>
#include <vector>

// Files that are not whole, intact recordings, each with a piece of the one line that must
// explain it. The reader and the game's --replay are both held to this table.
namespace badRecordings {

struct Case {
    const char* name;
    std::string bytes;
    const char* explanation;
};

// A recording body closed with a correct end line.
inline std::string sealed(const std::string& body, std::uint64_t frames)
{
    return body + Recording::endLine(frames, Recording::checksum(body));
}

inline std::vector<Case> all()
{
    const std::string header = Recording::headerText("1.0.0", 0, KeyBindings{});
    const std::string oneFrame = header + "f 0.016666668\nkey+ 3 0\n";
    std::string changedDigit = sealed(oneFrame, 1);
    changedDigit.replace(changedDigit.find("key+ 3"), 6, "key+ 4");
    return {
        {"an empty file", "", "not a QUILLMERE recording"},
        {"a PNG picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a QUILLMERE recording"},
        {"a Tiled map", "{ \"height\": 40, \"infinite\": false }\n", "not a QUILLMERE recording"},
        {"nothing but zero bytes", std::string(4096, '\0'), "not a QUILLMERE recording"},
        {"a format from a newer game", "QUILLMERE-RECORDING 2\ngame 9.0.0\n", "format 2"},
        {"a format that is no number", "QUILLMERE-RECORDING one\n", "not a number"},
        {"cut inside the first line", "QUILLMERE-RECORDING 1", "first line"},
        {"cut before the end line", oneFrame, "no end line"},
        {"cut inside a line", header + "f 0.0166", "middle of a line"},
        {"one key changed after sealing", changedDigit, "checksum"},
        {"an end line that counts other frames",
         header + "f 0.1\n" + Recording::endLine(2, Recording::checksum(header + "f 0.1\n")), "counts 2 frames"},
        {"text after the end line", sealed(oneFrame, 1) + "f 0.1\n", "after the end line"},
        {"a line of an unknown kind", sealed(header + "f 0.1\njump 3\n", 1), "unknown line"},
        {"an empty line", sealed(header + "f 0.1\n\n", 1), "empty line"},
        {"a key beyond the keyboard", sealed(header + "f 0.1\nkey+ 500 0\n", 1), "malformed key+"},
        {"a mouse button beyond the mouse", sealed(header + "f 0.1\nbutton+ 9 1 1\n", 1), "malformed button+"},
        {"a move without its pointer", sealed(header + "f 0.1\nmove 1 2 3\n", 1), "malformed move"},
        {"a negative frame time", sealed(header + "f -0.5\n", 1), "malformed frame time"},
        {"a frame time that is no number", sealed(header + "f nan\n", 1), "malformed frame time"},
        {"a frame time of a day", sealed(header + "f 86400\n", 1), "malformed frame time"},
        {"a pad with seven axes", sealed(header + "f 0.1\npad 0 1 ff 0 0 0 0 0 0 0\n", 1), "malformed pad"},
        {"a pad axis past full scale", sealed(header + "f 0.1\npad 0 1 0 0 0 0 0 0 0 0 250\n", 1), "malformed pad"},
        {"a pad beyond the eighth", sealed(header + "f 0.1\npad 8 1 0 0 0 0 0 0 0 0 0\n", 1), "malformed pad"},
        {"an event before the first frame", sealed(header + "key+ 3 0\nf 0.1\n", 1), "before the first frame"},
        {"no seed line", sealed("QUILLMERE-RECORDING 1\ngame 1.0.0\nkeys 22 0 18 3 57 39\nf 0.1\n", 1),
         "game, seed and keys"},
        {"no keys line", sealed("QUILLMERE-RECORDING 1\ngame 1.0.0\nseed 0\nf 0.1\n", 1), "game, seed and keys"},
        {"a keys line short of the sword", sealed(header + "keys 22 0 18 3 57\nf 0.1\n", 1), "malformed keys"},
        {"two game lines", sealed(header + "game 2.0.0\nf 0.1\n", 1), "malformed game line"},
        {"a line far too long", sealed(header + "f 0." + std::string(1000, '1') + "\n", 1), "too long"},
        {"trailing words on a key line", sealed(header + "f 0.1\nkey+ 3 0 7\n", 1), "malformed key+"},
    };
}

} // namespace badRecordings
