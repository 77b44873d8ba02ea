#include "support/GameSession.hpp"
#include "support/PlayerBot.hpp"
#include "support/ScriptedRecordings.hpp"
#include "support/VirtualPad.hpp"

#include "characters/GameSettings.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/SdlJoystick.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "screens/MenuState.hpp"
#include "screens/OptionsState.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

// Four pads as Linux shows them, with mapping lines written from each pad's layout in SDL's
// mapping format: which raw button, axis or hat direction is each role.
struct PadCase {
    VirtualPad::Kind kind;
    PadStyle style;
    // What the south and west buttons say on this pad.
    const char* southLabel;
    const char* westLabel;
    const char* recording;
};

// The Xbox 360 pad's layout under Linux's xpad driver; Steam's virtual pad shows itself the same way.
const char* const xinputLayout =
    "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,leftstick:b9,rightstick:b10,"
    "leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,dpup:h0.1,dpright:h0.2,dpdown:h0.4,"
    "dpleft:h0.8,";

const PadCase pads[] = {
    {{"Xbox 360 Controller", 0x045e, 0x028e, 11, 6, 1, xinputLayout}, PadStyle::Xbox, "A", "X", scripted::padXbox360},
    {{"Sony DualShock 4", 0x054c, 0x05c4, 13, 6, 1,
      "a:b0,b:b1,y:b2,x:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,guide:b10,leftstick:b11,"
      "rightstick:b12,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,dpup:h0.1,dpright:h0.2,"
      "dpdown:h0.4,dpleft:h0.8,"},
     PadStyle::PlayStation,
     "Cross",
     "Square",
     scripted::padDualShock4},
    {{"Nintendo Switch Pro Controller", 0x057e, 0x2009, 16, 4, 1,
      "a:b0,b:b1,y:b2,x:b3,leftshoulder:b5,rightshoulder:b6,lefttrigger:b7,righttrigger:b8,back:b9,start:b10,"
      "guide:b11,leftstick:b12,rightstick:b13,leftx:a0,lefty:a1,rightx:a2,righty:a3,dpup:h0.1,dpright:h0.2,"
      "dpdown:h0.4,dpleft:h0.8,"},
     PadStyle::Nintendo,
     "B",
     "Y",
     scripted::padSwitchPro},
    {{"Steam Virtual Gamepad", 0x28de, 0x11ff, 11, 6, 1, xinputLayout},
     PadStyle::Xbox,
     "A",
     "X",
     scripted::padSteamVirtual},
};

// A drift a worn stick shows at rest, inside the default dead zone.
constexpr float drift = 0.15f;
constexpr long long loseWithinTicks = 5 * 60 * 60;
// Within this distance of the boss the hero is in the reach of her blow.
constexpr float bossReachPixels = 250.f;

// The game with SDL's pads in place of the session's scripted ones, and the test's hand on one.
class PadPlayer {
public:
    PadPlayer(GameSession& game, const VirtualPad::Kind& kind)
        : session(game), sdl(std::make_shared<SdlJoystick>()), pad(kind)
    {
        Joystick::setBackend(sdl);
    }

    // Presses a button for one tick and lets go in the next.
    void tap(PadButton button)
    {
        pad.hold(button);
        session.runTicks(1);
        pad.release(button);
        session.runTicks(1);
    }

    GameSession& session;
    std::shared_ptr<SdlJoystick> sdl;
    VirtualPad pad;
};

// With QUILLMERE_PAD_SHOTS set to a folder, the screens the pad's prompts show on are saved there
// for a person to look at.
void shoot(GameSession& game, const PadCase& c, const char* screen)
{
    if (const char* folder = std::getenv("QUILLMERE_PAD_SHOTS"))
        game.screenshot().saveToFile(std::string(folder) + "/" + c.recording + "_" + screen + ".png");
}

std::shared_ptr<GameObject> playerOf(GameSession& game)
{
    for (const auto& object : game.level().world.list())
        if (object->getId().find("Player") != std::string::npos)
            return object;
    return nullptr;
}

// The whole game by pad alone: title, options (a button rebound, one clash refused), the level
// (a drifting stick stands still, Start pauses and south resumes), walking into the boss until the
// defeat screen, south there to play again, and an unplugged pad pausing the level.
void playByPad(const PadCase& c)
{
    GameSettings::current() = GameSettings();
    GameSession game(c.recording);
    PadPlayer hand(game, c.kind);
    ASSERT_TRUE(hand.pad.attached()) << hand.pad.error();
    game.runTicks(2);
    ASSERT_TRUE(Joystick::active().has_value()) << "a pad plugged in works at once, without a menu";
    EXPECT_EQ(Joystick::activeStyle(), c.style);

    // The title names the pad's own south button once the pad is used.
    hand.pad.push(PadAxis::LeftY, drift);
    game.runTicks(10);
    auto menu = std::dynamic_pointer_cast<MenuState>(GameStateManager::instance().getCurrent());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getButtons().focused(), "Start") << "a drifting stick moves no menu focus";
    hand.tap(PadButton::DPadDown);
    EXPECT_EQ(menu->getButtons().focused(), "Options");
    EXPECT_NE(menu->hintMessage().find(c.southLabel), std::string::npos) << menu->hintMessage();
    shoot(game, c, "title");

    // Options: the dash goes to north; the sword cannot take north too.
    hand.tap(PadButton::South);
    ASSERT_EQ(game.currentScreen(), "Options");
    auto options = std::dynamic_pointer_cast<OptionsState>(GameStateManager::instance().getCurrent());
    ASSERT_TRUE(options);
    while (options->getPanel().getButtons().focused() != "Pad dash")
        hand.tap(PadButton::DPadDown);
    hand.tap(PadButton::South);
    EXPECT_EQ(options->getPanel().waitingForButton(), "dash");
    hand.tap(PadButton::North);
    EXPECT_EQ(GameSettings::current().pad.dash, PadButton::North);
    hand.tap(PadButton::DPadDown);
    hand.tap(PadButton::South);
    hand.tap(PadButton::North);
    EXPECT_EQ(GameSettings::current().pad.sword, PadButton::West) << "a button two actions share is refused";
    EXPECT_NE(options->getPanel().message().find("already"), std::string::npos) << options->getPanel().message();
    shoot(game, c, "options");
    // And back: the dash on south again, so that south dashes in the level as by default.
    hand.tap(PadButton::DPadUp);
    hand.tap(PadButton::South);
    hand.tap(PadButton::South);
    EXPECT_EQ(GameSettings::current().pad.dash, PadButton::South);
    hand.tap(PadButton::East);
    ASSERT_EQ(game.currentScreen(), "Menu") << "east goes back";

    menu = std::dynamic_pointer_cast<MenuState>(GameStateManager::instance().getCurrent());
    while (menu->getButtons().focused() != "Start")
        hand.tap(PadButton::DPadUp);
    hand.tap(PadButton::South);
    ASSERT_EQ(game.currentScreen(), "Gameplay");

    // The drift moves nobody.
    auto player = playerOf(game);
    ASSERT_TRUE(player);
    hand.pad.push(PadAxis::LeftX, drift);
    hand.pad.push(PadAxis::LeftY, -drift);
    const sf::Vector2f start = player->getComponent<TransformationCP>()->getPosition();
    game.runTicks(60);
    shoot(game, c, "level");
    EXPECT_EQ(player->getComponent<TransformationCP>()->getPosition(), start) << "a 15% drift stays still";
    hand.pad.push(PadAxis::LeftX, 0.f);
    hand.pad.push(PadAxis::LeftY, 0.f);

    // Start pauses; south on "Resume" plays on.
    hand.tap(PadButton::Start);
    EXPECT_TRUE(game.level().paused);
    EXPECT_TRUE(game.level().pauseOverlay.isMenuOpen());
    shoot(game, c, "pause");
    hand.tap(PadButton::South);
    EXPECT_FALSE(game.level().paused);

    // To the boss by the stick, never dashing nor fighting, until she wins.
    PlayerBot::Options walker;
    walker.dash = false;
    walker.fight = false;
    walker.pushIntoBoss = true;
    walker.hands = [&hand](const std::set<sf::Keyboard::Key>& held, bool swing, bool dash) {
        const float x =
            static_cast<float>(held.count(sf::Keyboard::D)) - static_cast<float>(held.count(sf::Keyboard::A));
        const float y =
            static_cast<float>(held.count(sf::Keyboard::S)) - static_cast<float>(held.count(sf::Keyboard::W));
        hand.pad.push(PadAxis::LeftX, x);
        hand.pad.push(PadAxis::LeftY, y);
        hand.pad.hold(PadButton::West, swing);
        hand.pad.hold(PadButton::South, dash);
    };
    PlayerBot bot(game, walker);
    float distanceToBoss = 0.f;
    game.everyTick([&] {
        bot.act();
        if (game.currentScreen() != "Gameplay")
            return;
        std::shared_ptr<GameObject> boss;
        for (const auto& object : game.level().world.list())
            if (object->getId().find("Boss") != std::string::npos)
                boss = object;
        if (auto hero = playerOf(game); hero && boss) {
            const sf::Vector2f apart = hero->getComponent<TransformationCP>()->getPosition() -
                                       boss->getComponent<TransformationCP>()->getPosition();
            distanceToBoss = std::hypot(apart.x, apart.y);
        }
    });
    const long long end = game.ticks() + loseWithinTicks;
    while (game.currentScreen() == "Gameplay" && game.ticks() < end)
        game.frame();
    game.everyTick(nullptr);
    hand.pad.push(PadAxis::LeftX, 0.f);
    hand.pad.push(PadAxis::LeftY, 0.f);
    std::cout << c.kind.name << ": " << game.currentScreen() << " after " << game.simulatedSeconds() << " simulated s"
              << std::endl;
    ASSERT_EQ(game.currentScreen(), "Loose");
    EXPECT_LT(distanceToBoss, bossReachPixels) << "the stick took the hero all the way to the boss";

    // South on the defeat screen plays again; pulling the pad out pauses the level and says so.
    game.runTicks(2);
    hand.tap(PadButton::South);
    ASSERT_EQ(game.currentScreen(), "Gameplay");
    hand.pad.unplug();
    game.runTicks(2);
    EXPECT_TRUE(game.level().paused);
    EXPECT_NE(game.level().pauseOverlay.noteText().find("unplugged"), std::string::npos);
    shoot(game, c, "unplugged");
    EXPECT_FALSE(Joystick::active().has_value());
}

TEST(VirtualPads, EachKindOfPadPlaysFromTheTitleToTheEndScreenAlone)
{
    for (const PadCase& c : pads) {
        SCOPED_TRACE(c.kind.name);
        playByPad(c);
    }
}

} // namespace
