#include "ScreenTest.hpp"

#include "core/Records.hpp"
#include "characters/GameSettings.hpp"
#include "app/SettingsFile.hpp"
#include "characters/RunStats.hpp"
#include "screens/OptionsState.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace screens_test {
namespace {

class OptionsAndRunTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        GameStateManager::instance().registerState("Options", options);
        settingsFile = sandbox / "config" / "settings.ini";
        recordsFile = sandbox / "data" / "records";
        fs::create_directories(settingsFile.parent_path());
        std::ofstream(settingsFile) << "# mine\n[audio]\nmusic_volume = 100 # as loud as it goes\n";
        SettingsFile::keepIn(settingsFile, GameSettings());
        Records::keepIn(recordsFile, std::cerr);
    }
    void TearDown() override
    {
        // The settings file, the records file and the last run go with the rest of the process.
        ScreenTest::TearDown();
    }

    static void tap(sf::Keyboard::Key key)
    {
        InputManager::instance().handleEvent(events::keyPressed(key));
        InputManager::instance().handleEvent(events::keyReleased(key));
    }
    void tapThenFrame(sf::Keyboard::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            tap(key);
            frame();
        }
    }
    const OptionsPanel& panel() const { return options->getPanel(); }
    std::string file() const
    {
        std::ifstream in(settingsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::shared_ptr<OptionsState> options = std::make_shared<OptionsState>();
    fs::path settingsFile;
    fs::path recordsFile;
};

// Row order: Music, Effects, Display, Vsync, Difficulty, the six keys, the pad's four buttons,
// the dead zone, rumble, Back.
TEST_F(OptionsAndRunTest, EveryOptionTakesEffectShowsAndIsWrittenToTheFile)
{
    enter("Menu");
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Enter);
    ASSERT_TRUE(GameStateManager::instance().isCurrent("Options"));
    EXPECT_EQ(panel().getButtons().focused(), "Music");
    const auto music = AssetManager::getMusic("Celestial_Wanderer");
    ASSERT_TRUE(music);
    const float designed = music->getVolume();

    tapThenFrame(sf::Keyboard::Left, 3);
    EXPECT_EQ(GameSettings::current().musicVolume, 85);
    EXPECT_EQ(panel().valueOf("Music"), "85%");
    // Heard at once: the title music playing here is quieter by as much.
    EXPECT_FLOAT_EQ(music->getVolume(), designed * 0.85f);

    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Right); // effects already at the top
    EXPECT_EQ(GameSettings::current().effectsVolume, 100);
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_FALSE(GameSettings::current().fullscreen);
    EXPECT_EQ(panel().valueOf("Display"), "WINDOWED");
    // The display goes round its three modes, and back.
    tapThenFrame(sf::Keyboard::Right);
    EXPECT_EQ(panel().valueOf("Display"), "EXCLUSIVE");
    EXPECT_TRUE(GameSettings::current().fullscreen && GameSettings::current().exclusive);
    tapThenFrame(sf::Keyboard::Left);
    tapThenFrame(sf::Keyboard::Left);
    EXPECT_EQ(panel().valueOf("Display"), "FULL SCREEN");
    EXPECT_FALSE(GameSettings::current().exclusive);
    tapThenFrame(sf::Keyboard::Right);
    EXPECT_EQ(panel().valueOf("Display"), "WINDOWED");
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Right);
    EXPECT_FALSE(GameSettings::current().vsync);
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Left);
    EXPECT_EQ(GameSettings::current().difficulty, Difficulty::Easy);
    EXPECT_EQ(panel().valueOf("Difficulty"), "EASY");

    // Dash (the fifth key) set by pressing the key.
    tapThenFrame(sf::Keyboard::Down, 5);
    ASSERT_EQ(panel().getButtons().focused(), "Key dash");
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_EQ(panel().waitingFor(), "dash");
    EXPECT_EQ(panel().valueOf("Key dash"), "PRESS A KEY");
    tapThenFrame(sf::Keyboard::Q);
    EXPECT_EQ(GameSettings::current().keys.dash, sf::Keyboard::Q);
    EXPECT_EQ(panel().valueOf("Key dash"), "Q");
    // Keys that clash, or Escape, are refused with a message, and the old key stays.
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Enter);
    tapThenFrame(sf::Keyboard::W);
    EXPECT_EQ(GameSettings::current().keys.sword, sf::Keyboard::LAlt);
    EXPECT_NE(panel().message().find("W is already the key for UP"), std::string::npos) << panel().message();
    tapThenFrame(sf::Keyboard::Enter);
    tapThenFrame(sf::Keyboard::Escape);
    EXPECT_NE(panel().message().find("cannot be bound"), std::string::npos) << panel().message();
    EXPECT_EQ(panel().waitingFor(), "sword");
    tapThenFrame(sf::Keyboard::F);
    EXPECT_EQ(GameSettings::current().keys.sword, sf::Keyboard::F);

    // The pad's dash set by pressing the button on the pad; the row names it as the pad prints it.
    joystick->plug(0);
    const auto padTap = [this](PadButton button) {
        joystick->press(0, button);
        frame();
        joystick->release(0, button);
        frame();
    };
    tapThenFrame(sf::Keyboard::Down);
    ASSERT_EQ(panel().getButtons().focused(), "Pad dash");
    EXPECT_EQ(panel().valueOf("Pad dash"), "A");
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_EQ(panel().waitingForButton(), "dash");
    EXPECT_EQ(panel().valueOf("Pad dash"), "PRESS A BUTTON");
    padTap(PadButton::North);
    EXPECT_EQ(GameSettings::current().pad.dash, PadButton::North);
    EXPECT_EQ(panel().valueOf("Pad dash"), "Y");
    joystick->styles[0] = PadStyle::PlayStation;
    frame();
    EXPECT_EQ(panel().valueOf("Pad dash"), "TRIANGLE");
    // A button another action has, and the d-pad, are refused with a message; the old one stays.
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Enter);
    padTap(PadButton::North);
    EXPECT_EQ(GameSettings::current().pad.sword, PadButton::West);
    EXPECT_NE(panel().message().find("TRIANGLE is already the pad button for DASH"), std::string::npos)
        << panel().message();
    tapThenFrame(sf::Keyboard::Enter);
    padTap(PadButton::DPadLeft);
    EXPECT_EQ(GameSettings::current().pad.sword, PadButton::West);
    EXPECT_NE(panel().message().find("cannot be bound"), std::string::npos) << panel().message();
    // The dead zone moves in steps of five; rumble switches off.
    tapThenFrame(sf::Keyboard::Down, 3);
    ASSERT_EQ(panel().getButtons().focused(), "Dead zone");
    tapThenFrame(sf::Keyboard::Right);
    EXPECT_EQ(panel().valueOf("Dead zone"), "25%");
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_EQ(panel().valueOf("Rumble"), "OFF");
    // The shake goes round in quarters (off after full), as does the game speed in its three.
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Left);
    EXPECT_EQ(panel().valueOf("Shake"), "75%");
    tapThenFrame(sf::Keyboard::Enter, 2);
    EXPECT_EQ(panel().valueOf("Shake"), "OFF");
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_EQ(panel().valueOf("Speed"), "50%");
    tapThenFrame(sf::Keyboard::Left);
    EXPECT_EQ(panel().valueOf("Speed"), "100%");
    tapThenFrame(sf::Keyboard::Left);
    EXPECT_EQ(panel().valueOf("Speed"), "75%");
    // Flashes: full or reduced.
    tapThenFrame(sf::Keyboard::Down);
    ASSERT_EQ(panel().getButtons().focused(), "Flashes");
    EXPECT_EQ(panel().valueOf("Flashes"), "FULL");
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_EQ(panel().valueOf("Flashes"), "REDUCED");
    // The text size goes round its four sizes and the panel grows with it at once; captions switch on.
    tapThenFrame(sf::Keyboard::Down);
    const float rowHeight = panel().getButtons().getButtons().at("Text size").getSize().y;
    tapThenFrame(sf::Keyboard::Right);
    EXPECT_EQ(panel().valueOf("Text size"), "125%");
    EXPECT_FLOAT_EQ(panel().getButtons().getButtons().at("Text size").getSize().y, rowHeight * 1.25f);
    tapThenFrame(sf::Keyboard::Left, 2);
    EXPECT_EQ(panel().valueOf("Text size"), "200%");
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_EQ(panel().valueOf("Text size"), "100%");
    tapThenFrame(sf::Keyboard::Right, 2);
    EXPECT_EQ(panel().valueOf("Text size"), "150%");
    EXPECT_EQ(panel().valueOf("Captions"), "OFF");
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_EQ(panel().valueOf("Captions"), "ON");

    GameSettings expected;
    expected.musicVolume = 85;
    expected.fullscreen = false;
    expected.vsync = false;
    expected.difficulty = Difficulty::Easy;
    expected.keys.dash = sf::Keyboard::Q;
    expected.keys.sword = sf::Keyboard::F;
    expected.pad.dash = PadButton::North;
    expected.padDeadZone = 25;
    expected.rumble = false;
    expected.screenShake = 0;
    expected.gameSpeed = 75;
    expected.reduceFlashes = true;
    expected.textSize = 150;
    expected.captions = true;
    EXPECT_EQ(GameSettings::current(), expected);
    const std::string written = file();
    EXPECT_EQ(written.rfind("# mine\n[audio]\nmusic_volume = 85 # as loud as it goes\n", 0), 0u) << written;
    std::ostringstream console;
    EXPECT_EQ(SettingsFile::parse(written, "written", console), expected);
    EXPECT_EQ(console.str(), "");

    // Back returns to the title.
    tapThenFrame(sf::Keyboard::Down);
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_TRUE(GameStateManager::instance().isCurrent("Menu"));
}

TEST_F(OptionsAndRunTest, AVolumeSliderFollowsTheMouse)
{
    enter("Options");
    frame();
    const sf::Vector2f music = panel().getButtons().getButtons().at("Music").getPosition();
    // The slider runs 220 pixels from 40 right of the row's centre.
    press({music.x + 40.f + 55.f, music.y});
    frame();
    EXPECT_EQ(GameSettings::current().musicVolume, 25);
    hover({music.x + 40.f + 500.f, music.y});
    frame();
    EXPECT_EQ(GameSettings::current().musicVolume, 25);
    // Past the end, within the grip, is the top.
    press({music.x + 40.f + 225.f, music.y});
    frame();
    EXPECT_EQ(GameSettings::current().musicVolume, 100);
}

TEST_F(OptionsAndRunTest, TheTitlesDifficultyCyclesAndIsKept)
{
    enter("Menu");
    tapThenFrame(sf::Keyboard::Down, 2);
    tapThenFrame(sf::Keyboard::Enter);
    EXPECT_EQ(GameSettings::current().difficulty, Difficulty::Hard);
    tapThenFrame(sf::Keyboard::Right);
    EXPECT_EQ(GameSettings::current().difficulty, Difficulty::Easy);
    EXPECT_NE(file().find("[game]\ndifficulty = easy\n"), std::string::npos) << file();
}

TEST_F(OptionsAndRunTest, EndScreensShowTheRunAndTheBestTimeForItsMapAndDifficulty)
{
    RunStats run;
    run.map = "game.tmj";
    run.difficulty = Difficulty::Hard;
    run.seconds = 83.456;
    run.skeletonsKilled = 7;
    run.damageTaken = 50;
    run.damageDealt = 425;
    run.blowsDodged = 3;
    run.won = true;
    RunStats::lastRun() = run;
    enter("Win");
    using Lines = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(win->getRunLines(), (Lines{{"TIME", "1:23.46"},
                                         {"SKELETONS KILLED", "7"},
                                         {"DAMAGE TAKEN", "50"},
                                         {"DAMAGE DEALT", "425"},
                                         {"BLOWS DODGED", "3"},
                                         {"DIFFICULTY", "HARD"},
                                         {"BEST TIME (HARD)", "1:23.46"},
                                         {"NEW BEST!", ""}}));
    EXPECT_EQ(Records::load(recordsFile, std::cerr).best("game.tmj", "hard"), 83.456);

    // Slower: no new best, the old one shown. A defeat never sets one.
    RunStats::lastRun().seconds = 90.0;
    enter("Gameplay");
    enter("Win");
    EXPECT_EQ(win->getRunLines().back(), (std::pair<std::string, std::string>{"BEST TIME (HARD)", "1:23.46"}));
    RunStats::lastRun().seconds = 10.0;
    RunStats::lastRun().won = false;
    enter("Loose");
    EXPECT_EQ(loose->getRunLines().back(), (std::pair<std::string, std::string>{"BEST TIME (HARD)", "1:23.46"}));
    // Faster wins again, and says what it beat; another difficulty has its own.
    RunStats::lastRun().won = true;
    enter("Win");
    EXPECT_EQ(win->getRunLines().back().first, "NEW BEST! (WAS 1:23.46)");
    RunStats::lastRun().difficulty = Difficulty::Easy;
    RunStats::lastRun().seconds = 300.0;
    RunStats::lastRun().won = false;
    enter("Loose");
    EXPECT_EQ(loose->getRunLines().back(), (std::pair<std::string, std::string>{"BEST TIME (EASY)", "NONE YET"}));
}

TEST_F(OptionsAndRunTest, ADamagedRecordsFileDoesNotStopTheEndScreen)
{
    fs::create_directories(recordsFile.parent_path());
    std::ofstream(recordsFile) << "not a record\n";
    RunStats::lastRun().map = "game.tmj";
    RunStats::lastRun().seconds = 200.0;
    RunStats::lastRun().won = true;
    enter("Win");
    frame();
    EXPECT_EQ(win->getRunLines().back().first, "NEW BEST!");
    EXPECT_EQ(Records::load(recordsFile, std::cerr).best("game.tmj", "normal"), 200.0);
}

// Nothing the player earned or changed is lost without a word on the screen.
TEST_F(OptionsAndRunTest, ABestTimeTheRecordsFileCannotTakeIsSaidNotSaved)
{
    fs::create_directories(recordsFile.parent_path());
    ASSERT_EQ(mkfifo(recordsFile.c_str(), 0600), 0);
    Records::keepIn(recordsFile, std::cerr);
    RunStats::lastRun().map = "game.tmj";
    RunStats::lastRun().seconds = 200.0;
    RunStats::lastRun().won = true;
    enter("Win");
    frame();
    std::vector<std::string> alone;
    for (const auto& [label, value] : win->getRunLines())
        if (value.empty())
            alone.push_back(label);
    ASSERT_GE(alone.size(), 2u);
    EXPECT_EQ(alone.front(), "TIME NOT SAVED:");
    std::string reason;
    for (std::size_t i = 1; i < alone.size(); ++i)
        reason += (i > 1 ? " " : "") + alone[i];
    EXPECT_EQ(reason, "RECORDS FILE: IT IS NOT A REGULAR FILE");
    EXPECT_EQ(std::find(alone.begin(), alone.end(), "NEW BEST!"), alone.end());
    EXPECT_TRUE(fs::is_fifo(recordsFile));
}

TEST_F(OptionsAndRunTest, AChangeTheSettingsFileCannotTakeIsSaidToLastThisRunOnly)
{
    // A file where the folder should be: no one, not even root, can write the settings there.
    const fs::path blocked = sandbox / "blocked";
    std::ofstream(blocked) << "in the way\n";
    SettingsFile::keepIn(blocked / "settings.ini", GameSettings());
    enter("Options");
    frame();
    EXPECT_EQ(panel().message(), "");
    tapThenFrame(sf::Keyboard::Left);
    EXPECT_EQ(GameSettings::current().musicVolume, 95);
    EXPECT_EQ(panel().message().rfind("NOT SAVED (", 0), 0u) << panel().message();
    EXPECT_NE(panel().message().find("): CHANGES LAST ONLY THIS RUN"), std::string::npos) << panel().message();
    // A key's own message comes and goes; the warning stays under it until a change is kept.
    for (int i = 0; i < 300; ++i)
        frame();
    EXPECT_NE(panel().message().find("CHANGES LAST ONLY THIS RUN"), std::string::npos);
    SettingsFile::keepIn(settingsFile, GameSettings());
    tapThenFrame(sf::Keyboard::Left);
    EXPECT_EQ(panel().message(), "");
    EXPECT_NE(file().find("music_volume = 90"), std::string::npos) << file();
}

} // namespace
} // namespace screens_test
