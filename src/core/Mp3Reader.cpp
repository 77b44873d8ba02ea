/*
 * Plugs libmpg123 into SFML's sound-file reader interface: the callbacks let mpg123 pull bytes
 * from the sf::InputStream, check sniffs the first four bytes, and open sets up a decoder handle
 * fixed to 16-bit samples at the file's own rate and channel count. seek and read then translate
 * between SFML's interleaved sample counts and mpg123's frames and bytes; both do nothing until
 * open has made a handle.
 */
#include "core/Mp3Reader.hpp"

#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Config.hpp>
#include <SFML/System/InputStream.hpp>

#include <mpg123.h>

#include <cstdio>
#include <cstring>

namespace {

ssize_t readCallback(void* source, void* buffer, size_t bytes)
{
    auto* stream = static_cast<sf::InputStream*>(source);
    sf::Int64 got = stream->read(buffer, static_cast<sf::Int64>(bytes));
    return got < 0 ? -1 : static_cast<ssize_t>(got);
}

// sf::InputStream only seeks to absolute offsets, so relative seeks are computed here.
off_t seekCallback(void* source, off_t offset, int whence)
{
    auto* stream = static_cast<sf::InputStream*>(source);
    sf::Int64 target = offset;
    if (whence == SEEK_CUR)
        target = stream->tell() + offset;
    else if (whence == SEEK_END)
        target = stream->getSize() + offset;
    // A seek before the start, such as SEEK_CUR with offset -10 at position 4, fails rather than
    // clamping.
    if (target < 0)
        return -1;
    sf::Int64 reached = stream->seek(target);
    return reached < 0 ? -1 : static_cast<off_t>(reached);
}

bool isFrameHeader(const unsigned char* h)
{
    // Besides the sync bits, the reserved or invalid field values are rejected, so fewer random
    // byte runs pass as a frame.
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return false;
    int version = (h[1] >> 3) & 0x03; // 1 is reserved
    int layer = (h[1] >> 1) & 0x03;   // 0 is reserved
    int bitrate = (h[2] >> 4) & 0x0F; // 15 is invalid
    int rate = (h[2] >> 2) & 0x03;    // 3 is reserved
    return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

bool ensureLibrary()
{
    // The function-local static runs mpg123_init once per process; a failed init is remembered,
    // and every later open fails.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

} // namespace

Mp3Reader::Mp3Reader() = default;

Mp3Reader::~Mp3Reader()
{
    if (handle) {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
}

bool Mp3Reader::check(sf::InputStream& stream)
{
    unsigned char header[4] = {0, 0, 0, 0};
    if (stream.read(header, 4) != 4)
        return false;
    if (std::memcmp(header, "ID3", 3) == 0)
        return true;
    return isFrameHeader(header);
}

void Mp3Reader::registerWithSfml()
{
#if SFML_VERSION_MAJOR == 2 && SFML_VERSION_MINOR < 6
    static const bool registered = [] {
        sf::SoundFileFactory::registerReader<Mp3Reader>();
        return true;
    }();
    (void)registered;
#endif
}

bool Mp3Reader::open(sf::InputStream& stream, Info& info)
{
    if (!ensureLibrary())
        return false;
    // Stored before the handle is made because this pointer is what mpg123 passes back to the
    // callbacks as their source.
    input = &stream;
    int error = MPG123_OK;
    handle = mpg123_new(nullptr, &error);
    if (!handle)
        return false;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_replace_reader_handle(handle, readCallback, seekCallback, nullptr) != MPG123_OK)
        return false;
    // Decode to 16-bit signed samples at whatever rate and channel count the file has.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_handle(handle, input) != MPG123_OK)
        return false;

    long rate = 0;
    int channelCount = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channelCount, &encoding) != MPG123_OK || channelCount <= 0)
        return false;
    // The output is then pinned to the format the file started with, so the rate and channel count
    // given to SFML stay valid for every later read.
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channelCount, MPG123_ENC_SIGNED_16);

    // The full scan makes mpg123_length exact; a length of zero or less leaves sampleCount at 0,
    // and 1000 stereo frames give 2000.
    mpg123_scan(handle);
    off_t frames = mpg123_length(handle);
    channels = static_cast<unsigned int>(channelCount);
    info.channelCount = channels;
    info.sampleRate = static_cast<unsigned int>(rate);
    // SFML counts interleaved samples (frames x channels); mpg123 counts frames.
    info.sampleCount = frames > 0 ? static_cast<sf::Uint64>(frames) * channels : 0;
    return true;
}

void Mp3Reader::seek(sf::Uint64 sampleOffset)
{
    if (handle && channels > 0)
        mpg123_seek(handle, static_cast<off_t>(sampleOffset / channels), SEEK_SET);
}

sf::Uint64 Mp3Reader::read(sf::Int16* samples, sf::Uint64 maxCount)
{
    if (!handle)
        return 0;
    auto* out = reinterpret_cast<unsigned char*>(samples);
    size_t wanted = static_cast<size_t>(maxCount) * sizeof(sf::Int16);
    size_t filled = 0;
    while (filled < wanted) {
        size_t done = 0;
        int status = mpg123_read(handle, out + filled, wanted - filled, &done);
        filled += done;
        // MPG123_NEW_FORMAT does not end the loop; it stops at the end of the stream, on any other
        // status, or when a call yields no bytes.
        if (status == MPG123_DONE || (status != MPG123_OK && status != MPG123_NEW_FORMAT))
            break;
        if (done == 0 && status != MPG123_NEW_FORMAT)
            break;
    }
    // mpg123 counts bytes, so the byte total is halved back into 16-bit samples.
    return filled / sizeof(sf::Int16);
}
