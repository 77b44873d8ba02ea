/*
 * Runs the scripted players through an in-process game session: play takes one level from the
 * title menu, and playCampaign walks every campaign level with retries. Both set the difficulty,
 * click Start, and register an every-tick callback in which the PlayerBot picked by botFor decides
 * its keys; standsStill gets no bot. In play, Watch copies health, blows and the distance to the
 * boss into the Outcome after each tick. Both clear the callback before returning, because it
 * captures locals by reference.
 */
#include "ScriptedPlay.hpp"

#include "GameSession.hpp"
#include "boss/BossAttackCP.hpp"
#include "boss/BossAbility.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/StatsCP.hpp"
#include "characters/CampaignRun.hpp"
#include "characters/RunStats.hpp"
#include "core/GameStateManager.hpp"
#include "map/Campaign.hpp"
#include "screens/ScreenNames.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace scripted {

namespace {

// QUILLMERE_BOT_SHOTS=<folder> keeps a picture of the winner every other simulated second.
constexpr long long ticksPerShot = 120;

// Returns the first object whose id contains the text, so "Boss" matches any id with those letters
// inside; null when there is none.
std::shared_ptr<GameObject> find(GameSession& game, const char* idPart)
{
    for (const auto& object : game.level().world.list())
        if (object->getId().find(idPart) != std::string::npos)
            return object;
    return nullptr;
}

// Maps each script to bot options, where nullopt means no bot at all; the final return covers
// values outside the enum.
std::optional<PlayerBot::Options> botFor(Script script, unsigned int seed)
{
    PlayerBot::Options options;
    switch (script) {
    case Script::human:
        return PlayerBot::humanLimits(seed);
    case Script::winner:
        return options;
    case Script::standsStill:
        return std::nullopt;
    case Script::walksIntoBoss:
        options.dash = false;
        options.fight = false;
        options.pushIntoBoss = true;
        return options;
    case Script::neverDashes:
        options.dash = false;
        return options;
    }
    return std::nullopt;
}

// Watches the level after every tick: the boss's blows as they end, the player's health and
// distance to the boss.
struct Watch {
    void look(GameSession& game, Outcome& outcome)
    {
        // Run stats are copied before the boss and player lookups, so they stay current even on a
        // level where either is missing.
        const RunStats& run = game.level().runStats;
        outcome.blowsTaken = run.blowsTaken;
        outcome.shortestWarningSeconds = run.shortestWarningSeconds;
        auto boss = find(game, "Boss");
        auto player = find(game, "Player");
        if (!boss || !player)
            return;
        // Distance between the two transforms: an offset of (30, 40) gives 50.
        const sf::Vector2f d = player->getComponent<TransformationCP>()->getPosition() -
                               boss->getComponent<TransformationCP>()->getPosition();
        outcome.lastDistanceToBoss = std::sqrt(d.x * d.x + d.y * d.y);
        auto scheduler = boss->getComponent<BossAttackCP>();
        auto stats = player->getComponent<StatsCP>();
        if (auto bossStats = boss->getComponent<StatsCP>())
            outcome.bossHealth = bossStats->health;
        if (!scheduler || !stats)
            return;
        // Reset each tick and summed afresh over every ability, so the outcome holds the current
        // totals instead of piling them up tick after tick.
        outcome.blowsLanded = outcome.blowsDodged = 0;
        for (const auto& ability : scheduler->abilities) {
            outcome.blowsLanded += ability->blowsLanded();
            outcome.blowsDodged += ability->blowsAvoided();
        }
        outcome.health = stats->health;
        outcome.maxHealth = stats->maxHealth;
    }
};

} // namespace

const char* nameOf(Script script)
{
    switch (script) {
    case Script::winner:
        return "the winner";
    case Script::standsStill:
        return "stands still at the start";
    case Script::walksIntoBoss:
        return "walks straight into the boss without dashing";
    case Script::neverDashes:
        return "fights its way to the boss and at it but never dashes";
    case Script::human:
        return "fights with a person's limits";
    }
    return "";
}

Outcome play(const Play& play)
{
    Outcome outcome;
    // Set before the session is created and before Start is clicked.
    GameSettings::current().difficulty = play.difficulty;
    GameSession game(play.recordingName, play.displaySeconds);
    // "Start" is clicked in the first tick, however many ticks the first frame holds.
    game.clickStart();
    game.runTicks(1);
    // When Start did not reach gameplay, only the screen it reached is reported.
    if (game.currentScreen() != "Gameplay") {
        outcome.screen = game.currentScreen();
        return outcome;
    }

    std::optional<PlayerBot> bot;
    if (auto options = botFor(play.script, play.seed))
        bot.emplace(game, *options);
    Watch watch;
    bool onLevel = true;
    // Runs inside each tick, not each frame, so with a long display time a frame holding several
    // ticks still gets one bot decision per tick.
    game.everyTick([&] {
        // What the last tick left on the level, then the bot's keys for this one.
        onLevel = game.currentScreen() == "Gameplay";
        // Watched only while on the level, so the outcome keeps the values of the last tick on the
        // level after the run leaves it.
        if (onLevel)
            watch.look(game, outcome);
        if (bot)
            bot->act();
    });
    // Pictures are taken only for the winner script, and only when the environment variable names
    // a folder.
    const char* shots = play.script == Script::winner ? std::getenv("QUILLMERE_BOT_SHOTS") : nullptr;
    // Counted from after the Start tick, so tickLimit bounds the level's ticks.
    const long long end = game.ticks() + play.tickLimit;
    while (game.currentScreen() == "Gameplay" && game.ticks() < end) {
        // Decided from the tick count before the frame runs: every 120 ticks.
        const bool shoot = shots && game.ticks() % ticksPerShot == 0;
        game.frame();
        // look runs only while the level is still up after the frame.
        if (play.look && game.currentScreen() == "Gameplay")
            play.look(game);
        if (shoot)
            game.screenshot().saveToFile(std::string(shots) + "/bot_" + std::to_string(game.ticks()) + ".png");
    }
    // The callback captures bot, watch and outcome by reference, so it is cleared before they go
    // out of scope.
    game.everyTick(nullptr);

    outcome.screen = game.currentScreen();
    outcome.ticks = game.ticks();
    outcome.framesDrawn = game.framesDrawn();
    outcome.simulatedSeconds = game.simulatedSeconds();
    outcome.report = game.runReport().json();
    if (bot) {
        outcome.kills = bot->skeletonsKilled();
        outcome.swings = bot->swings();
        outcome.dashes = bot->dashes();
    }
    return outcome;
}

bool CampaignOutcome::cleared() const
{
    // An empty list counts as not cleared, so a campaign that never reached gameplay does not
    // pass.
    for (const LevelOutcome& level : levels)
        if (!level.cleared)
            return false;
    return !levels.empty();
}

CampaignOutcome playCampaign(const Play& play, int triesPerLevel)
{
    CampaignOutcome outcome;
    GameSettings::current().difficulty = play.difficulty;
    GameSession game(play.recordingName, play.displaySeconds);
    const Campaign campaign = Campaign::read(std::filesystem::path("Assets") / Campaign::fileName);
    CampaignRun& run = CampaignRun::shared();
    // The level loop below walks run.levels, the list filled here.
    for (const CampaignLevel& level : campaign.levels)
        run.levels.push_back({level.map, level.title, level.music, level.rule});
    game.clickStart();
    game.runTicks(1);
    if (game.currentScreen() != ScreenNames::gameplay)
        return outcome;

    std::optional<PlayerBot> bot;
    if (auto options = botFor(play.script, play.seed))
        bot.emplace(game, *options);
    // Only the bot acts per tick; the results come from the screens reached and from RunStats.
    game.everyTick([&] {
        if (bot)
            bot->act();
    });
    // The first button of an end screen is the way on: "Next level" after a win, "Retry" after a
    // defeat.
    const auto firstButton = [&game] {
        game.clickStart();
        game.runTicks(1);
    };
    for (std::size_t index = 0; index < run.levels.size(); ++index) {
        LevelOutcome level;
        level.title = run.levels[index].title;
        // With 3 tries and every try lost, tries 1 and 2 each click Retry, and try 3 ends with 3
        // deaths and no click.
        while (!level.cleared && level.tries < triesPerLevel) {
            ++level.tries;
            const long long start = game.ticks();
            while (game.currentScreen() == ScreenNames::gameplay && game.ticks() < start + play.tickLimit)
                game.frame();
            // Ticks become seconds through the fixed tick length, summed over every try.
            level.simulatedSeconds += static_cast<double>(game.ticks() - start) * GameSession::tickSeconds;
            level.cleared = game.currentScreen() == ScreenNames::win;
            if (game.currentScreen() != ScreenNames::gameplay)
                level.damageTaken += RunStats::lastRun().damageTaken;
            if (game.currentScreen() == ScreenNames::loose) {
                ++level.deaths;
                if (level.tries < triesPerLevel)
                    firstButton();
            } else if (!level.cleared)
                break; // a try that never ends: nobody plays it again
        }
        outcome.simulatedSeconds += level.simulatedSeconds;
        outcome.levels.push_back(level);
        // After the last level nothing is clicked, so its end screen or running level is left as
        // it is.
        if (index + 1 == run.levels.size())
            break;
        if (level.cleared) {
            firstButton();
        } else {
            // Given up: to the title, and from there into the next level.
            if (game.currentScreen() == ScreenNames::gameplay) {
                GameStateManager::instance().request(ScreenNames::menu);
                game.runTicks(1);
            }
            // The shared run is pointed at the next level before gameplay is requested.
            run.start(index + 1);
            GameStateManager::instance().request(ScreenNames::gameplay);
            game.runTicks(1);
        }
    }
    // Clears the callback, which captures the local bot by reference.
    game.everyTick(nullptr);
    return outcome;
}

} // namespace scripted
