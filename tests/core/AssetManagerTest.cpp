/*
 * Checks the shared static asset store through its public calls: textures and music loaded by
 * name, what a reload or a failed load leaves behind, and sound effects played on a fixed pool of
 * voices with a pan and gain taken from where they sit against a listening point. Every test
 * empties the store before and after itself, since a texture, stream or voice left over would
 * change what the next test reads. Images are written to the temp directory as needed, while audio
 * comes from tests/fixtures by a relative path, so the tests must run with the source root as
 * working directory.
 */
#include "core/AssetManager.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// Writes a solid red image of the given size to the temp directory and returns its path; giving
// each load a different size lets a test tell two textures apart by getSize().
std::string writeImage(const std::string& name, unsigned width, unsigned height)
{
    sf::Image image;
    image.create(width, height, sf::Color::Red);
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    image.saveToFile(path);
    return path;
}

// Captures what the store prints on standard output.
class CoutCapture {
public:
    // Swaps std::cout's buffer for the local stream and keeps the old one, which the destructor
    // puts back, so only output printed during the object's lifetime is caught; buffer is declared
    // before old, so it already exists when its rdbuf is handed to cout.
    CoutCapture() : old(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(old); }
    std::string text() const { return buffer.str(); }

private:
    std::ostringstream buffer;
    std::streambuf* old;
};

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override { AssetManager::clear(); }
    void TearDown() override { AssetManager::clear(); }
};

TEST_F(AssetManagerTest, LoadingTheSameNameAgainReplacesButHoldersKeepTheirs)
{
    // first keeps the 4x4 texture alive after the name is reloaded with an 8x2 image, so the
    // checks show the store hands out a new object instead of overwriting the one already held.
    AssetManager::loadTexture("tex", writeImage("quillmere_a.png", 4, 4));
    auto first = AssetManager::getTexture("tex");
    AssetManager::loadTexture("tex", writeImage("quillmere_b.png", 8, 2));
    EXPECT_NE(AssetManager::getTexture("tex"), first);
    EXPECT_EQ(first->getSize(), sf::Vector2u(4, 4));
    EXPECT_EQ(AssetManager::getTexture("tex")->getSize(), sf::Vector2u(8, 2));
}

TEST_F(AssetManagerTest, FailedLoadPrintsTheMessageAndKeepsTheEarlierTexture)
{
    AssetManager::loadTexture("tex", writeImage("quillmere_c.png", 4, 4));
    auto kept = AssetManager::getTexture("tex");
    CoutCapture capture;
    // A missing path must print the store's message and leave the earlier pointer in place.
    AssetManager::loadTexture("tex", "Assets\\Textures\\does_not_exist.png");
    EXPECT_EQ(capture.text(), "The file has not been found...\n");
    EXPECT_EQ(AssetManager::getTexture("tex"), kept);
}

TEST_F(AssetManagerTest, UnknownNamesReadEmptyAndGetLoadedThrows)
{
    // Unknown names read as empty pointers for music and textures, but getLoadedTexture throws
    // std::out_of_range.
    EXPECT_FALSE(AssetManager::getMusic("never"));
    EXPECT_FALSE(AssetManager::getTexture("never"));
    EXPECT_THROW(AssetManager::getLoadedTexture("nothing-here"), std::out_of_range);
    AssetManager::play("never"); // a missing stream plays nothing, quietly
}

TEST_F(AssetManagerTest, FailedMusicIsStoredAsASilentStream)
{
    CoutCapture capture;
    // The failed load still stores a stream under the name, so the ASSERT passes and play() on it
    // must run without error.
    AssetManager::loadMusic("ghost", "Assets\\Music\\missing.mp3");
    EXPECT_EQ(capture.text(), "The file has not been found...\n");
    ASSERT_TRUE(AssetManager::getMusic("ghost"));
    AssetManager::getMusic("ghost")->play();
}

TEST_F(AssetManagerTest, BackslashPathOpensAFileAndMp3DecodesWithItsDuration)
{
    // The backslash separators must still reach the fixture; it is expected to decode as stereo at
    // 44100 Hz and last one second within 0.06 s.
    AssetManager::loadMusic("tone", "tests\\fixtures\\tone.mp3");
    auto tone = AssetManager::getMusic("tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->getChannelCount(), 2u);
    EXPECT_EQ(tone->getSampleRate(), 44100u);
    EXPECT_NEAR(tone->getDuration().asSeconds(), 1.0f, 0.06f);
}

TEST_F(AssetManagerTest, ClearStopsAPlayingStreamEvenWhenSomeoneHoldsIt)
{
    AssetManager::loadMusic("tone", "tests/fixtures/tone.mp3");
    auto held = AssetManager::getMusic("tone");
    // held shares the stream, so clear() must stop it directly rather than rely on dropping its
    // own reference.
    held->play();
    EXPECT_EQ(held->getStatus(), sf::SoundSource::Playing);
    AssetManager::clear();
    EXPECT_EQ(held->getStatus(), sf::SoundSource::Stopped);
    EXPECT_TRUE(AssetManager::music().empty());
}

// Two skeletons falling together are both heard: an effect overlaps itself, on as many voices as
// the pool has, and the effect started first gives its voice up to the newest.
TEST_F(AssetManagerTest, AnEffectOverlapsItselfOnThePoolsVoices)
{
    AssetManager::loadSound("tone", "tests/fixtures/tone.mp3");
    ASSERT_TRUE(AssetManager::getSound("tone"));
    AssetManager::setVolume("tone", 50.f);
    struct Case {
        std::size_t plays;
        std::size_t playing;
    };
    // Up to voiceCount plays each get a voice; with three plays more than the pool holds, only
    // voiceCount voices play while playsOf still counts every call.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{AssetManager::voiceCount + 3, AssetManager::voiceCount}}) {
        SCOPED_TRACE(c.plays);
        // Pausing and clearing between cases empties the pool and the play count; the sound must
        // then be loaded again, since clear() drops it.
        AssetManager::pauseVoices();
        AssetManager::clear();
        AssetManager::loadSound("tone", "tests/fixtures/tone.mp3");
        for (std::size_t i = 0; i < c.plays; ++i)
            AssetManager::play("tone");
        EXPECT_EQ(AssetManager::voicesOf("tone", sf::SoundSource::Playing), c.playing);
        EXPECT_EQ(AssetManager::playsOf("tone"), c.plays);
        // A pause holds every voice, and lets every one go on.
        AssetManager::pauseVoices();
        EXPECT_EQ(AssetManager::voicesOf("tone", sf::SoundSource::Paused), c.playing);
        AssetManager::resumeVoices();
        EXPECT_EQ(AssetManager::voicesOf("tone", sf::SoundSource::Playing), c.playing);
    }
    AssetManager::clear();
    EXPECT_EQ(AssetManager::voicesOf("tone", sf::SoundSource::Playing), 0u);
    EXPECT_TRUE(AssetManager::sounds().empty());
}

// An effect from the level sounds from its side of the picture, as loud as can be anywhere in the
// picture and softer beyond it, never silent; one with no place sounds from the middle.
TEST_F(AssetManagerTest, APlacedEffectPansWithItsSideAndFadesWithItsDistance)
{
    AssetManager::loadSound("tone", "tests/fixtures/tone.mp3");
    // The listener sits at (500, 300) with half-width 400: pan is the horizontal offset over 400,
    // so (300 - 500) / 400 = -0.5 and (900 - 500) / 400 = 1, and 4000 / 400 stays at 1; gain is 1
    // anywhere inside the picture, 0.675 two half-widths (800) below, and 0.35 far off.
    AssetManager::hearFrom({500.f, 300.f}, 400.f);
    struct Case {
        const char* where;
        sf::Vector2f source;
        float pan;
        float gain;
    };
    const Case cases[] = {
        {"the middle", {500.f, 300.f}, 0.f, 1.f},
        {"halfway to the left edge", {300.f, 300.f}, -0.5f, 1.f},
        {"the right edge", {900.f, 300.f}, 1.f, 1.f},
        {"two half-widths below", {500.f, 1100.f}, 0.f, 0.675f},
        {"far off to the right", {4500.f, 300.f}, 1.f, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        AssetManager::play("tone", c.source);
        const AssetManager::SoundPlace heard = AssetManager::lastPlaceOf("tone");
        EXPECT_NEAR(heard.pan, c.pan, 1e-4f);
        EXPECT_NEAR(heard.gain, c.gain, 1e-4f);
    }
    AssetManager::play("tone");
    EXPECT_FLOAT_EQ(AssetManager::lastPlaceOf("tone").pan, 0.f);
    EXPECT_FLOAT_EQ(AssetManager::lastPlaceOf("tone").gain, 1.f);
    // Without a picture to hear from, nothing is placed.
    AssetManager::hearFrom({0.f, 0.f}, 0.f);
    AssetManager::play("tone", {4500.f, 300.f});
    EXPECT_FLOAT_EQ(AssetManager::lastPlaceOf("tone").gain, 1.f);
}

TEST_F(AssetManagerTest, NonMp3FilesAreNotClaimedByTheMp3Reader)
{
    // Text saved with an .mp3 name must be refused with the same message as a missing file.
    std::string path = (std::filesystem::temp_directory_path() / "quillmere_junk.mp3").string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fputs("this is not audio at all, just some text to resync on", f);
        std::fclose(f);
    }
    CoutCapture capture;
    AssetManager::loadMusic("junk", path);
    EXPECT_EQ(capture.text(), "The file has not been found...\n");
}

} // namespace
