#include "core/PrintableText.hpp"

namespace {

constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char deleteByte = 0x7f;
// The C1 controls, U+0080 to U+009F: some terminals act on them as on an escape.
constexpr char32_t lastC1Control = 0x9f;
constexpr char32_t lastCodePoint = 0x10ffff;
constexpr char32_t firstSurrogate = 0xd800;
constexpr char32_t lastSurrogate = 0xdfff;

// The length of the printable UTF-8 character at the start of `text`, or 0 when it is not one.
std::size_t printableCharacter(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return lead >= firstPrintable && lead != deleteByte ? 1 : 0;
    std::size_t length = 0;
    char32_t point = 0;
    char32_t least = 0; // the smallest code point that needs this many bytes: shorter is overlong
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        point = lead & 0x1fu;
        least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        point = lead & 0x0fu;
        least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        point = lead & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        point = (point << 6) | (byte(i) & 0x3fu);
    }
    const bool good = point >= least && point > lastC1Control && point <= lastCodePoint &&
                      (point < firstSurrogate || point > lastSurrogate);
    return good ? length : 0;
}

} // namespace

std::string printableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t length = printableCharacter(text.substr(i))) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i++]);
        switch (byte) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\x";
            out += "0123456789abcdef"[byte >> 4];
            out += "0123456789abcdef"[byte & 0xf];
        }
    }
    return out;
}
