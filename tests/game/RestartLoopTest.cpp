#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"

#include "enemies/SpawnerCP.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/PlayerAttackCP.hpp"
#include "characters/StatsCP.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/Music.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace {

constexpr int rounds = 25;
constexpr long long roundLimitFrames = 3 * 60 * 60;
// One sword swing ends the boss; one skeleton's strike ends the player.
constexpr int bossHealthForQuickWin = 1;
constexpr int playerHealthForQuickLoss = 1;
// A music stream started by init has played next to nothing when the first frame is taken.
constexpr float freshMusicSeconds = 1.f;
// Rounds before the memory figure settles (allocator pools, driver caches, decoded fonts).
constexpr int warmUpRounds = 3;
// What the resident size may grow by after the warm-up, for all remaining rounds together.
constexpr double residentBoundMegabytes = 16.0;

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long long totalPages = 0;
    long long residentPages = 0;
    statm >> totalPages >> residentPages;
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The growth of the resident size over the rounds from `first` on, read from its trend: the
// least-squares line through every round's figure, taken from the first round to the last. A leak
// of so much a start shows in full, as a difference of two rounds would show it; one round's
// passing spike (an allocator's pool, the sanitizer's quarantine) moves the line by a fraction
// of its height only.
double trendGrowth(const std::vector<double>& samples, std::size_t first)
{
    const std::size_t count = samples.size() - first;
    double meanRound = 0.0;
    double meanSize = 0.0;
    for (std::size_t i = first; i < samples.size(); ++i) {
        meanRound += static_cast<double>(i);
        meanSize += samples[i];
    }
    meanRound /= static_cast<double>(count);
    meanSize /= static_cast<double>(count);
    double covariance = 0.0;
    double variance = 0.0;
    for (std::size_t i = first; i < samples.size(); ++i) {
        covariance += (static_cast<double>(i) - meanRound) * (samples[i] - meanSize);
        variance += (static_cast<double>(i) - meanRound) * (static_cast<double>(i) - meanRound);
    }
    return covariance / variance * static_cast<double>(samples.size() - 1 - first);
}

std::string describe(const GameObject& object)
{
    std::ostringstream text;
    text << object.getId() << " [";
    for (const auto& component : object.getAllComponents()) {
        const Component& c = *component;
        text << " " << c.getId() << ":" << typeid(c).name();
    }
    text << " ]";
    if (auto place = object.getComponent<TransformationCP>())
        text << " at " << place->getPosition().x << "," << place->getPosition().y;
    if (auto stats = object.getComponent<StatsCP>())
        text << " health " << stats->health << "/" << stats->maxHealth << " dead " << stats->isDead;
    if (auto sword = object.getComponent<PlayerAttackCP<ActionTrigger>>())
        text << " sword targets " << sword->targets.size();
    // Enemies wait inside their spawner until released; they must come fresh as well.
    if (auto spawner = object.getComponent<SpawnerCP>())
        for (const auto& enemy : spawner->enemies)
            text << " holds " << describe(*enemy);
    return text.str();
}

// What a level looks like right after it was built, in text, so that two starts compare line by line.
std::vector<std::string> levelAtStart(GameSession& game)
{
    GameplayState& level = game.level();
    std::vector<std::string> lines;
    for (const auto& object : level.gameObjects)
        lines.push_back(describe(*object));
    std::ostringstream view;
    view << "camera " << level.camera.getCenter().x << "," << level.camera.getCenter().y << " size "
         << level.camera.getSize().x << "," << level.camera.getSize().y << " window view "
         << game.window.getView().getCenter().x << "," << game.window.getView().getCenter().y << " render list "
         << GameplayState::renderList().size() << " won " << level.won << " lost " << level.lost;
    lines.push_back(view.str());
    return lines;
}

void expectFreshMusic(GameSession& game)
{
    const auto& music = game.level().music;
    ASSERT_TRUE(music);
    EXPECT_EQ(music->getStatus(), sf::SoundSource::Playing);
    EXPECT_LT(music->getPlayingOffset().asSeconds(), freshMusicSeconds);
}

std::shared_ptr<GameObject> find(GameSession& game, const char* idPart)
{
    for (const auto& object : game.level().gameObjects)
        if (object->idContains(idPart))
            return object;
    return nullptr;
}

// A win by the bot's sword on a boss left with almost no health.
void winQuickly(GameSession& game)
{
    find(game, "Boss")->getComponent<StatsCP>()->health = bossHealthForQuickWin;
    PlayerBot bot(game);
    const long long end = game.ticks() + roundLimitFrames;
    while (game.currentScreen() == "Gameplay" && game.ticks() < end) {
        bot.act();
        game.frame();
    }
}

// A loss to the first skeleton that reaches a player standing at the start with almost no health.
void loseQuickly(GameSession& game)
{
    find(game, "Player")->getComponent<StatsCP>()->health = playerHealthForQuickLoss;
    const long long end = game.ticks() + roundLimitFrames;
    while (game.currentScreen() == "Gameplay" && game.ticks() < end)
        game.frame();
}

// The measure itself, on figures like the ones it meets: a spike of one round (the sanitizer
// build once showed 19 MB) passes, a leak of three quarters of a megabyte a start does not.
TEST(RestartLoop, TheMemoryTrendSeesALeakButNotOneRoundsSpike)
{
    struct Case {
        const char* name;
        std::function<double(int round)> size;
        bool leaks;
    };
    const Case cases[] = {
        {"flat", [](int) { return 180.0; }, false},
        {"flat with a spike at the end", [](int round) { return round == rounds ? 199.1 : 180.0; }, false},
        {"flat with a spike after the warm-up", [](int round) { return round == warmUpRounds ? 160.0 : 180.0; }, false},
        {"noisy but flat", [](int round) { return 180.0 + (round % 3) * 2.5; }, false},
        {"0.75 MB a start", [](int round) { return 180.0 + 0.75 * round; }, true},
        {"a lasting step of 20 MB halfway", [](int round) { return round > rounds / 2 ? 200.0 : 180.0; }, true},
    };
    for (const auto& c : cases) {
        std::vector<double> figures;
        for (int round = 0; round <= rounds; ++round)
            figures.push_back(c.size(round));
        EXPECT_EQ(trendGrowth(figures, warmUpRounds) >= residentBoundMegabytes, c.leaks) << c.name;
    }
}

TEST(RestartLoop, EveryStartBuildsTheSameFreshLevelAndMemoryStaysFlat)
{
    GameSession game;
    game.frame(true);
    ASSERT_EQ(game.currentScreen(), "Menu");
    game.clickStart();
    game.frame(true);
    ASSERT_EQ(game.currentScreen(), "Gameplay");
    const std::vector<std::string> first = levelAtStart(game);
    expectFreshMusic(game);

    std::vector<double> resident{residentMegabytes()};
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool win = round % 2 == 1;
        if (win)
            winQuickly(game);
        else
            loseQuickly(game);
        ASSERT_EQ(game.currentScreen(), win ? "Win" : "Loose");
        game.frame(true);

        game.clickStart();
        game.frame(true);
        ASSERT_EQ(game.currentScreen(), "Gameplay");
        EXPECT_EQ(levelAtStart(game), first);
        expectFreshMusic(game);
        resident.push_back(residentMegabytes());
    }

    const double growth = trendGrowth(resident, warmUpRounds);
    std::cout << "resident MB at each start:";
    for (double megabytes : resident)
        std::cout << " " << static_cast<int>(megabytes + 0.5);
    std::cout << "\nafter warm-up " << resident[warmUpRounds] << " MB, last " << resident.back()
              << " MB, growth along the trend " << growth << " MB, " << game.simulatedSeconds() << " simulated s"
              << std::endl;
    EXPECT_LT(growth, residentBoundMegabytes);
}

} // namespace
