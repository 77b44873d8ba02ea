/*
 * Turns a Tiled layer's encoded tile data into a list of 32-bit tile ids. decodeTileData first
 * runs the text through decodeBase64. For zlib or gzip it then runs the bytes through
 * inflateBytes, capped at exactly the byte count the layer needs. Last, it checks the size and
 * builds each id from four little-endian bytes. Each step reports failure by returning false with
 * a message in error, and decodeTileData stops at the first one.
 */
#include "level/tiled/TileData.hpp"

#include <zlib.h>

#include <array>

namespace tiled {

namespace {

constexpr std::size_t bytesPerId = 4;
// Inflated output is gathered through a 64 KiB buffer, one pass at a time.
constexpr std::size_t inflateChunkBytes = 64 * 1024;
// zlib's window bits; adding 16 asks for a gzip header instead of a zlib one.
constexpr int zlibWindowBits = 15;
constexpr int gzipWindowBitsOffset = 16;
// Marks every byte outside the base64 alphabet in the lookup table.
constexpr int invalidSextet = -1;

std::array<int, 256> makeBase64Table()
{
    std::array<int, 256> table{};
    table.fill(invalidSextet);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

} // namespace

bool decodeBase64(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& error)
{
    // Built once, on the first call; entries the alphabet does not set stay invalid.
    static const std::array<int, 256> table = makeBase64Table();
    bytes.clear();
    // Every 4 characters carry 3 bytes.
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int sextets = 0;
    int padding = 0;
    std::size_t position = 0;
    for (char c : text) {
        // Counts every character from 1, whitespace included, so the position in the error matches
        // the text as written.
        ++position;
        if (isSpace(c))
            continue;
        // Padding is only counted here; any data character after it is rejected just below.
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = table[static_cast<unsigned char>(c)];
        if (value == invalidSextet || padding > 0) {
            error = "invalid base64 character at position " + std::to_string(position);
            return false;
        }
        // Four 6-bit values fill 24 bits, which are written out as three bytes, high byte first.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        if (++sextets == 4) {
            bytes.push_back(static_cast<std::uint8_t>(buffer >> 16));
            bytes.push_back(static_cast<std::uint8_t>(buffer >> 8));
            bytes.push_back(static_cast<std::uint8_t>(buffer));
            buffer = 0;
            sextets = 0;
        }
    }
    // A trailing group of two or three sextets carries one or two bytes; one alone carries none.
    if (sextets == 1 || padding > 2 || (padding > 0 && sextets + padding != 4)) {
        error = "base64 data has a broken end";
        return false;
    }
    if (sextets == 2) {
        // Two sextets hold 12 bits, whose top 8 are the byte; three hold 18 bits, whose top 16 are
        // two bytes. The leftover low bits are dropped.
        bytes.push_back(static_cast<std::uint8_t>(buffer >> 4));
    } else if (sextets == 3) {
        bytes.push_back(static_cast<std::uint8_t>(buffer >> 10));
        bytes.push_back(static_cast<std::uint8_t>(buffer >> 2));
    }
    return true;
}

bool inflateBytes(const std::vector<std::uint8_t>& input, bool gzip, std::size_t maxBytes,
                  std::vector<std::uint8_t>& output, std::string& error)
{
    output.clear();
    z_stream stream{};
    // 15 + 16 = 31 makes zlib expect a gzip header.
    const int windowBits = zlibWindowBits + (gzip ? gzipWindowBitsOffset : 0);
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        error = "could not start decompression";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    std::array<std::uint8_t, inflateChunkBytes> chunk;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        // What this pass wrote into the chunk, which may be less than a full chunk on the last
        // pass.
        const std::size_t produced = chunk.size() - stream.avail_out;
        if (result != Z_OK && result != Z_STREAM_END) {
            error = result == Z_BUF_ERROR ? "compressed data ends too early"
                                          : std::string("corrupt compressed data") + (stream.msg ? ": " + std::string(stream.msg) : "");
            inflateEnd(&stream);
            return false;
        }
        // Checked before appending, so output never grows past maxBytes. decodeTileData passes the
        // exact size it expects, so data that inflates to more than the layer needs fails here.
        if (output.size() + produced > maxBytes) {
            error = "compressed data holds more than " + std::to_string(maxBytes) + " bytes";
            inflateEnd(&stream);
            return false;
        }
        output.insert(output.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
        // Input used up without the end marker and nothing more coming out: the stream is cut short.
        if (result == Z_OK && stream.avail_in == 0 && produced == 0) {
            error = "compressed data ends too early";
            inflateEnd(&stream);
            return false;
        }
    }
    inflateEnd(&stream);
    return true;
}

bool decodeTileData(const std::string& text, const std::string& compression, std::size_t count,
                    std::vector<std::uint32_t>& ids, std::string& error)
{
    ids.clear();
    std::vector<std::uint8_t> bytes;
    if (!decodeBase64(text, bytes, error))
        return false;
    if (compression == "zlib" || compression == "gzip") {
        std::vector<std::uint8_t> inflated;
        // The cap is 4 bytes per cell, so any larger inflated stream stops early.
        if (!inflateBytes(bytes, compression == "gzip", count * bytesPerId, inflated, error))
            return false;
        bytes.swap(inflated);
    } else if (!compression.empty()) {
        error = "unsupported compression \"" + compression + "\"";
        return false;
    }
    // Uncompressed base64 data is checked only here. Example: a 10 x 10 layer needs exactly 400
    // bytes.
    if (bytes.size() != count * bytesPerId) {
        error = "tile data holds " + std::to_string(bytes.size() / bytesPerId) + " ids, expected " +
                std::to_string(count);
        return false;
    }
    ids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* b = &bytes[i * bytesPerId];
        // Little-endian: the bytes 01 02 00 00 give id 0x0201, which is 513.
        ids[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                 static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

} // namespace tiled
