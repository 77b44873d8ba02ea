#include "support/Events.hpp"
#include "characters/Kinds.hpp"
#include "support/GameSession.hpp"
#include "support/ScriptedPlay.hpp"

#include "characters/GameSettings.hpp"
#include "core/TickClock.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/PlayerAttackCP.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>

namespace {

// The display rates a player may have: a slow machine, a laptop, a desktop, and fast monitors.
constexpr double displayRates[] = {20.0, 30.0, 60.0, 144.0, 240.0};
// Every level of the campaign, the boss's hall first, each played alone, and the way its start
// lies open.
enum class Way { right, down, up };
struct LevelStart {
    const char* map;
    Way open;
};
const LevelStart levelStarts[] = {{"game.tmj", Way::right},
                                  {"crypt_door.tmj", Way::right},
                                  {"narrow_ways.tmj", Way::down},
                                  {"ring_of_graves.tmj", Way::up}};

std::shared_ptr<GameObject> player(GameSession& game)
{
    for (const auto& object : game.level().world.list())
        if (object->is(Kinds::player()))
            return object;
    return nullptr;
}

sf::Vector2f playerAt(GameSession& game) { return player(game)->getComponent<TransformationCP>()->getPosition(); }

// What the player's moves come to on one display: the figures that once changed with the rate.
struct Moves {
    float walkOneSecond = 0.f; // pixels walked holding "right" for one second of display time
    float dashCarries = 0.f;   // pixels a dash adds to that walk
    long long swordTicks = 0;  // ticks from the sword key until the sword can swing again
};

// Holds "right" for one second of the display's frames; with `dash`, taps the dash key a quarter
// of a second in. Answers the distance walked.
float walkOneSecond(const LevelStart& level, double rate, bool dash)
{
    GameSession game("", 1.0 / rate);
    game.level().mapFile = level.map;
    game.runTicks(1);
    game.clickStart();
    game.runTicks(1);
    EXPECT_EQ(game.currentScreen(), "Gameplay");
    const KeyBindings keys = GameSettings::current().keys;
    const sf::Keyboard::Key way = level.open == Way::right ? keys.right : level.open == Way::down ? keys.down : keys.up;
    // The distance along the way walked.
    const auto along = [&game, &level] {
        const sf::Vector2f at = playerAt(game);
        return level.open == Way::right ? at.x : level.open == Way::down ? at.y : -at.y;
    };
    const float start = along();
    game.post(events::keyPressed(way));
    const int frames = static_cast<int>(std::lround(rate));
    for (int frame = 0; frame < frames; ++frame) {
        if (dash && frame == frames / 4) {
            game.post(events::keyPressed(keys.dash));
            game.post(events::keyReleased(keys.dash));
        }
        game.frame();
    }
    game.post(events::keyReleased(way));
    game.runTicks(1);
    return along() - start;
}

Moves measure(const LevelStart& level, double rate)
{
    Moves moves;
    moves.walkOneSecond = walkOneSecond(level, rate, false);
    moves.dashCarries = walkOneSecond(level, rate, true) - moves.walkOneSecond;

    GameSession game("", 1.0 / rate);
    game.level().mapFile = level.map;
    game.runTicks(1);
    game.clickStart();
    game.runTicks(1);
    auto sword = player(game)->getComponent<PlayerAttackCP<ActionTrigger>>();
    const sf::Keyboard::Key key = GameSettings::current().keys.sword;
    // A tap shorter than a tick: pressed and released between two ticks, it still swings once.
    game.post(events::keyPressed(key));
    game.post(events::keyReleased(key));
    long long ticks = 0;
    bool swung = false;
    game.everyTick([&] {
        swung = swung || sword->attacking;
        ticks += swung && sword->attacking ? 1 : 0;
    });
    while (!swung || sword->attacking)
        game.frame();
    moves.swordTicks = ticks;
    return moves;
}

TEST(DisplayRate, WalkDashAndSwordComeOutTheSameAtEveryDisplayRateOnEveryLevel)
{
    for (const LevelStart& level : levelStarts) {
        SCOPED_TRACE(level.map);
        const Moves reference = measure(level, 60.0);
        std::cout << level.map << " at 60 fps: walking 1 s " << reference.walkOneSecond << " px, a dash carries "
                  << reference.dashCarries << " px, a sword cycle takes " << reference.swordTicks << " ticks"
                  << std::endl;
        EXPECT_GT(reference.walkOneSecond, 0.f);
        EXPECT_GT(reference.dashCarries, 0.f);
        EXPECT_GT(reference.swordTicks, 0);
        for (double rate : displayRates) {
            SCOPED_TRACE(std::to_string(rate) + " fps");
            const Moves moves = measure(level, rate);
            EXPECT_EQ(moves.walkOneSecond, reference.walkOneSecond);
            EXPECT_EQ(moves.dashCarries, reference.dashCarries);
            EXPECT_EQ(moves.swordTicks, reference.swordTicks);
        }
    }
}

// A player walking at an even pace is drawn moving by an even step every frame on any display,
// however the frames fall between the ticks: 180 px a second is 1.25 px a frame at 144 fps and
// 3.6 px at 50, where a drawing of the last tick alone would stand still in some frames and jump
// in others.
TEST(DisplayRate, AWalkIsDrawnMovingEvenlyEveryFrame)
{
    for (double rate : {50.0, 75.0, 144.0, 240.0}) {
        SCOPED_TRACE(std::to_string(rate) + " fps");
        GameSession game("", 1.0 / rate);
        game.clickStart();
        game.runTicks(1);
        ASSERT_EQ(game.currentScreen(), "Gameplay");
        auto transformation = player(game)->getComponent<TransformationCP>();
        const auto drawnX = [&] {
            TickClock::setBlend(game.blend());
            const float x = transformation->getPosition().x + transformation->drawnOffset().x;
            TickClock::setBlend(1.f);
            return x;
        };
        game.post(events::keyPressed(GameSettings::current().keys.right));
        // Under way first: the walk starts on a tick, not between two.
        game.runTicks(2);
        float before = drawnX();
        const float speed = transformation->getSpeed();
        ASSERT_GT(speed, 0.f);
        for (int frame = 0; frame < static_cast<int>(rate / 2); ++frame) {
            game.frame();
            const float x = drawnX();
            EXPECT_NEAR(x - before, speed / static_cast<float>(rate), 0.02f) << "frame " << frame;
            before = x;
        }
    }
}

// The scripted players decide once a tick; the display only decides how many ticks each drawn
// frame runs. Every one of them ends the same way, down to the hash of the whole state, whatever
// the display, and a slow display plays at full speed: a second of frames is a second of play.
TEST(DisplayRate, EveryScriptedPlayerEndsTheSameWhateverTheDisplay)
{
    const scripted::Script scripts[] = {scripted::Script::standsStill, scripted::Script::walksIntoBoss,
                                        scripted::Script::neverDashes, scripted::Script::winner};
    for (scripted::Script script : scripts) {
        SCOPED_TRACE(scripted::nameOf(script));
        const scripted::Outcome reference = scripted::play(scripted::Play(script));
        std::cout << scripted::nameOf(script) << ": " << reference.screen << " after " << reference.simulatedSeconds
                  << " simulated s" << std::endl;
        EXPECT_NE(reference.screen, "Gameplay") << "the run must end within its time";
        for (double rate : displayRates) {
            if (rate == 60.0)
                continue;
            SCOPED_TRACE(std::to_string(rate) + " fps");
            scripted::Play play{script};
            play.displaySeconds = 1.0 / rate;
            const scripted::Outcome run = scripted::play(play);
            EXPECT_EQ(run.screen, reference.screen);
            EXPECT_EQ(run.ticks, reference.ticks);
            EXPECT_EQ(run.report, reference.report);
            // Full speed on any display: the frames drawn took as long as the play they showed,
            // give or take the frames that switched screens.
            EXPECT_NEAR(static_cast<double>(run.framesDrawn) / rate, run.simulatedSeconds, 3.0 / rate);
        }
    }
}

} // namespace
