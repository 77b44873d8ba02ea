#include "core/AssetManager.hpp"
#include "core/Locator.hpp"
#include "app/RegisterScreens.hpp"
#include "core/Game.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/LayoutView.hpp"
#include "core/Settings.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "physics/Physics.hpp"
#include "screens/MenuState.hpp"

#include <gtest/gtest.h>

#include <SFML/Window/VideoMode.hpp>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class GameLaunchTest : public ::testing::Test {
protected:
    void TearDown() override { Locator::reset(); }

    static std::vector<std::string> objectIds(const GameplayState& level)
    {
        std::vector<std::string> ids;
        for (const auto& object : level.world.list())
            ids.push_back(object->getId());
        return ids;
    }
};

// --map starts in the level built from that file, its tileset found beside it, and every
// restart from an end screen builds the same level again.
TEST_F(GameLaunchTest, AMapGivenOnTheCommandLineIsPlayedAtOnceAndOnEveryRestart)
{
    Settings::current().fullscreen = false;
    LaunchOptions options;
    options.mapFile = (fs::path(QUILLMERE_FIXTURE_DIR) / "boss_arena.tmj").string();
    Game game(640, 360, "QUILLMERE", options.frameLimit);
    registerScreens(game, options);
    game.init();
    auto& states = GameStateManager::instance();
    auto level = std::dynamic_pointer_cast<GameplayState>(states.getCurrent());
    ASSERT_TRUE(level) << "the level, not the title menu, comes first";
    EXPECT_EQ(level->assetRoot, fs::path(QUILLMERE_FIXTURE_DIR));
    const auto firstIds = objectIds(*level);
    ASSERT_GE(firstIds.size(), 3u);
    EXPECT_EQ(firstIds.front(), "Player1");
    ASSERT_EQ(level->builder.tilesetTextures.size(), 1u);
    EXPECT_GT(level->builder.tilesetTextures.begin()->second->getSize().x, 0u);

    for (const char* endScreen : {"Win", "Loose"}) {
        states.setCurrent(game.getWindow(), endScreen);
        states.setCurrent(game.getWindow(), "Gameplay");
        EXPECT_EQ(objectIds(*level), firstIds) << "after " << endScreen;
    }
    game.getWindow().close();
}

// Full screen by default is a borderless window over the whole desktop; exclusive asks the display
// for the desktop's own mode. Either covers the desktop from its corner.
TEST_F(GameLaunchTest, NoOptionOpensTheTitleMenuFullScreenInTheDesktopMode)
{
    for (const bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "borderless");
        Settings::current().exclusive = exclusive;
        Game game(640, 360, "QUILLMERE");
        registerScreens(game, LaunchOptions());
        game.init();
        EXPECT_TRUE(std::dynamic_pointer_cast<MenuState>(GameStateManager::instance().getCurrent()));
        const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
        EXPECT_EQ(game.getWindow().getSize(), sf::Vector2u(desktop.width, desktop.height));
        EXPECT_EQ(game.getWindow().getPosition(), sf::Vector2i(0, 0));
        game.getWindow().close();
    }
}

// A window the player resizes still shows the whole layout, scaled, once its size arrives.
TEST_F(GameLaunchTest, AResizedWindowKeepsTheLayout)
{
    // A window, as --windowed or the settings file ask for.
    Settings::current().fullscreen = false;
    Game game(640, 360, "QUILLMERE");
    registerScreens(game, LaunchOptions());
    game.init();
    sf::RenderWindow& window = game.getWindow();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    EXPECT_EQ(window.getSize(), LayoutView::windowedSize({desktop.width, desktop.height}));
    EXPECT_EQ(window.getView().getSize(), LayoutView::size());
    const sf::Vector2i desktopSize(static_cast<int>(desktop.width), static_cast<int>(desktop.height));
    EXPECT_EQ(window.getPosition(), (desktopSize - sf::Vector2i(window.getSize())) / 2) << "centred on the desktop";

    const sf::Vector2u resized(800, 600);
    window.setSize(resized);
    // The X server reports the new size as an event; a bounded number of frames picks it up.
    for (int i = 0; i < 500 && window.getView().getViewport() != LayoutView::viewport(resized); ++i)
        game.frame(1.f / 60.f);
    EXPECT_EQ(window.getSize(), resized);
    EXPECT_EQ(window.getView().getSize(), LayoutView::size());
    EXPECT_EQ(window.getView().getViewport(), LayoutView::viewport(resized));
    window.close();
}

} // namespace
