// The keyboard player with keys of their own, read from a settings file as the game reads it.
#include "support/LevelHarness.hpp"

#include "core/Settings.hpp"
#include "core/SettingsFile.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/AnimatedGraphicsCP.hpp"
#include "player/ControlsUI.hpp"
#include "player/DashCP.hpp"
#include "player/StatsCP.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr float dt = 1.f / 64.f;
const char* const fixtureMap = "player_walls.tmj";
using Key = sf::Keyboard::Key;
using Row = Player_Animationtype;

const char* const reboundKeys = "[keys]\n"
                                "up = Up\n"
                                "left = Left\n"
                                "down = Down\n"
                                "right = Right\n"
                                "dash = LShift\n"
                                "sword = K\n";

// Settings as the game starts with them: parsed from the file's text, then current.
void useSettings(const std::string& text)
{
    std::ostringstream console;
    Settings::current() = SettingsFile::parse(text, "test", console);
    ASSERT_EQ(console.str(), "");
}

struct Hero {
    explicit Hero(const LevelHarness& level)
        : object(level.find("Player")), transformation(object->getComponent<TransformationCP>()),
          animation(object->getComponent<PlayerAnimationCP>()), stats(object->getComponent<StatsCP>())
    {
    }
    std::shared_ptr<GameObject> object;
    std::shared_ptr<TransformationCP> transformation;
    std::shared_ptr<PlayerAnimationCP> animation;
    std::shared_ptr<StatsCP> stats;
};

} // namespace

TEST(KeyBinding, ReboundSwordKeySwingsAndLeftAltThenDoesNothing)
{
    useSettings(reboundKeys);
    LevelHarness level(fixtureMap);
    Hero hero(level);

    level.press(Key::LAlt);
    level.step(1, dt);
    level.release(Key::LAlt);
    EXPECT_NE(hero.animation->animationType, static_cast<int>(Row::AttackRight));

    level.press(Key::K);
    level.step(1, dt);
    EXPECT_EQ(hero.animation->animationType, static_cast<int>(Row::AttackRight));
}

TEST(KeyBinding, ReboundMovementAndDashKeysDriveThePlayerAndTheOldOnesDoNot)
{
    struct Case {
        const char* name;
        Key key;
        sf::Vector2f direction; // zero: the key does nothing
    };
    const Case cases[] = {
        {"Right", Key::Right, {1.f, 0.f}}, {"Left", Key::Left, {-1.f, 0.f}}, {"Up", Key::Up, {0.f, -1.f}},
        {"Down", Key::Down, {0.f, 1.f}},   {"D", Key::D, {0.f, 0.f}},        {"W", Key::W, {0.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useSettings(reboundKeys);
        LevelHarness level(fixtureMap);
        Hero hero(level);
        const sf::Vector2f start = hero.transformation->getPosition();
        level.press(c.key);
        level.step(10, dt);
        const sf::Vector2f moved = hero.transformation->getPosition() - start;
        EXPECT_EQ(moved.x > 0.f, c.direction.x > 0.f);
        EXPECT_EQ(moved.x < 0.f, c.direction.x < 0.f);
        EXPECT_EQ(moved.y > 0.f, c.direction.y > 0.f);
        EXPECT_EQ(moved.y < 0.f, c.direction.y < 0.f);
    }

    for (Key dashKey : {Key::Space, Key::LShift}) {
        useSettings(reboundKeys);
        LevelHarness level(fixtureMap);
        Hero hero(level);
        level.press(Key::Right);
        level.step(1, dt);
        level.press(dashKey);
        level.step(1, dt);
        EXPECT_EQ(hero.stats->invulnerable, dashKey == Key::LShift);
    }
}

TEST(KeyBinding, ControlsSheetPrintsTheBoundKeys)
{
    // The sheet's key caps for the default keys and for the rebound ones differ where the words
    // differ, and the sheet keeps its size and its place on screen.
    sf::Image sheets[2];
    for (int i = 0; i < 2; ++i) {
        if (i == 1)
            useSettings(reboundKeys);
        LevelHarness level(fixtureMap);
        const auto controls = level.find("Player")->getComponent<ControlsUI>();
        ASSERT_TRUE(controls->keys);
        EXPECT_EQ(*controls->keys, Settings::current().keys);
        const sf::Texture* texture = controls->getSprite()->getTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getSize(), sf::Vector2u(2400, 1200));
        EXPECT_EQ(controls->getSprite()->getScale(), sf::Vector2f(0.1f, 0.1f));
        sheets[i] = texture->copyToImage();
    }
    // Grid cells 96 to 232 across hold the caps; the sword cap's row starts 78 cells down.
    const auto differs = [&](unsigned int top, unsigned int bottom) {
        int changed = 0;
        for (unsigned int x = 960; x < 2320; x += 5)
            for (unsigned int y = top * 10; y < bottom * 10; y += 5)
                changed += sheets[0].getPixel(x, y) != sheets[1].getPixel(x, y);
        return changed;
    };
    EXPECT_GT(differs(6, 37), 100);  // W A S D against the arrows
    EXPECT_GT(differs(78, 93), 100); // LEFT ALT against K
    // Caps are drawn where the sheet has none: the default sheet's sword row is not the bare picture.
    sf::Image bare;
    ASSERT_TRUE(bare.loadFromFile("Assets/UI/Keyboard.png"));
    int capPixels = 0;
    for (unsigned int x = 960; x < 2320; x += 5)
        for (unsigned int y = 780; y < 930; y += 5)
            capPixels += sheets[0].getPixel(x, y) != bare.getPixel(x, y);
    EXPECT_GT(capPixels, 100);
    // Elsewhere the sheet is the picture to the pixel, its see-through panel included.
    for (const sf::Vector2u& point : {sf::Vector2u(500, 1050), sf::Vector2u(2000, 500), sf::Vector2u(100, 700)})
        EXPECT_EQ(sheets[0].getPixel(point.x, point.y).toInteger(), bare.getPixel(point.x, point.y).toInteger());
}

TEST(KeyBinding, GamepadPlayerSeesThePadSheetAsDrawn)
{
    useSettings(reboundKeys);
    auto options = LevelHarness::fixture(fixtureMap);
    options.useGamepad = true;
    LevelHarness level(options);
    const auto controls = level.find("Player")->getComponent<ControlsUI>();
    EXPECT_FALSE(controls->keys);
}
