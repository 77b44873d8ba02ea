/*
 * Decodes the text of a Tiled tile layer's data into tile ids in three stages: base64 to bytes,
 * then optional zlib, gzip or zstd decompression, then each group of four little-endian bytes to
 * one 32-bit id. Decompression is capped at exactly count × 4 bytes, so a stream that would unpack
 * to more fails before it grows further, and one that unpacks to less fails the final size check.
 * Each stage clears its output, writes a message into error and returns false at its first
 * failure; ids stays empty unless the whole decode succeeds.
 */
#include "map/TileData.hpp"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <array>
#include <memory>

namespace tiled {

namespace {

constexpr std::size_t bytesPerId = 4;
// The size of the output buffer handed to each zlib or zstd call; output is copied out of it after
// every call.
constexpr std::size_t inflateChunkBytes = 64 * 1024;
// zlib's window bits; adding 16 asks for a gzip header instead of a zlib one.
constexpr int zlibWindowBits = 15;
constexpr int gzipWindowBitsOffset = 16;
// Marks bytes that are not in the base64 alphabet.
constexpr int invalidSextet = -1;
// A zstd frame names the window its decoder must hold; no tile layer within the cell budget
// needs more than 8 MiB, so a frame that asks for more is refused instead of allocated.
constexpr int zstdWindowLogMax = 23;

// Indexed by byte value: each alphabet character maps to its position, 0 to 63, and every other
// byte maps to invalidSextet.
std::array<int, 256> makeBase64Table()
{
    std::array<int, 256> table{};
    table.fill(invalidSextet);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

// Whitespace is skipped so that data broken across lines, as Tiled writes it, decodes.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

} // namespace

bool decodeBase64(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& error)
{
    static const std::array<int, 256> table = makeBase64Table();
    bytes.clear();
    // Four characters carry three bytes, so this reserves roughly the finished size.
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int sextets = 0;
    int padding = 0;
    std::size_t position = 0;
    // position is 1-based and counts the skipped whitespace too, so it matches the character
    // offset in the text.
    for (char c : text) {
        ++position;
        if (isSpace(c))
            continue;
        // Padding is counted but not stored; any non-blank character after it is rejected below.
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = table[static_cast<unsigned char>(c)];
        if (value == invalidSextet || padding > 0) {
            error = "invalid base64 character at position " + std::to_string(position);
            return false;
        }
        // Each sextet shifts in 6 bits; after four, the 24 bits are split into three bytes, high
        // byte first. For example, sextets 0, 0, 0, 1 give the bytes 0, 0, 1.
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
    // Two sextets hold 12 bits, and the top 8 form the byte; three hold 18 bits, and the top 16
    // form two bytes. The leftover low bits are dropped without being checked.
    if (sextets == 2) {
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
    // Window bits 15 expect a zlib header; 31 expect a gzip header.
    const int windowBits = zlibWindowBits + (gzip ? gzipWindowBitsOffset : 0);
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        error = "could not start decompression";
        return false;
    }
    // zlib takes a non-const pointer, but inflate only reads the input.
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    std::array<std::uint8_t, inflateChunkBytes> chunk;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - stream.avail_out;
        // Z_BUF_ERROR means inflate could make no progress, which here means the input ran out
        // mid-stream.
        if (result != Z_OK && result != Z_STREAM_END) {
            error = result == Z_BUF_ERROR ? "compressed data ends too early" : "corrupt compressed data";
            inflateEnd(&stream);
            return false;
        }
        // Checked before appending, so a stream of exactly maxBytes passes and one byte more
        // fails.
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
    // Read before inflateEnd releases the stream. Bytes left after the end marker are refused
    // rather than ignored.
    const bool trailing = stream.avail_in > 0;
    inflateEnd(&stream);
    if (trailing) {
        error = "data follows the end of the compressed stream";
        return false;
    }
    return true;
}

bool unzstdBytes(const std::vector<std::uint8_t>& input, std::size_t maxBytes, std::vector<std::uint8_t>& output,
                 std::string& error)
{
    output.clear();
    // The deleter frees the context on every return path.
    std::unique_ptr<ZSTD_DCtx, std::size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    // A window log of 23 is 2^23 bytes, the 8 MiB limit.
    if (!context || ZSTD_isError(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, zstdWindowLogMax))) {
        error = "could not start decompression";
        return false;
    }
    ZSTD_inBuffer in{input.data(), input.size(), 0};
    std::array<std::uint8_t, inflateChunkBytes> chunk;
    // Starts nonzero so the loop runs once; ZSTD_decompressStream returns 0 only when a frame is
    // fully decoded and flushed.
    std::size_t result = 1;
    while (result != 0) {
        ZSTD_outBuffer out{chunk.data(), chunk.size(), 0};
        result = ZSTD_decompressStream(context.get(), &out, &in);
        if (ZSTD_isError(result)) {
            error = ZSTD_getErrorCode(result) == ZSTD_error_frameParameter_windowTooLarge
                        ? "compressed data asks for a window of more than 8 MiB"
                        : "corrupt compressed data";
            return false;
        }
        if (output.size() + out.pos > maxBytes) {
            error = "compressed data holds more than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        output.insert(output.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(out.pos));
        // If the output buffer was filled, more may still be pending, so the loop continues. With
        // input used up and the buffer not full, an unfinished frame is cut short.
        if (result != 0 && in.pos == in.size && out.pos < out.size) {
            error = "compressed data ends too early";
            return false;
        }
    }
    // Only a single frame is accepted; anything after it, such as a second frame, fails.
    if (in.pos != in.size) {
        error = "data follows the end of the compressed stream";
        return false;
    }
    return true;
}

bool decodeTileData(const std::string& text, const std::string& compression, std::size_t count,
                    std::vector<std::uint32_t>& ids, std::string& error)
{
    ids.clear();
    std::vector<std::uint8_t> bytes;
    if (!decodeBase64(text, bytes, error))
        return false;
    // An empty compression means plain base64; any other name is refused.
    if (compression == "zlib" || compression == "gzip") {
        std::vector<std::uint8_t> inflated;
        if (!inflateBytes(bytes, compression == "gzip", count * bytesPerId, inflated, error))
            return false;
        bytes.swap(inflated);
    } else if (compression == "zstd") {
        std::vector<std::uint8_t> unpacked;
        if (!unzstdBytes(bytes, count * bytesPerId, unpacked, error))
            return false;
        bytes.swap(unpacked);
    } else if (!compression.empty()) {
        error = "unsupported compression \"" + compression + "\"";
        return false;
    }
    // For example, count 100 with 396 bytes reports "holds 99 ids, expected 100".
    if (bytes.size() != count * bytesPerId) {
        error =
            "tile data holds " + std::to_string(bytes.size() / bytesPerId) + " ids, expected " + std::to_string(count);
        return false;
    }
    ids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* b = &bytes[i * bytesPerId];
        // Little-endian: the bytes 01 00 00 80 give 0x80000001. The high bits of an id are kept as
        // they are.
        ids[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                 static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

} // namespace tiled
