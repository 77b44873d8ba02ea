#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tiled {

// The decoders behind Tiled's "base64" tile data, optionally zlib, gzip or zstd compressed.
// None of them throws; each answers false and says why in `error`.

// Standard alphabet; whitespace is skipped and the '=' padding may be left out.
bool decodeBase64(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& error);

// Inflates one zlib or gzip stream, refusing to produce more than maxBytes or bytes after its end.
bool inflateBytes(const std::vector<std::uint8_t>& input, bool gzip, std::size_t maxBytes,
                  std::vector<std::uint8_t>& output, std::string& error);

// Decompresses one zstd frame, refusing to produce more than maxBytes.
bool unzstdBytes(const std::vector<std::uint8_t>& input, std::size_t maxBytes, std::vector<std::uint8_t>& output,
                 std::string& error);

// Decodes exactly `count` little-endian 32-bit ids; compression is "", "zlib", "gzip" or "zstd".
bool decodeTileData(const std::string& text, const std::string& compression, std::size_t count,
                    std::vector<std::uint32_t>& ids, std::string& error);

} // namespace tiled
