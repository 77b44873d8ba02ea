#include "ScreenTest.hpp"

#include "characters/CampaignRun.hpp"
#include "characters/GameSettings.hpp"
#include "characters/RunStats.hpp"
#include "screens/LevelSelectState.hpp"
#include "screens/OptionsState.hpp"
#include "support/DrawnTexts.hpp"

namespace screens_test {
namespace {

// Every word of the title, its options, the level select and the end screens, drawn on a small
// handheld's screen and on a 4K one, at the smallest and the largest text size: letters a player
// can read, nothing outside the window or its box, nothing on top of something else.
class TextLegibilityTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        GameStateManager::instance().registerState("Options", options);
        GameStateManager::instance().registerState("Levels", levels);
    }

    // A level of a three-level campaign just ended: the end screens' longest column of lines and
    // buttons, and the title's campaign buttons.
    static void campaignEnded(bool won)
    {
        CampaignRun& campaign = CampaignRun::shared();
        campaign.levels = {{"crypt.tmj", "The Crypt Door", "", "ExitReached"},
                           {"ways.tmj", "The Narrow Ways", "", "ExitReached"},
                           {"hall.tmj", "The Hall of Hearts", "", "BossDefeated"}};
        campaign.current = 1;
        RunStats run;
        run.map = "ways.tmj";
        run.level = "The Narrow Ways";
        run.seconds = 83.45;
        run.won = won;
        run.damageTaken = 240;
        run.skeletonsKilled = 12;
        RunStats::lastRun() = run;
    }

    // A map played alone and won: the victory screen's six lines of the run.
    static void mapWon()
    {
        CampaignRun::shared().levels.clear();
        RunStats run;
        run.map = "game.tmj";
        run.seconds = 201.5;
        run.won = true;
        run.damageDealt = 5200;
        RunStats::lastRun() = run;
    }

    void showAt(const sf::Vector2u& size)
    {
        window.create(sf::VideoMode(size.x, size.y), "text", sf::Style::None);
        ASSERT_EQ(window.getSize(), size);
    }

    // Two frames of the screen, then the words of one more drawing.
    void look(DrawnTexts& texts)
    {
        frame();
        frame();
        texts.clear();
        GameStateManager::instance().getCurrent()->draw();
    }

    std::shared_ptr<OptionsState> options = std::make_shared<OptionsState>();
    std::shared_ptr<LevelSelectState> levels = std::make_shared<LevelSelectState>();
};

struct Screen {
    const char* name;
    const char* state;
    void (*before)();
    // Key presses after the screen opens (the options' last page).
    int downs;
};

TEST_F(TextLegibilityTest, EveryScreensWordsReadAtEverySizeAndStayInTheirPlaces)
{
    const Screen screens[] = {
        {"title", "Menu", [] { CampaignRun::shared().levels.clear(); }, 0},
        {"title of a campaign", "Menu", [] { campaignEnded(true); }, 0},
        {"options", "Options", [] {}, 0},
        {"options, last rows", "Options", [] {}, 30},
        {"level select", "Levels", [] { campaignEnded(true); }, 0},
        {"victory in a campaign", "Win", [] { campaignEnded(true); }, 0},
        {"victory of a map alone", "Win", mapWon, 0},
        {"defeat", "Loose", [] { campaignEnded(false); }, 0},
    };
    const sf::Vector2u windows[] = {{1280, 800}, {1280, 720}, {3840, 2160}};
    const int sizes[] = {100, 200};
    for (const Screen& screen : screens)
        for (const sf::Vector2u& size : windows)
            for (const int textSize : sizes) {
                SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                             ", text " + std::to_string(textSize) + "%");
                GameSettings::current().textSize = textSize;
                showAt(size);
                screen.before();
                DrawnTexts texts;
                enter(screen.state);
                for (int i = 0; i < screen.downs; ++i) {
                    InputManager::instance().handleEvent(events::keyPressed(sf::Keyboard::Down));
                    frame();
                    InputManager::instance().handleEvent(events::keyReleased(sf::Keyboard::Down));
                    frame();
                }
                look(texts);
                EXPECT_GE(texts.texts.size(), 3u);
                texts.expectLegible(window.getSize());
                enter("Gameplay");
            }
}

// The options at the largest size hold fewer rows and scroll: every row can be reached and is
// drawn whole, the focused one always in sight.
TEST_F(TextLegibilityTest, TheOptionsScrollToEveryRowAtTheLargestText)
{
    GameSettings::current().textSize = 200;
    enter("Options");
    const OptionsPanel& panel = options->getPanel();
    // Five settings, six keys, four pad buttons, the dead zone, rumble, the shake, the game speed,
    // flashes, the text size, captions and Back.
    constexpr std::size_t rows = 23;
    EXPECT_LT(panel.rowsShown(), rows);
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        const std::string focused = panel.getButtons().focused();
        if (seen.empty() || seen.back() != focused)
            seen.push_back(focused);
        EXPECT_EQ(panel.getButtons().getButtons().count(focused), 1u) << focused << " is out of sight";
        InputManager::instance().handleEvent(events::keyPressed(sf::Keyboard::Down));
        frame();
        InputManager::instance().handleEvent(events::keyReleased(sf::Keyboard::Down));
        frame();
    }
    EXPECT_EQ(seen.size(), rows);
    EXPECT_EQ(seen.front(), "Music");
    EXPECT_EQ(seen.back(), "Back");
    EXPECT_GT(panel.firstRowShown(), 0u);
}

} // namespace
} // namespace screens_test
