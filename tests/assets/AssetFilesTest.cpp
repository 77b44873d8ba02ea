/*
 * Checks that the game's asset files load and meet fixed measurements: every named picture and the
 * font load, each character sheet is exactly the grid its frame table implies, and each sound
 * opens as a stream, has the expected channels, rate and length, and decodes to samples loud
 * enough without clipping. The fixture clears the AssetManager cache around each test, so each
 * lookup here sees only what its own test loaded. A separate test runs the map's Python contract
 * check and, when Tiled's tools are on PATH, renders the shipped map and round-trips it through
 * Tiled's TMX and JSON writers.
 */
#include "core/AssetManager.hpp"
#include "core/Mp3Reader.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class AssetFiles : public ::testing::Test {
protected:
    // Clearing in both SetUp and TearDown keeps cached assets from leaking between tests in either
    // direction.
    void SetUp() override { AssetManager::clear(); }
    void TearDown() override { AssetManager::clear(); }
};

// Every picture the game names, by the name the game uses.
const char* const pictures[] = {
    "Assets\\Textures\\TitleScreenBackgroundTitle.png",
    "Assets\\Textures\\GamePad.png",
    "Assets\\Textures\\noGamePad.png",
    "Assets\\Textures\\winScreen.png",
    "Assets\\Textures\\levelWon.png",
    "Assets\\Textures\\overScreen.png",
    "Assets\\Textures\\health_bar.png",
    "Assets\\Textures\\heartSpriteSheet.png",
    "Assets\\Textures\\heartSpriteSheetIndicator.png",
    "Assets\\Textures\\meeleeIndicator.png",
    "Assets\\Textures\\player.png",
    "Assets\\Textures\\skeleton.png",
    "Assets\\Textures\\archer.png",
    "Assets\\Textures\\boss.png",
    "Assets\\Textures\\tiles.png",
    "Assets\\UI\\Keyboard.png",
    "Assets\\UI\\Gamepad.png",
    "Assets\\UI\\PadGlyphs.png",
    "Assets\\UI\\stun.png",
    "Assets\\Textures\\grave.png",
    "Assets\\Textures\\exit_door.png",
    "Assets\\Textures\\lantern.png",
    "Assets\\Textures\\health_flask.png",
    "Assets\\UI\\hud.png",
};

TEST_F(AssetFiles, EveryPictureAndTheFontLoad)
{
    for (const char* path : pictures) {
        AssetManager::loadTexture(path, path);
        ASSERT_TRUE(AssetManager::getTexture(path)) << path;
        // A zero width would mean the texture object exists but holds no image data.
        EXPECT_GT(AssetManager::getTexture(path)->getSize().x, 0u) << path;
    }
    AssetManager::loadFont("perfect", "Assets\\Fonts\\Perfect.ttf");
    ASSERT_TRUE(AssetManager::getFont("perfect"));
    EXPECT_EQ(AssetManager::getFont("perfect")->getInfo().family, "Perfect");
}

// Expected layout of one sprite sheet: one row per entry of framesPerRow, each cell a square of
// cell pixels.
struct Sheet {
    const char* path;
    std::vector<int> framesPerRow;
    unsigned int cell; // pixels
};

TEST_F(AssetFiles, CharacterSheetsAreExactGridsOfTheirFrameTables)
{
    const Sheet sheets[] = {
        {"Assets\\Textures\\player.png", {15, 15, 8, 8, 11, 11, 15, 15, 15, 15}, 48},
        {"Assets\\Textures\\skeleton.png", {11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15}, 48},
        {"Assets\\Textures\\archer.png", {6, 6, 8, 8, 8, 8, 8, 8, 5, 5, 10, 10, 4, 4}, 48},
        {"Assets\\Textures\\boss.png", {4, 6, 5, 9, 6, 7, 2, 7}, 64},
    };
    for (const auto& sheet : sheets) {
        AssetManager::loadTexture(sheet.path, sheet.path);
        ASSERT_TRUE(AssetManager::getTexture(sheet.path)) << sheet.path;
        const sf::Vector2u size = AssetManager::getTexture(sheet.path)->getSize();
        // The widest row sets the sheet width, e.g. player.png: max 15 frames by 10 rows of 48 px
        // must be exactly 720×480, and boss.png: max 9 by 8 rows of 64 px must be 576×512.
        const auto columns =
            static_cast<unsigned int>(*std::max_element(sheet.framesPerRow.begin(), sheet.framesPerRow.end()));
        const auto rows = static_cast<unsigned int>(sheet.framesPerRow.size());
        EXPECT_EQ(size, sf::Vector2u(columns * sheet.cell, rows * sheet.cell)) << sheet.path;
    }
}

// Acceptance limits for one audio file: channel count, length range in seconds, and a floor on its
// average (RMS) level in dB.
struct Sound {
    const char* path;
    unsigned int channels;
    float shortest; // seconds
    float longest;
    float quietestRmsDb; // the file must be at least this loud on average
};

// Clamping the ratio at 1e-9 turns all-silent input into -180 dB instead of log10(0) = -infinity,
// so the comparisons below still work.
float decibels(double ratio) { return static_cast<float>(20.0 * std::log10(std::max(ratio, 1e-9))); }

// Decodes each file and measures it, so a silent, clipped or truncated file fails.
TEST_F(AssetFiles, EverySoundOpensAsAStreamAndIsLoudWithoutClipping)
{
    const Sound sounds[] = {
        {"Assets\\Sounds\\sword_hit.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\player_hit.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\swoosh.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\charmed.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\bone_plump.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\punch.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\bow_draw.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\bow_release.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\arrow_wall.wav", 1, 0.2f, 1.5f, -20.f},
        {"Assets\\Sounds\\win.wav", 1, 1.5f, 6.f, -20.f},
        {"Assets\\Sounds\\lust_laugh.wav", 1, 1.f, 5.f, -20.f},
        {"Assets\\Music\\Celestial_Wanderer.mp3", 2, 45.f, 120.f, -15.f},
        {"Assets\\Music\\Clash_of_Titans.mp3", 2, 45.f, 120.f, -15.f},
    };
    // Registration comes before any load, so the reader is in place for the MP3 entries.
    Mp3Reader::registerWithSfml();
    for (const auto& sound : sounds) {
        AssetManager::loadMusic(sound.path, sound.path);
        const auto stream = AssetManager::getMusic(sound.path);
        ASSERT_TRUE(stream) << sound.path;
        EXPECT_EQ(stream->getChannelCount(), sound.channels) << sound.path;
        EXPECT_EQ(stream->getSampleRate(), 44100u) << sound.path;
        const float seconds = stream->getDuration().asSeconds();
        EXPECT_GE(seconds, sound.shortest) << sound.path;
        EXPECT_LE(seconds, sound.longest) << sound.path;

        sf::SoundBuffer decoded;
        // The file is decoded fully into memory, separately from the stream above, to measure its
        // actual samples.
        ASSERT_TRUE(decoded.loadFromFile(toNativePath(sound.path))) << sound.path;
        const sf::Int16* samples = decoded.getSamples();
        const std::size_t count = decoded.getSampleCount();
        ASSERT_GT(count, 0u) << sound.path;
        int peak = 0;
        double energy = 0.0;
        std::size_t railed = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Each interleaved sample counts for both channels alike; abs is taken in int because
            // -32768 has no positive int16 counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
            // Squares are summed in double: each can reach 2^30, and a two-minute stereo track has
            // over ten million samples.
            energy += static_cast<double>(samples[i]) * samples[i];
            // The bool adds 0 or 1, counting samples at or beyond full scale (±32767, or -32768).
            railed += std::abs(static_cast<int>(samples[i])) >= 32767;
        }
        // -3 dB of peak is a ratio of about 0.708, so the loudest sample must exceed about 23200.
        const float peakDb = decibels(peak / 32768.0);
        // RMS is the square root of the mean square; -20 dB means an RMS above about 3277, and -15
        // dB above about 5827.
        const float rmsDb = decibels(std::sqrt(energy / static_cast<double>(count)) / 32768.0);
        EXPECT_GT(peakDb, -3.f) << sound.path << ": too quiet for the game's low volumes";
        // Allows up to one railed sample per 10000, rounding down: 88200 samples allow 8, and a
        // file under 10000 samples allows none.
        EXPECT_LT(railed, count / 10000 + 1) << sound.path << ": clipped";
        EXPECT_GT(rmsDb, sound.quietestRmsDb) << sound.path;
    }
}

// The map's own contract check and Tiled's own reader, when the asset tools are installed.
TEST(AssetTools, TheMapKeepsItsContractAndOpensInTiled)
{
    const std::string root = QUILLMERE_SOURCE_DIR;
    // std::system returns 0 only when the script exits successfully; the script runs from the
    // source root with its stdout discarded.
    ASSERT_EQ(std::system(("cd '" + root + "' && /usr/bin/python3 tools/map/check_assets.py > /dev/null").c_str()), 0);
    // Only the Tiled steps are skipped; the contract check above has already run.
    if (std::system("command -v tmxrasterizer > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Tiled's tools are not installed";
    // The offscreen Qt platform lets Tiled's tools run with no display.
    const std::string tiled = "cd '" + root + "' && QT_QPA_PLATFORM=offscreen ";
    EXPECT_EQ(
        std::system(
            (tiled + "tmxrasterizer --no-smoothing Assets/game.tmj /tmp/quillmere_map.png > /dev/null 2>&1").c_str()),
        0);
    EXPECT_EQ(
        std::system((tiled + "tiled --export-map Assets/game.tmj /tmp/quillmere_map.tmx > /dev/null 2>&1").c_str()), 0);
    // The second export reads the TMX written by the step before, so a failure there also fails
    // this one.
    EXPECT_EQ(std::system("cd /tmp && QT_QPA_PLATFORM=offscreen tiled --export-map json quillmere_map.tmx "
                          "quillmere_back.tmj > /dev/null 2>&1"),
              0);
}

} // namespace
