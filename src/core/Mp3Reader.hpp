#pragma once

#include <SFML/Audio/SoundFileReader.hpp>

#include <cstdint>

struct mpg123_handle_struct;

// Decodes MPEG audio (the game's .mp3 music) for sf::Music through libmpg123.
// SFML 2.5 has no MP3 decoder of its own; 2.6 does, and there this reader is not registered.
class Mp3Reader : public sf::SoundFileReader {
public:
    Mp3Reader();
    ~Mp3Reader() override;
    Mp3Reader(const Mp3Reader&) = delete;
    Mp3Reader& operator=(const Mp3Reader&) = delete;

    // Accepts only what starts like an MP3 file: an ID3v2 tag or an MPEG audio frame header.
    static bool check(sf::InputStream& stream);
    // Registers the reader with SFML once, when this SFML cannot read MP3 itself.
    static void registerWithSfml();

    bool open(sf::InputStream& stream, Info& info) override;
    void seek(sf::Uint64 sampleOffset) override;
    sf::Uint64 read(sf::Int16* samples, sf::Uint64 maxCount) override;

private:
    mpg123_handle_struct* handle = nullptr;
    sf::InputStream* input = nullptr;
    unsigned int channels = 0;
};
