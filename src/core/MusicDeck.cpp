/*
 * Keeps the list of playing pieces and moves their fades: play trims the list to at most the
 * loudest old piece, marks it falling and adds the new one rising, and update advances every share
 * by dt over crossfadeSeconds and drops pieces that have fallen silent. Each stream's volume is
 * set through heardVolume, so the player's music setting applies at every fade step.
 */
#include "core/MusicDeck.hpp"

#include "core/DataPaths.hpp"
#include "core/Locator.hpp"
#include "core/Mp3Reader.hpp"
#include "core/Settings.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

constexpr float quarterTurn = 1.5707963f;
// Said as the asset store says it of any file it cannot open.
const char* const notFoundMessage = "The file has not been found...";

} // namespace

MusicDeck& MusicDeck::shared() { return Locator::get<MusicDeck>(); }

float MusicDeck::heardVolume(const Piece& piece)
{
    // The shares of two crossing pieces sum to one, so on the sine curve their squared volumes
    // also sum to one: shares 0.9 and 0.1 give 0.988 and 0.156 of full.
    return Settings::current().scaledMusic(piece.designedVolume) * std::sin(piece.share * quarterTurn);
}

std::shared_ptr<sf::Music> MusicDeck::play(const std::string& file, float volume)
{
    Mp3Reader::registerWithSfml();
    auto stream = std::make_shared<sf::Music>();
    if (!stream->openFromFile(DataPaths::locate(file)))
        std::cout << notFoundMessage << std::endl;
    // Only the loudest of what plays crosses over; anything older is stopped, so that no more than
    // two pieces are ever heard together.
    const auto loudest = std::max_element(playing.begin(), playing.end(),
                                          [](const Piece& a, const Piece& b) { return a.share < b.share; });
    // The loudest is moved to the front so the resize below keeps it and drops the rest.
    if (loudest != playing.end() && loudest != playing.begin())
        std::iter_swap(loudest, playing.begin());
    for (std::size_t i = 1; i < playing.size(); ++i)
        playing[i].stream->stop();
    playing.resize(std::min<std::size_t>(playing.size(), 1));
    // A survivor already at share zero is silent, so the deck empties and the new piece starts at
    // full loudness.
    if (!playing.empty() && playing.front().share == 0.f)
        stop();
    const bool heard = !playing.empty();
    for (Piece& piece : playing)
        piece.rising = false;
    Piece piece{file, stream, volume, heard ? 0.f : 1.f, true};
    stream->setLoop(true);
    stream->setVolume(heardVolume(piece));
    stream->play();
    playing.push_back(std::move(piece));
    return stream;
}

void MusicDeck::fadeOut()
{
    for (Piece& piece : playing)
        piece.rising = false;
}

void MusicDeck::stop()
{
    for (Piece& piece : playing)
        piece.stream->stop();
    playing.clear();
}

void MusicDeck::update(float dt)
{
    // With dt 0.15, step is 0.1: a piece at 1 falls to 0.9 while the new one rises to 0.1.
    const float step = dt / crossfadeSeconds;
    for (Piece& piece : playing) {
        piece.share = std::clamp(piece.share + (piece.rising ? step : -step), 0.f, 1.f);
        piece.stream->setVolume(heardVolume(piece));
        if (!piece.rising && piece.share == 0.f)
            piece.stream->stop();
    }
    playing.erase(std::remove_if(playing.begin(), playing.end(),
                                 [](const Piece& piece) { return !piece.rising && piece.share == 0.f; }),
                  playing.end());
}

void MusicDeck::pause()
{
    for (Piece& piece : playing)
        if (piece.stream->getStatus() == sf::SoundSource::Playing)
            piece.stream->pause();
}

void MusicDeck::resume()
{
    for (Piece& piece : playing)
        if (piece.stream->getStatus() == sf::SoundSource::Paused)
            piece.stream->play();
}
