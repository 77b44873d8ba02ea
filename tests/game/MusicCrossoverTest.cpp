// The campaign's music from one level into the next, through the victory screen, as the real
// screens play it: the won level's piece goes on under the victory and falls while the next
// level's rises, and at no tick is nothing heard.
#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"

#include "characters/CampaignRun.hpp"
#include "core/MusicDeck.hpp"
#include "map/Campaign.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr long long levelLimitTicks = 4 * 60 * 60;
constexpr int ticksOnTheVictory = 90;
// The crossfade and a little more.
const int crossoverTicks = static_cast<int>(MusicDeck::crossfadeSeconds / GameSession::tickSeconds) + 30;

struct Heard {
    std::string file;
    const sf::Music* stream;
    float volume;
    bool playing;
};

struct Tick {
    std::string screen;
    std::vector<Heard> pieces;

    const Heard* piece(const std::string& file) const
    {
        for (const Heard& heard : pieces)
            if (heard.file == file)
                return &heard;
        return nullptr;
    }
    float total() const
    {
        float sum = 0.f;
        for (const Heard& heard : pieces)
            sum += heard.playing ? heard.volume : 0.f;
        return sum;
    }
};

Tick sample(GameSession& game)
{
    Tick tick{game.currentScreen(), {}};
    for (const MusicDeck::Piece& piece : MusicDeck::shared().pieces())
        tick.pieces.push_back({piece.file, piece.stream.get(), piece.stream->getVolume(),
                               piece.stream->getStatus() == sf::SoundSource::Playing});
    return tick;
}

TEST(MusicCrossover, AWonLevelsMusicFallsWhileTheNextLevelsRisesAndNeverLeavesSilence)
{
    GameSession game;
    const Campaign campaign = Campaign::read(std::filesystem::path("Assets") / Campaign::fileName);
    ASSERT_TRUE(campaign.ok()) << campaign.error;
    ASSERT_GE(campaign.levels.size(), 2u);
    for (const CampaignLevel& level : campaign.levels)
        CampaignRun::shared().levels.push_back({level.map, level.title, level.music, level.rule});
    const std::string first = campaign.levels[0].music;
    const std::string second = campaign.levels[1].music;
    ASSERT_NE(first, second);

    game.clickStart();
    game.runTicks(1);
    ASSERT_EQ(game.currentScreen(), "Gameplay");
    const Tick start = sample(game);
    ASSERT_EQ(start.pieces.size(), 1u);
    ASSERT_EQ(start.pieces[0].file, first);
    // A level started from the title, with nothing heard before it, starts at its full loudness.
    const float full = start.pieces[0].volume;
    ASSERT_GT(full, 0.f);
    const sf::Music* firstStream = start.pieces[0].stream;

    PlayerBot bot(game);
    game.everyTick([&] { bot.act(); });
    const long long end = game.ticks() + levelLimitTicks;
    while (game.currentScreen() == "Gameplay" && game.ticks() < end)
        game.frame();
    ASSERT_EQ(game.currentScreen(), "Win") << "the first level was not won";

    std::vector<Tick> ticks;
    game.everyTick([&] { ticks.push_back(sample(game)); });
    game.runTicks(ticksOnTheVictory);
    game.clickStart(); // "Next level", the focused first button
    game.runTicks(crossoverTicks);
    game.everyTick(nullptr);

    std::size_t crossing = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE("tick " + std::to_string(i) + " on " + ticks[i].screen);
        const Tick& now = ticks[i];
        // Never a moment of silence, nor a moment louder than one piece at full: the two curves
        // together hold at least the loudness of one.
        EXPECT_GE(now.total(), full * 0.999f);
        EXPECT_LE(now.pieces.size(), 2u);
        const Heard* old = now.piece(first);
        const Heard* next = now.piece(second);
        if (now.screen == "Win") {
            // The won level's own stream plays on under the victory, untouched.
            ASSERT_TRUE(old);
            EXPECT_EQ(old->stream, firstStream);
            EXPECT_TRUE(old->playing);
            EXPECT_FLOAT_EQ(old->volume, full);
            EXPECT_FALSE(next);
            continue;
        }
        ASSERT_EQ(now.screen, "Gameplay");
        ASSERT_TRUE(next) << "the next level's music is not heard";
        if (crossing++ == 0)
            continue;
        const Tick& before = ticks[i - 1];
        // The new piece only rises, the old only falls, one stream each all the way.
        EXPECT_GE(next->volume, before.piece(second)->volume);
        if (old) {
            EXPECT_EQ(old->stream, firstStream) << "the old piece was started again";
            EXPECT_TRUE(old->playing);
            ASSERT_TRUE(before.piece(first));
            EXPECT_LT(old->volume, before.piece(first)->volume);
            EXPECT_LE(next->volume, full);
        }
    }
    EXPECT_GT(crossing, static_cast<std::size_t>(MusicDeck::crossfadeSeconds / GameSession::tickSeconds));
    // Once crossed, the next level's piece plays alone at its full loudness.
    const Tick& last = ticks.back();
    ASSERT_EQ(last.pieces.size(), 1u);
    EXPECT_EQ(last.pieces[0].file, second);
    EXPECT_FLOAT_EQ(last.pieces[0].volume, full);
    EXPECT_EQ(CampaignRun::shared().current, 1u);
}

} // namespace
