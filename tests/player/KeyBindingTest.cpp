// The keyboard player with keys of their own, read from a settings file as the game reads it.
#include "support/LevelHarness.hpp"

#include "characters/GameSettings.hpp"
#include "app/SettingsFile.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "core/AssetManager.hpp"
#include "player/ControlsUI.hpp"
#include "player/DashCP.hpp"
#include "characters/StatsCP.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>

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
    GameSettings::current() = SettingsFile::parse(text, "test", console);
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
    // The sheet is drawn on a grid of 240 x 120 cells, a cell being 10 x 10 pixels of the bare
    // picture; it is shown one world pixel a cell, in the same place whatever the keys.
    sf::Image bare;
    ASSERT_TRUE(bare.loadFromFile("Assets/UI/Keyboard.png"));
    const sf::Vector2u cells = bare.getSize() / 10u;
    sf::Image sheets[2];
    for (int i = 0; i < 2; ++i) {
        if (i == 1)
            useSettings(reboundKeys);
        LevelHarness level(fixtureMap);
        const auto controls = level.find("Player")->getComponent<ControlsUI>();
        ASSERT_TRUE(controls->keys);
        EXPECT_EQ(*controls->keys, GameSettings::current().keys);
        const sf::Sprite& sprite = *controls->getSprite();
        ASSERT_NE(sprite.getTexture(), nullptr);
        EXPECT_EQ(sprite.getGlobalBounds().width, static_cast<float>(cells.x));
        EXPECT_EQ(sprite.getGlobalBounds().height, static_cast<float>(cells.y));
        sheets[i] = sprite.getTexture()->copyToImage();
    }
    const sf::Vector2u texelsPerCell(sheets[0].getSize().x / cells.x, sheets[0].getSize().y / cells.y);
    const auto cellOf = [&](const sf::Image& sheet, unsigned int x, unsigned int y) {
        return sheet.getPixel(x * texelsPerCell.x + texelsPerCell.x / 2, y * texelsPerCell.y + texelsPerCell.y / 2);
    };
    const auto bareCell = [&](unsigned int x, unsigned int y) { return bare.getPixel(x * 10 + 5, y * 10 + 5); };

    // Cells 96 to 232 across hold the caps: the move rows from 6 to 37 down, the sword row from 78.
    const auto differences = [&](unsigned int top, unsigned int bottom, auto&& other) {
        int changed = 0;
        for (unsigned int x = 96; x < 232; ++x)
            for (unsigned int y = top; y < bottom; ++y)
                changed += cellOf(sheets[0], x, y) != other(x, y);
        return changed;
    };
    const auto rebound = [&](unsigned int x, unsigned int y) { return cellOf(sheets[1], x, y); };
    EXPECT_GT(differences(6, 37, rebound), 50);    // W A S D against the arrows
    EXPECT_GT(differences(78, 93, rebound), 50);   // LEFT ALT against K
    EXPECT_GT(differences(78, 93, bareCell), 200); // the bare picture has no caps

    // Elsewhere the sheet is the picture, cell for cell, its see-through panel included.
    for (const sf::Vector2u& point : {sf::Vector2u(50, 105), sf::Vector2u(200, 50), sf::Vector2u(10, 70)})
        EXPECT_EQ(cellOf(sheets[0], point.x, point.y).toInteger(), bareCell(point.x, point.y).toInteger());
}

// The sheet follows the device in hand: the pad's once a pad button is pressed, the keys' once a
// key is; the pad's controls button takes the sheet down and brings it back.
TEST(KeyBinding, SheetFollowsTheDeviceInHandAndThePadsControlsButtonHidesIt)
{
    useSettings(reboundKeys);
    auto options = LevelHarness::fixture(fixtureMap);
    options.useGamepad = true;
    LevelHarness level(options);
    const auto controls = level.find("Player")->getComponent<ControlsUI>();
    ASSERT_TRUE(controls->keys);
    EXPECT_FALSE(controls->showsPad());
    const sf::Texture* keysSheet = controls->getSprite()->getTexture();
    const sf::FloatRect keysBounds = controls->getSprite()->getGlobalBounds();
    level.joystick->press(0, PadButton::North);
    level.step();
    EXPECT_TRUE(controls->showsPad());
    EXPECT_NE(controls->getSprite()->getTexture(), keysSheet);
    // The same size on screen, a tenth of the pad sheet's picture, whichever device it shows.
    const sf::Vector2u picture = AssetManager::getLoadedTexture("gamepadControls").getSize();
    EXPECT_EQ(controls->getSprite()->getGlobalBounds().width, picture.x * 0.1f);
    EXPECT_EQ(controls->getSprite()->getGlobalBounds().height, keysBounds.height);
    level.press(sf::Keyboard::LShift);
    level.step();
    EXPECT_FALSE(controls->showsPad());
    EXPECT_EQ(controls->getSprite()->getTexture(), keysSheet);

    EXPECT_TRUE(controls->isShown());
    level.joystick->press(0, PadButton::Back);
    level.step(3);
    EXPECT_FALSE(controls->isShown());
    level.joystick->release(0, PadButton::Back);
    level.step();
    level.joystick->press(0, PadButton::Back);
    level.step();
    EXPECT_TRUE(controls->isShown());
}
