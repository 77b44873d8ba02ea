// The words a level shows (the HUD, the boss's warnings in words, the captions, the pause menu and
// its options, the words on the floor) on a small handheld's screen and on a 4K one, at the
// smallest and the largest text size.
#include "support/DrawnTexts.hpp"
#include "support/LevelHarness.hpp"

#include "characters/GameSettings.hpp"
#include "core/Captions.hpp"
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/TransformationCP.hpp"
#include "player/ControlsUI.hpp"

#include <gtest/gtest.h>

namespace {

constexpr float dt = 1.f / 60.f;

void tap(LevelHarness& level, sf::Keyboard::Key key)
{
    level.press(key);
    level.step(1, dt);
    level.release(key);
    level.step(1, dt);
}

// The words of one drawing of the level.
void look(LevelHarness& level, DrawnTexts& texts)
{
    texts.clear();
    level.drawFrame();
}

} // namespace

TEST(LevelText, EveryWordOfALevelReadsAtEverySizeAndStaysInItsPlace)
{
    const sf::Vector2u windows[] = {{1280, 800}, {1280, 720}, {3840, 2160}};
    const int sizes[] = {100, 200};
    for (const sf::Vector2u& size : windows)
        for (const int textSize : sizes) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + ", text " + std::to_string(textSize) +
                         "%");
            GameSettings::current().textSize = textSize;
            GameSettings::current().captions = true;
            LevelHarness level("boss_arena.tmj");
            level.window.create(sf::VideoMode(size.x, size.y), "level", sf::Style::None);
            ASSERT_EQ(level.window.getSize(), size);
            level.step(2, dt);
            // The boss's first warning explained in words, with a caption at every edge and the foot.
            for (int frame = 0; frame < 60 * 10 && level.level().hud.message().empty(); ++frame)
                level.step(1, dt);
            EXPECT_FALSE(level.level().hud.message().empty());
            const sf::View& camera = level.level().camera;
            const sf::Vector2f centre = camera.getCenter();
            const sf::Vector2f half = camera.getSize() / 2.f;
            Captions::heard("[Skeleton strikes]", centre - sf::Vector2f(half.x * 2.f, 0.f));
            Captions::heard("[Arrow loosed]", centre - sf::Vector2f(half.x * 2.f, half.y * 0.5f));
            Captions::heard("[Bow drawn]", centre + sf::Vector2f(half.x * 3.f, 0.f));
            Captions::heard("[Boss laughs]", centre - sf::Vector2f(0.f, half.y * 3.f));
            Captions::heard("[Hero charmed]", centre);
            Captions::heard("[Boss's blow lands]");
            level.step(1, dt);
            ASSERT_EQ(level.level().captions.shown().size(), 6u);
            {
                DrawnTexts texts;
                look(level, texts);
                EXPECT_GE(texts.texts.size(), 8u);
                texts.expectLegible(size);
            }
            // The pause menu, then its options.
            tap(level, sf::Keyboard::P);
            ASSERT_TRUE(level.level().pauseOverlay.isMenuOpen());
            {
                DrawnTexts texts;
                look(level, texts);
                EXPECT_GE(texts.texts.size(), 4u);
                texts.expectLegible(size);
            }
            tap(level, sf::Keyboard::Down);
            tap(level, sf::Keyboard::Enter);
            ASSERT_EQ(level.level().pauseOverlay.mode(), PauseOverlay::Mode::Options);
            {
                DrawnTexts texts;
                look(level, texts);
                EXPECT_GE(texts.texts.size(), 10u);
                texts.expectLegible(size);
            }
            // Paused without the menu, as when the window is left: the word and how to go on.
            level.level().pauseOverlay.closeMenu();
            {
                DrawnTexts texts;
                look(level, texts);
                EXPECT_GE(texts.texts.size(), 1u);
                texts.expectLegible(size);
            }
        }
}

// The words on the floor of the first level, with the hero beside them, at both sizes.
TEST(LevelText, TheWordsOnTheFloorReadOnASmallScreen)
{
    // crypt_door.tmj writes "{dash}: dash past a blow" round (784, 640).
    const sf::Vector2f besideTheWords(740.f, 600.f);
    for (const int textSize : {100, 200}) {
        SCOPED_TRACE(textSize);
        GameSettings::current().textSize = textSize;
        LevelHarness::Options options;
        options.mapFile = "crypt_door.tmj";
        LevelHarness level(options);
        level.window.create(sf::VideoMode(1280, 800), "level", sf::Style::None);
        auto place = level.find("Player")->getComponent<TransformationCP>();
        place->setPosition(besideTheWords);
        place->savedPosition = besideTheWords;
        level.step(30, dt);
        DrawnTexts texts;
        look(level, texts);
        bool floorWords = false;
        for (const auto& text : texts.texts)
            floorWords = floorWords || text.words.find("DASH") != std::string::npos;
        EXPECT_TRUE(floorWords);
        texts.expectLegible({1280, 800});
    }
}

// The controls sheet is a picture: its keys' capitals stand 14 of its 120 rows tall and its action
// words' small letters 10, drawn at the camera's scale. On a 1280 x 720 screen the keys read at
// 12 pixels or more, the words at 9 or more, and both grow with the text size.
TEST(LevelText, TheControlsSheetsKeysReadOnASmallScreen)
{
    constexpr float sheetRows = 120.f;
    constexpr float keyRows = 14.f;
    constexpr float wordRows = 10.f;
    float atFullSize = 0.f;
    for (const int textSize : {100, 200}) {
        SCOPED_TRACE(textSize);
        GameSettings::current().textSize = textSize;
        LevelHarness level(LevelHarness::Options{});
        level.window.create(sf::VideoMode(1280, 720), "level", sf::Style::None);
        level.step(2, dt);
        const auto sheet = level.find("Player")->getComponent<ControlsUI>();
        ASSERT_TRUE(sheet && sheet->getSprite());
        const float worldRow = sheet->getSprite()->getGlobalBounds().height / sheetRows;
        const float windowPerWorld = 720.f / level.level().camera.getSize().y;
        const float row = worldRow * windowPerWorld;
        EXPECT_GE(keyRows * row, 12.f);
        EXPECT_GE(wordRows * row, 9.f);
        if (textSize == 100)
            atFullSize = row;
        else
            EXPECT_FLOAT_EQ(row, 2.f * atFullSize);
    }
}
