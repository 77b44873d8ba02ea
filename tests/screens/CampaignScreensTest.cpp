/*
 * Drives the title menu, level select and end screens through a three-level campaign whose
 * progress and best times are kept in the test's sandbox data folder. SetUp registers a
 * LevelSelectState under "Levels", replaces the shared CampaignRun's levels, and points Progress
 * and Records at that folder. ended() then sets up what a finished level leaves behind: it writes
 * RunStats::lastRun(), adds won time to the campaign and marks the map won. A test then enters an
 * end screen and checks its buttons, picture and result lines, or clicks through to the next
 * screen.
 */
#include "ScreenTest.hpp"

#include "characters/CampaignRun.hpp"
#include "characters/RunStats.hpp"
#include "core/Progress.hpp"
#include "core/Records.hpp"
#include "screens/LevelSelectState.hpp"

#include <sstream>

namespace screens_test {
namespace {

// The title, the level select and the end screens of a campaign of three levels, with the
// progress and best times of a scratch data folder.
class CampaignScreensTest : public ScreenTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first. The three levels here replace whatever campaign the shared
        // CampaignRun held before.
        ScreenTest::SetUp();
        GameStateManager::instance().registerState("Levels", levels);
        CampaignRun& campaign = CampaignRun::shared();
        campaign.levels = {{"crypt.tmj", "The Crypt", "", "ExitReached"},
                           {"ways.tmj", "The Ways", "", "ExitReached"},
                           {"hall.tmj", "The Hall", "", "BossDefeated"}};
        // Messages from opening the data folder go to this stream instead of the test's output.
        std::ostringstream console;
        Progress::keepIn(Progress::location((sandbox / "data").c_str(), nullptr), console);
        Records::keepIn(Records::location((sandbox / "data").c_str(), nullptr), console);
    }

    void won(const std::string& map)
    {
        std::ostringstream console;
        // A failed save fails the test with the console text that explains it.
        ASSERT_TRUE(Progress::kept()->markWon(map, console).ok) << console.str();
    }

    // A level ended as the level screen leaves it for the end screen.
    void ended(std::size_t level, bool victory, double seconds, bool fromLantern = false)
    {
        CampaignRun& campaign = CampaignRun::shared();
        campaign.current = level;
        RunStats run;
        run.map = campaign.levels[level].map;
        run.level = campaign.levels[level].title;
        run.seconds = seconds;
        run.won = victory;
        run.fromLantern = fromLantern;
        RunStats::lastRun() = run;
        // Only a victory adds to campaign time. For example, 60 + 30 + 90 won seconds make
        // 3:00.00, while a 20-second defeat adds nothing.
        if (victory) {
            campaign.campaignSeconds += seconds;
            won(run.map);
        }
    }

    std::vector<std::string> buttonNames(const std::string& name)
    {
        std::vector<std::string> names;
        // Names come in the order getButtons() yields them, and that order is what the tests
        // compare against.
        for (const auto& entry : buttonsOf(screen(name)).getButtons())
            names.push_back(entry.first);
        return names;
    }

    static sf::Vector2u pictureSize(const std::shared_ptr<GameState>& screen)
    {
        // Gives the size of the end screen's background texture, or 0x0 when it has none. The two
        // victory pictures are told apart by size.
        const sf::Texture* picture = std::dynamic_pointer_cast<EndScreenState>(screen)->getBackground().getTexture();
        return picture ? picture->getSize() : sf::Vector2u();
    }

    // One instance is made per test and registered in SetUp, so tests can compare the current
    // state with it.
    std::shared_ptr<LevelSelectState> levels = std::make_shared<LevelSelectState>();
};

TEST_F(CampaignScreensTest, ANewPlayerStartsAtTheFirstLevelAndLaterLevelsAreLocked)
{
    enter("Menu");
    EXPECT_EQ(buttonsOf(menu).focused(), "Start");
    EXPECT_EQ(buttonsOf(menu).getButtons().count("Continue"), 0u) << "nothing to continue yet";
    EXPECT_EQ(buttonsOf(menu).getButtons().count("Levels"), 1u);
    EXPECT_EQ(LevelSelectState::labelOf(0), "1. THE CRYPT");
    EXPECT_EQ(LevelSelectState::labelOf(1), "2. LOCKED");
    EXPECT_EQ(LevelSelectState::labelOf(2), "3. LOCKED");

    enter("Levels");
    EXPECT_EQ(levels->getButtons().focused(), "Level1");
    // A locked level cannot be chosen; an open one starts.
    click(levels->getButtons().getButtons().at("Level2").getPosition());
    frame();
    EXPECT_EQ(GameStateManager::instance().getCurrent(), levels);
    click(levels->getButtons().getButtons().at("Level1").getPosition());
    frame();
    EXPECT_EQ(GameStateManager::instance().getCurrent(), level);
    EXPECT_EQ(CampaignRun::shared().current, 0u);
}

TEST_F(CampaignScreensTest, AWonLevelLeadsToTheNextAndTheTitleContinuesThere)
{
    CampaignRun::shared().start(0);
    ended(0, true, 61.5);
    enter("Win");
    EXPECT_EQ(buttonNames("Win"), (std::vector<std::string>{"Next", "Retry", "Title"}));
    EXPECT_EQ(buttonsOf(win).focused(), "Next");
    // A level won with more to come shows the way on, not the boss's fall.
    EXPECT_EQ(pictureSize(win), sf::Vector2u(610, 344));
    const auto& lines = std::dynamic_pointer_cast<EndScreenState>(win)->getRunLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), (std::pair<std::string, std::string>{"LEVEL", "THE CRYPT"}));
    InputManager::instance().handleEvent(events::keyPressed(sf::Keyboard::Enter));
    frame();
    EXPECT_EQ(GameStateManager::instance().getCurrent(), level);
    EXPECT_EQ(CampaignRun::shared().current, 1u);

    enter("Menu");
    EXPECT_EQ(buttonsOf(menu).focused(), "Continue");
    // The won time of 61.5 s shows as 1:01.50.
    EXPECT_EQ(LevelSelectState::labelOf(0), "1. THE CRYPT  1:01.50  WON");
    EXPECT_EQ(LevelSelectState::labelOf(1), "2. THE WAYS");
    EXPECT_EQ(LevelSelectState::labelOf(2), "3. LOCKED");
    // start(2) moves current away from level 1, so Continue's choice of the first level not yet
    // won is visible.
    CampaignRun::shared().start(2);
    InputManager::instance().handleEvent(events::keyPressed(sf::Keyboard::Enter));
    frame();
    EXPECT_EQ(CampaignRun::shared().current, 1u) << "Continue starts the first level not yet won";
}

TEST_F(CampaignScreensTest, TheLastVictoryClosesTheCampaignAndADefeatOffersRetryAndTitle)
{
    CampaignRun::shared().start(0);
    ended(0, true, 60.0);
    CampaignRun::shared().next();
    ended(1, false, 20.0);
    enter("Loose");
    EXPECT_EQ(buttonNames("Loose"), (std::vector<std::string>{"Retry", "Title"}));
    click(centreOf(loose, "Retry"));
    frame();
    EXPECT_EQ(GameStateManager::instance().getCurrent(), level);
    // A retry is counted once and keeps the level that was lost.
    EXPECT_EQ(CampaignRun::shared().retries, 1);
    EXPECT_EQ(CampaignRun::shared().current, 1u);

    ended(1, true, 30.0);
    CampaignRun::shared().next();
    ended(2, true, 90.0);
    enter("Win");
    EXPECT_EQ(buttonNames("Win"), (std::vector<std::string>{"Retry", "Title"}));
    EXPECT_EQ(pictureSize(win), sf::Vector2u(600, 340)) << "the last victory ends the game";
    const auto& lines = std::dynamic_pointer_cast<EndScreenState>(win)->getRunLines();
    const auto total =
        std::find_if(lines.begin(), lines.end(), [](const auto& line) { return line.first == "CAMPAIGN TIME"; });
    ASSERT_NE(total, lines.end());
    EXPECT_EQ(total->second, "3:00.00");
    // This is the first full campaign time, so 3:00.00 is also reported as the new best.
    EXPECT_EQ(lines.back(), (std::pair<std::string, std::string>{"BEST CAMPAIGN (NEW!)", "3:00.00"}));
    click(centreOf(win, "Title"));
    frame();
    EXPECT_EQ(GameStateManager::instance().getCurrent(), menu);
}

// A lantern is for a hero who died: a run that began beside it is not the level's whole time, so
// it sets no best time; and a level won and played again starts at its beginning, lantern unlit.
TEST_F(CampaignScreensTest, ARunFromTheLanternSetsNoBestTimeAndAWonLevelIsRetriedFromItsStart)
{
    CampaignRun& campaign = CampaignRun::shared();
    campaign.start(1);
    ended(1, true, 150.0);
    enter("Win");
    // A whole run of 150 s sets the best time for ways.tmj at "normal".
    EXPECT_EQ(Records::kept()->best("ways.tmj", "normal"), 150.0);

    enter("Menu");
    campaign.checkpoint = sf::Vector2f(320.f, 96.f);
    // The final argument marks this run as begun beside the lantern.
    ended(1, true, 40.0, true);
    enter("Win");
    EXPECT_EQ(Records::kept()->best("ways.tmj", "normal"), 150.0) << "forty seconds from the lantern";
    const auto& lines = std::dynamic_pointer_cast<EndScreenState>(win)->getRunLines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const auto& line) { return line.first.find("NEW BEST") != std::string::npos; }));
    EXPECT_EQ(buttonText(win, "Retry"), "RETRY") << "a won level is played again from its start";
    click(centreOf(win, "Retry"));
    frame();
    EXPECT_EQ(GameStateManager::instance().getCurrent(), level);
    EXPECT_FALSE(campaign.checkpoint);

    campaign.checkpoint = sf::Vector2f(320.f, 96.f);
    ended(1, false, 20.0);
    enter("Loose");
    // After a defeat with a checkpoint set, the retry label names the lantern.
    EXPECT_EQ(buttonText(loose, "Retry"), "RETRY FROM THE LANTERN");
    click(centreOf(loose, "Retry"));
    frame();
    EXPECT_TRUE(campaign.checkpoint) << "a hero who died starts again beside the lantern";
}

} // namespace
} // namespace screens_test
