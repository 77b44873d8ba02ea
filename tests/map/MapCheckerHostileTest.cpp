// Files people might download and share, made to hurt: each must get from the checker the right
// exit status, a short report, and no more than the memory budget. The files are generated here,
// in a temporary folder, rather than committed: several are megabytes, one is a 3 GB hole.

#include "map/MapLimits.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The promise: any file is answered with 0, 1 or 2 in at most this much memory and this many lines.
constexpr long memoryBudgetKiB = 512 * 1024;
constexpr std::size_t maxReportLines = 300;
// A watchdog, not a stopwatch: a checker stuck in a loop is killed after this much processor time.
constexpr rlim_t watchdogCpuSeconds = 60;
constexpr int exitClean = 0;
constexpr int exitProblems = 1;
constexpr int exitUnreadable = 2;

// The outcome of one checker process: its exit status, its peak resident memory as reported by
// wait4, and everything it wrote to standard output.
struct CheckerRun {
    int status = -1; // the exit status, or -1 when the checker did not exit by itself
    // Taken from ru_maxrss, which Linux reports in kilobytes; stays 0 when wait4 fails, and the
    // status check then fails instead.
    long peakKiB = 0;
    std::string output;
};

// Forks, and in the child sets the processor limit, sends standard output to outFile and runs the
// checker with the map as its only argument. The parent waits with wait4 for that child alone,
// which returns the exit status and the child's resource usage together. The report file is read
// back even when the checker failed, so a crash still shows whatever it printed.
CheckerRun runChecker(const fs::path& map, const fs::path& outFile)
{
    CheckerRun run;
    const pid_t child = fork();
    if (child == 0) {
        // Soft and hard limits are equal, so when processor time runs out the kernel sends
        // SIGXCPU, whose default action ends the process. The run then reports status -1 and fails
        // its case. Time spent sleeping or waiting is not counted.
        const rlimit cpu{watchdogCpuSeconds, watchdogCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        // O_TRUNC matters because every case writes the same report file: without it a short
        // report would keep the tail of the previous, longer one.
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        // The checker's path is passed both as the program and as argv[0]. execl returns only if
        // it could not start the program.
        execl(QUILLMERE_MAPCHECK_EXE, QUILLMERE_MAPCHECK_EXE, map.c_str(), static_cast<char*>(nullptr));
        // Exit statuses the checker must give: 0 when the map has no problems, 1 when it was read
        // and has problems, 2 when it cannot be read at all; every case below names the one it
        // expects.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // A checker killed by a signal, whether by the watchdog or a crash, did not exit by itself and
    // keeps status -1.
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKiB = usage.ru_maxrss;
    }
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// The generator: small builders of Tiled JSON and the hostile files made with them.
class HostileFiles {
public:
    // create_directories also makes missing parents and does not fail when the folder already
    // exists.
    explicit HostileFiles(fs::path folder) : root(std::move(folder)) { fs::create_directories(root); }

    // Binary mode writes the bytes exactly as given. The temporary stream is closed at the end of
    // the statement, so the file is complete before the checker opens it. Returning the path lets
    // a case return the map directly.
    fs::path write(const std::string& name, const std::string& text) const
    {
        std::ofstream(root / name, std::ios::binary) << text;
        return root / name;
    }

    // The value is inserted raw, so callers quote strings themselves, as in "\"Boundary\"", while
    // ints and bools go in bare.
    static std::string property(const std::string& name, const std::string& type, const std::string& value)
    {
        return R"({"name":")" + name + R"(","type":")" + type + R"(","value":)" + value + "}";
    }

    // Width and height are written as given, whatever data holds. The huge-layer case declares
    // 4096 x 4096 over an empty "[]", so the checker must judge by the declared size. Data is
    // inserted raw: either a JSON array or the string from compressedEmptyData, which also adds
    // the encoding keys.
    static std::string tileLayer(const std::string& name, long long width, long long height, int layerNr,
                                 const std::string& data)
    {
        return R"({"type":"tilelayer","name":")" + name + R"(","width":)" + std::to_string(width) + R"(,"height":)" +
               std::to_string(height) + R"(,"opacity":1,"visible":true,"x":0,"y":0,)" + R"("properties":[)" +
               property("LayerNr", "int", std::to_string(layerNr)) + "],\"data\":" + data + "}";
    }

    // Every id the same: the worst a layer of this size can ask of the checker.
    static std::string filledData(long long cells, int id)
    {
        // The reservation allows three characters per cell, enough for a two-digit id and its
        // comma, plus the brackets. For 16 cells of 0 the result "[0,0,…,0]" is 33 characters,
        // within the 50 reserved.
        std::string data = "[";
        data.reserve(static_cast<std::size_t>(cells) * 3 + 2);
        for (long long i = 0; i < cells; ++i)
            data += (i ? "," : "") + std::to_string(id);
        return data + "]";
    }

    // Empty cells written as Tiled writes a zlib-compressed layer: a million cells in a few KB.
    static std::string compressedEmptyData(long long cells)
    {
        // Four zero bytes per cell, which Tiled reads as an empty cell. 1024 x 1024 cells make 4
        // MiB of zeros before compression.
        const std::vector<unsigned char> raw(static_cast<std::size_t>(cells) * 4, 0);
        // compressBound gives the worst-case size. compress then sets packedSize to the real
        // length, and only those bytes are encoded below.
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::vector<unsigned char> packed(packedSize);
        compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
        // The standard base64 alphabet.
        static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string text;
        // Each group of three bytes becomes four characters. A last group of one or two bytes is
        // padded with zero bits, and each missing byte becomes '='. For example, with packedSize
        // 10 the groups start at 0, 3, 6 and 9, and the last holds one byte, so it ends with "==".
        for (uLongf i = 0; i < packedSize; i += 3) {
            const unsigned int bytes = packed[i] << 16 | (i + 1 < packedSize ? packed[i + 1] << 8 : 0) |
                                       (i + 2 < packedSize ? packed[i + 2] : 0);
            text += digits[bytes >> 18 & 63];
            text += digits[bytes >> 12 & 63];
            text += i + 1 < packedSize ? digits[bytes >> 6 & 63] : '=';
            text += i + 2 < packedSize ? digits[bytes & 63] : '=';
        }
        // Opens and closes the data string itself and appends the two keys, so in tileLayer's
        // "data": slot it reads "data":"…","encoding":"base64","compression":"zlib".
        return "\"" + text + R"(","encoding":"base64","compression":"zlib")";
    }

    // Numbers go through std::to_string. The string overload lets a caller write values to_string
    // cannot produce, such as "-1e300".
    static std::string boundary(long long x, long long y, long long width, long long height, int id = 1)
    {
        return boundary(std::to_string(x), std::to_string(y), std::to_string(width), std::to_string(height), id);
    }

    static std::string boundary(const std::string& x, const std::string& y, const std::string& width,
                                const std::string& height, int id)
    {
        // Always a trigger whose "ObjectGroup" is "Boundary"; only the id, the position and the
        // size vary.
        return R"({"id":)" + std::to_string(id) + R"(,"name":"Wall","type":"","x":)" + x + R"(,"y":)" + y +
               R"(,"width":)" + width + R"(,"height":)" + height + R"(,"rotation":0,"visible":true,"properties":[)" +
               property("ObjectGroup", "string", "\"Boundary\"") + "," + property("Name", "string", "\"W\"") + "," +
               property("isTrigger", "bool", "true") + "]}";
    }

    // Every object layer is named "Things" with "LayerNr" 3; the missing-template case expects
    // that name in its report.
    static std::string objectLayer(const std::string& objects)
    {
        return R"({"type":"objectgroup","name":"Things","opacity":1,"visible":true,"x":0,"y":0,"properties":[)" +
               property("LayerNr", "int", "3") + R"(],"objects":[)" + objects + "]}";
    }

    // The name is "t" followed by firstId, and the ids run from firstId to firstId + count - 1.
    // For example, tileset(50, …, 10) is "t50" with ids 50 to 59, exactly as the overlap case
    // expects.
    static std::string tileset(int firstId, const std::string& image, int count = 16)
    {
        return R"({"firstgid":)" + std::to_string(firstId) + R"(,"name":"t)" + std::to_string(firstId) +
               R"(","image":")" + image + R"(","imagewidth":256,"imageheight":64,"tilewidth":32,"tileheight":32,)" +
               R"("tilecount":)" + std::to_string(count) + R"(,"columns":8,"margin":0,"spacing":0})";
    }

    // Defaults to a 4 x 4 map, the size of wallsRow. tilesets is inserted raw, and the empty
    // default gives a map with no tileset.
    static std::string map(const std::string& layers, const std::string& tilesets = "", long long width = 4,
                           long long height = 4)
    {
        return R"({"type":"map","version":"1.8","width":)" + std::to_string(width) + R"(,"height":)" +
               std::to_string(height) + R"(,"tilewidth":32,"tileheight":32,"infinite":false,)" +
               R"("orientation":"orthogonal","tilesets":[)" + tilesets + R"(],"layers":[)" + layers + "]}";
    }

    // Calls part with each index from 0 to count - 1 and joins the results. XML cases pass an
    // empty separator.
    template <typename Part>
    static std::string repeated(std::size_t count, Part part, const std::string& separator = ",")
    {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            out += (i ? separator : "") + part(i);
        return out;
    }

    // Public so that cases can build paths for files they make without write, such as symlinks, or
    // never make at all.
    const fs::path root;
};

struct Hostile {
    const char* name;
    // Called with the shared generator; the returned path is what the checker is given, whether or
    // not a file exists there.
    std::function<fs::path(const HostileFiles&)> make; // writes the files, gives the map to check
    int status;
    // A substring that must occur somewhere in the checker's output.
    const char* expected; // part of the report
};

TEST(MapCheckerHostileFiles, EveryFileGetsAnAnswerWithinTheBudget)
{
    using H = HostileFiles;
    // A single path component of 300 bytes, longer than the 255 bytes Linux file systems allow in
    // one name.
    const std::string longName(300, 'n');
    // A 4 x 4 "Walls" layer of empty cells with "LayerNr" 2. It fits the default map size and is
    // the valid layer that many cases build around.
    const std::string wallsRow = H::tileLayer("Walls", 4, 4, 2, H::filledData(16, 0));
    const std::vector<Hostile> cases = {
        {"tileset image with a 300-byte name",
         [&](const H& f) { return f.write("long_image.tmj", H::map(wallsRow, H::tileset(1, longName + "/x.png"))); },
         exitProblems, "not found"},
        {"texture with a 300-byte name",
         [&](const H& f) {
             // In the C++ source, "\\\\" puts two backslashes into the JSON text, which the JSON
             // reader turns into one backslash in the texture name.
             const std::string spawner = R"({"id":1,"name":"S","x":0,"y":0,"width":32,"height":32,"properties":[)" +
                                         H::property("ObjectGroup", "string", "\"Spawner\"") + "," +
                                         H::property("EnemyTexture", "string", "\"" + longName + "\\\\x.png\"") + "]}";
             return f.write("long_texture.tmj", H::map(H::objectLayer(spawner)));
         },
         exitProblems, "characters)"},
        {"tileset image in a symlink loop",
         [&](const H& f) {
             // Each link points at the other, so resolving either one can never reach a file.
             fs::create_symlink(f.root / "loop_b", f.root / "loop_a");
             fs::create_symlink(f.root / "loop_a", f.root / "loop_b");
             return f.write("loop_image.tmj", H::map(wallsRow, H::tileset(1, "loop_a")));
         },
         exitProblems, "image \"loop_a\" not found"},
        {"the map in a symlink loop",
         [&](const H& f) {
             // Here the map path itself cannot be resolved, so the file is unreadable (status 2)
             // rather than a map with problems.
             fs::create_symlink(f.root / "map_loop_b.tmj", f.root / "map_loop_a.tmj");
             fs::create_symlink(f.root / "map_loop_a.tmj", f.root / "map_loop_b.tmj");
             return f.root / "map_loop_a.tmj";
         },
         exitUnreadable, "file not found"},
        {"a map path with a 300-byte name", [&](const H& f) { return f.root / longName / "map.tmj"; }, exitUnreadable,
         "file not found"},
        {"one 4096 x 4096 layer",
         [&](const H& f) { return f.write("huge_layer.tmj", H::map(H::tileLayer("Walls", 4096, 4096, 2, "[]"))); },
         exitUnreadable, "4096 x 4096 tiles are too many; the tile layers of a map may hold 4194304 cells"},
        {"5 compressed layers of 1024 x 1024",
         [&](const H& f) {
             // 5 layers of 1,048,576 cells make 5,242,880 cells, over the 4,194,304 limit, in a
             // file of a few kilobytes. The limit must therefore apply to the layers together.
             const std::string empty = H::compressedEmptyData(1024 * 1024);
             return f.write("many_layers.tmj", H::map(H::repeated(5, [&](std::size_t i) {
                                return H::tileLayer("L" + std::to_string(i), 1024, 1024, 0, empty);
                            })));
         },
         exitUnreadable, "tiles are too many"},
        {"a full wall layer of 1024 x 1024 without boundaries",
         [&](const H& f) {
             // 1 << 20 is 1,048,576 wall tiles with no boundary, which must come back as one
             // summary line, not a million.
             return f.write("full_walls.tmj", H::map(H::tileLayer("Walls", 1024, 1024, 2, H::filledData(1 << 20, 1)),
                                                     H::tileset(1, "none.png"), 1024, 1024));
         },
         exitProblems, "1048576 wall tiles have no boundary over them, the first at cell (0, 0)"},
        {"a row and a column of walls under 2000 boundaries over everything",
         [&](const H& f) {
             // Two layers of 524,288 cells each, 1,048,576 in all. Each of the 2000 boundaries is
             // 2147483647 wide and high at (0, 0), so every one covers both layers entirely.
             const std::string layers = H::tileLayer("Row", 524288, 1, 2, H::filledData(524288, 1)) + "," +
                                        H::tileLayer("Column", 1, 524288, 2, H::filledData(524288, 1)) + "," +
                                        H::objectLayer(H::repeated(2000, [](std::size_t i) {
                                            return H::boundary(0, 0, 2147483647, 2147483647, static_cast<int>(i));
                                        }));
             return f.write("row_column.tmj", H::map(layers, H::tileset(1, "none.png")));
         },
         exitProblems, "more boundaries over floor"},
        {"a 3 GB sparse tileset file",
         [&](const H& f) {
             // The file is created empty and then lengthened to 3ull << 30 bytes, 3 GiB. That
             // usually leaves a hole taking no disk space, while its size is real, so it must be
             // rejected by size before it is read.
             std::ofstream(f.root / "sparse.tsj").close();
             fs::resize_file(f.root / "sparse.tsj", 3ull << 30);
             return f.write("sparse.tmj", H::map(wallsRow, R"({"firstgid":1,"source":"sparse.tsj"})"));
         },
         exitUnreadable, "tileset file \"sparse.tsj\" is larger than 68 MiB"},
        {"a sparse map file a byte over the limit",
         [&](const H& f) {
             std::ofstream(f.root / "sparse.tmj").close();
             // One byte past tiled::limits::maxFileBytes, so the limit itself is tested at its
             // edge.
             fs::resize_file(f.root / "sparse.tmj", tiled::limits::maxFileBytes + 1);
             return f.root / "sparse.tmj";
         },
         exitUnreadable, "the map file is larger than 68 MiB"},
        // The other way round: the largest map within the cell limit, in Tiled's plainest format
        // and with ids of the most digits, is read (its tiles are in no tileset, so it has problems).
        {"four 1024 x 1024 CSV layers of ten-digit ids",
         [&](const H& f) {
             // Each cell takes 12 characters (", 1999999999"), hence the reservation. Four layers
             // of 1,048,576 cells is 4,194,304 cells, exactly the cell limit, so this map must be
             // read in full.
             std::string data = "[";
             data.reserve((1u << 20) * 12 + 2);
             for (long long i = 0; i < (1 << 20); ++i)
                 data += i ? ", 1999999999" : "1999999999";
             data += "]";
             return f.write("largest_csv.tmj", H::map(H::repeated(4,
                                                                  [&](std::size_t i) {
                                                                      return H::tileLayer("L" + std::to_string(i), 1024,
                                                                                          1024, 1, data);
                                                                  }),
                                                      "", 1024, 1024));
         },
         exitProblems, "tiles are in no tileset"},
        {"a tileset of 3 million empty tiles",
         [&](const H& f) {
             // Every "{}" is a JSON value of its own: 3 million of them in a file of about 9 MB.
             std::string tiles = R"({"type":"tileset","name":"t","tilecount":1,"tiles":[)";
             for (int i = 0; i < 3'000'000; ++i)
                 tiles += i ? ",{}" : "{}";
             f.write("empty_tiles.tsj", tiles + "]}");
             return f.write("empty_tiles.tmj", H::map(wallsRow, R"({"firstgid":1,"source":"empty_tiles.tsj"})"));
         },
         exitUnreadable, "too many JSON values: reading them would take more than 256 MiB"},
        {"8 MiB of nested arrays", [&](const H& f) { return f.write("nested.tmj", std::string(8'000'000, '[')); },
         exitUnreadable, "JSON values"},
        {"one 7 MiB tileset named 256 times",
         [&](const H& f) {
             // 7u << 20 bytes make the file 7 MiB. Named 256 times, it adds up to 1792 MiB, over
             // the 100 MiB total, so every reference counts toward the total even though it is the
             // same file. Each reference gets firstgid i + 1, so no two are alike.
             f.write("big.tsj", R"({"name":")" + std::string(7u << 20, 'x') + R"(","tilecount":1})");
             return f.write("same_tileset.tmj", H::map(wallsRow, H::repeated(256, [](std::size_t i) {
                                                           return R"({"firstgid":)" + std::to_string(i + 1) +
                                                                  R"(,"source":"big.tsj"})";
                                                       })));
         },
         exitUnreadable, "the map and the files it names hold more than 100 MiB together"},
        {"objects at the edges of the int range",
         [&](const H& f) {
             // Positions and sizes at the int limits, and a third object far beyond them, must
             // still give an ordinary report. The only problem expected is the missing player.
             return f.write(
                 "int_edges.tmj",
                 H::map(wallsRow + "," +
                            H::objectLayer(H::boundary(2147483647, 2147483647, 2147483647, 2147483647) + "," +
                                           H::boundary(-2147483648LL, -2147483648LL, 2147483647, -2147483648LL, 2) +
                                           "," + H::boundary("-1e300", "1e300", "1e300", "1e300", 3)),
                        H::tileset(1, "none.png")));
         },
         exitProblems, "no object with \"ObjectGroup\" \"Player\""},
        {"tilesets whose ids overlap",
         [&](const H& f) {
             // Ids 1 to 96 and 50 to 59: the second range lies wholly inside the first.
             return f.write("overlap.tmj",
                            H::map(wallsRow, H::tileset(1, "none.png", 96) + "," + H::tileset(50, "none.png", 10)));
         },
         exitProblems, "tileset \"t50\" (ids 50 to 59) overlaps tileset \"t1\" (ids 1 to 96)"},
        {"a number too large for a double",
         [&](const H& f) { return f.write("overflow.tmj", "{\"width\": 4,\n \"height\": 1e400}"); }, exitUnreadable,
         "a number too large to read at line 2, column 12: 1e400"},
        {"zlib data with bytes after its end",
         [&](const H& f) {
             return f.write("zlib_tail.tmj",
                            H::map(R"({"type":"tilelayer","name":"G","width":2,"height":2,"encoding":"base64",)"
                                   R"("compression":"zlib","data":"eJxjZGBgYAJiZgaGBhYgDQAC4ACLAAAA"})",
                                   "", 2, 2));
         },
         exitUnreadable, "data follows the end of the compressed stream"},
        {"more objects than a map may have",
         [&](const H& f) {
             // 10,001 objects, one over the limit of 10,000 named in the report.
             return f.write("objects.tmj", H::map(H::objectLayer(H::repeated(
                                               10'001, [](std::size_t) { return std::string(R"({"x":0,"y":0})"); }))));
         },
         exitUnreadable, "more than 10000 objects"},
        {"more properties than a map may have",
         [&](const H& f) {
             // 200 objects with 600 properties each is 120,000, over the 100,000 limit.
             return f.write("properties.tmj", H::map(H::objectLayer(H::repeated(200, [](std::size_t) {
                                return R"({"x":0,"y":0,"properties":[)" +
                                       H::repeated(600,
                                                   [](std::size_t i) {
                                                       return H::property("P" + std::to_string(i), "int", "1");
                                                   }) +
                                       "]}";
                            }))));
         },
         exitUnreadable, "more than 100000 custom properties"},
        {"2000 spawners",
         [&](const H& f) {
             return f.write("spawners.tmj", H::map(H::objectLayer(H::repeated(2000, [](std::size_t) {
                                return R"({"x":0,"y":0,"properties":[)" +
                                       H::property("ObjectGroup", "string", "\"Spawner\"") + "]}";
                            }))));
         },
         exitUnreadable, "the map has more than 64 spawners"},
        {"9 spawners on a 1024 x 1024 navigation grid",
         [&](const H& f) {
             // An empty compressed ground layer of 1024 x 1024 makes a navigation grid of
             // 1,048,576 cells. Nine spawners, far fewer than the 64 allowed, are still too many
             // on a grid this large.
             const std::string ground = H::tileLayer("Ground", 1024, 1024, 0, H::compressedEmptyData(1024 * 1024));
             return f.write("spawner_cells.tmj",
                            H::map(ground + "," +
                                       H::objectLayer(H::repeated(9,
                                                                  [](std::size_t) {
                                                                      return R"({"x":0,"y":0,"properties":[)" +
                                                                             H::property("ObjectGroup", "string",
                                                                                         "\"Spawner\"") +
                                                                             "]}";
                                                                  })),
                                   "", 1024, 1024));
         },
         exitUnreadable, "9 spawners on a navigation grid of 1048576 cells are too many"},
        {"groups 40 deep",
         [&](const H& f) {
             // Each pass wraps the layers built so far in one more group, so wallsRow ends up 40
             // groups deep.
             std::string layers = wallsRow;
             for (int i = 0; i < 40; ++i)
                 layers = R"({"type":"group","name":"g","layers":[)" + layers + "]}";
             return f.write("deep_groups.tmj", H::map(layers));
         },
         exitUnreadable, "group layers nest more than 32 deep"},
        {"a template that is missing",
         [&](const H& f) {
             // The object's id is 5, yet the expected line calls it object 1.
             return f.write("no_template.tmj", H::map(H::objectLayer(R"({"id":5,"template":"gone.tj","x":0,"y":0})")));
         },
         exitUnreadable, "layer \"Things\", object 1: template \"gone.tj\" not found"},
        {"a 1024 x 1024 layer of ids in no tileset",
         [&](const H& f) {
             return f.write("unknown_ids.tmj",
                            H::map(H::tileLayer("Ground", 1024, 1024, 0, H::filledData(1 << 20, 7)), "", 1024, 1024));
         },
         exitProblems, "layer \"Ground\": 1048576 tiles are in no tileset, the first (id 7) at cell (0, 0)"},
        {"1000 layers without LayerNr",
         [&](const H& f) {
             // The expected line implies that 10 layers are named one by one and the remaining 990
             // of the 1000 are summed up in one line.
             return f.write("no_layer_nr.tmj", H::map(H::repeated(1000, [](std::size_t) {
                                return std::string(R"({"type":"imagelayer","name":"I"})");
                            })));
         },
         exitProblems, "... and 990 more layers without \"LayerNr\""},
        {"an XML map with a billion laughs",
         [&](const H& f) {
             // Each entity l1 to l9 is ten references to the one before, so l9 would expand to
             // 10^9 copies of "ha". The expected answer is to refuse the document for declaring
             // entities at all.
             std::string entities = R"(<!ENTITY l0 "ha">)";
             for (int i = 1; i < 10; ++i)
                 entities += "<!ENTITY l" + std::to_string(i) + " \"" +
                             H::repeated(
                                 10, [&](std::size_t) { return "&l" + std::to_string(i - 1) + ";"; }, "") +
                             "\">";
             return f.write("laughs.tmx", "<?xml version=\"1.0\"?>\n<!DOCTYPE map [" + entities +
                                              "]>\n<map width=\"2\" height=\"2\" tilewidth=\"32\" "
                                              "tileheight=\"32\"><layer name=\"&l9;\"/></map>");
         },
         exitUnreadable, "declares entities of its own"},
        {"an XML map naming a file as an external entity",
         [&](const H& f) {
             // An external entity that names an endless device; it must be refused before anything
             // is read from it.
             return f.write("outside.tmx", "<!DOCTYPE map [<!ENTITY x SYSTEM \"/dev/zero\">]>\n<map width=\"2\" "
                                           "height=\"2\" tilewidth=\"32\" tileheight=\"32\">&x;</map>");
         },
         exitUnreadable, "declares entities of its own"},
        {"an XML map of 3 million empty elements",
         [&](const H& f) {
             return f.write("elements.tmx", R"(<map width="2" height="2" tilewidth="32" tileheight="32">)" +
                                                H::repeated(
                                                    3'000'000, [](std::size_t) { return std::string("<a/>"); }, "") +
                                                "</map>");
         },
         exitUnreadable, "too many XML elements and attributes"},
        {"an XML map nested a million deep",
         [&](const H& f) {
             // A million nested elements are accepted: the map is read, and the only problem is
             // that it has no player.
             return f.write("deep.tmx", R"(<map width="2" height="2" tilewidth="32" tileheight="32">)" +
                                            H::repeated(
                                                1'000'000, [](std::size_t) { return std::string("<a>"); }, "") +
                                            H::repeated(
                                                1'000'000, [](std::size_t) { return std::string("</a>"); }, "") +
                                            "</map>");
         },
         exitProblems, "no object with \"ObjectGroup\" \"Player\""},
        {"an XML object with 780,000 properties",
         [&](const H& f) {
             return f.write("properties.tmx",
                            R"(<map width="2" height="2" tilewidth="32" tileheight="32"><objectgroup name="O">)"
                            R"(<object id="1" x="0" y="0"><properties>)" +
                                H::repeated(
                                    780'000,
                                    [](std::size_t i) {
                                        return R"(<property name="p)" + std::to_string(i) +
                                               R"(" type="int" value="1"/>)";
                                    },
                                    "") +
                                "</properties></object></objectgroup></map>");
         },
         exitUnreadable, "layer \"O\", object 1: the map holds more than 100000 custom properties"},
        {"an XML layer of 1024 x 1024 tile elements",
         [&](const H& f) {
             return f.write("tile_elements.tmx",
                            R"(<map width="1024" height="1024" tilewidth="32" tileheight="32"><layer name="Ground" )"
                            R"(width="1024" height="1024"><data>)" +
                                H::repeated(
                                    1 << 20, [](std::size_t) { return std::string(R"(<tile gid="7"/>)"); }, "") +
                                "</data></layer></map>");
         },
         exitProblems, "layer \"Ground\": 1048576 tiles are in no tileset"},
    };

    // One folder per test process. It is emptied first in case an earlier run with the same
    // process id left files behind.
    const fs::path folder = fs::temp_directory_path() / ("quillmere_hostile_" + std::to_string(getpid()));
    fs::remove_all(folder);
    const HostileFiles files(folder);
    // Cases run in order and share the folder. Only each map is removed after its run; tilesets
    // and symlinks stay until the folder is removed at the end.
    for (const auto& c : cases) {
        const fs::path map = c.make(files);
        const CheckerRun run = runChecker(map, folder / "report.txt");
        // The output is cut to 2000 characters so a runaway report cannot flood the failure
        // message.
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << "\n" << run.output.substr(0, 2000);
        // Lines are counted as newline characters.
        EXPECT_LE(static_cast<std::size_t>(std::count(run.output.begin(), run.output.end(), '\n')), maxReportLines)
            << c.name;
        EXPECT_LE(run.peakKiB, memoryBudgetKiB) << c.name;
        std::cout << "  " << c.name << ": exit " << run.status << ", peak " << run.peakKiB / 1024 << " MiB\n";
        std::error_code ignored;
        // The error_code overload does not throw when the map was never made, as for the 300-byte
        // path. On a symlink it removes the link itself.
        fs::remove(map, ignored);
    }
    fs::remove_all(folder);
}

} // namespace
