#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"

#include "enemies/SpawnerCP.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/PlayerAttackCP.hpp"
#include "player/StatsCP.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/Music.hpp>

#include <algorithm>
#include <fstream>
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
// What the resident size may move by after the warm-up, for all remaining rounds together.
constexpr double residentBoundMegabytes = 16.0;

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long long totalPages = 0;
    long long residentPages = 0;
    statm >> totalPages >> residentPages;
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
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
    if (auto sword = object.getComponent<PlayerAttackCP<sf::Keyboard::Key>>())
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
         << game.window.getView().getCenter().x << "," << game.window.getView().getCenter().y
         << " render list " << GameplayState::renderList().size() << " won " << level.won << " lost " << level.lost;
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

    const double settled = resident[warmUpRounds];
    const double highest = *std::max_element(resident.begin() + warmUpRounds, resident.end());
    std::cout << "resident MB at each start:";
    for (double megabytes : resident)
        std::cout << " " << static_cast<int>(megabytes + 0.5);
    std::cout << "\nafter warm-up " << settled << " MB, highest " << highest << " MB, last " << resident.back()
              << " MB, " << game.simulatedSeconds() << " simulated s" << std::endl;
    EXPECT_LT(highest - settled, residentBoundMegabytes);
}

} // namespace
