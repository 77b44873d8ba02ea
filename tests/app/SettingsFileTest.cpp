/*
 * Tests the placement, reading and writing of the player's settings file and the key names it
 * uses. parse turns text into GameSettings, tells each unusable line as one console line that
 * starts with the file's name, and keeps that setting's default; load adds the file system,
 * creating a missing or empty file from the commented default text and answering the defaults for
 * any file it cannot use. rewrite and save change or add only the lines whose settings the text
 * does not already give as wanted and keep the player's own lines. The SettingsFolder fixture
 * gives each test that touches disk a temporary folder of its own.
 */
#include "core/KeyNames.hpp"
#include "app/SettingsFile.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Key = sf::Keyboard::Key;

// Reads the file back whole, so a comparison sees every byte a save left.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first, so a test can place a file in a configuration folder that does
// not exist yet.
void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Counts newline characters; the tests use it to check that each problem is told on exactly one
// line.
std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A configuration folder of the test's own, removed afterwards.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place and returns that buffer, which the path copies before
        // the array goes out of scope.
        char pattern[] = "/tmp/quillmere_settings_XXXXXX";
        folder = mkdtemp(pattern);
        // The settings file sits two levels down and is not created here, so each test decides
        // whether it exists.
        file = folder / "quillmere" / "settings.ini";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The top folder gets its owner's rights back before removal, and errors are ignored so
        // cleanup itself never fails a test.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

} // namespace

// The base folder of the environment variable is used only when set to an absolute path; unset,
// empty or relative falls back on HOME's .config, and with no usable HOME the location is empty.
TEST(SettingsFile, LocationFollowsXdgConfigHomeThenHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/ann", "/cfg/quillmere/settings.ini"},
        {nullptr, "/home/ann", "/home/ann/.config/quillmere/settings.ini"},
        {"", "/home/ann", "/home/ann/.config/quillmere/settings.ini"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/quillmere/settings.ini"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        // location takes both variables as arguments, so the cases need not change the process
        // environment.
        EXPECT_EQ(SettingsFile::location(c.xdg, c.home), std::filesystem::path(c.expected));
    }
}

TEST(SettingsFile, DefaultTextReadsBackAsTheDefaultsWithoutComplaint)
{
    std::ostringstream console;
    // The written defaults must parse to a default-built GameSettings without a word, which ties
    // defaultText to the struct's own defaults.
    EXPECT_EQ(SettingsFile::parse(SettingsFile::defaultText(), "defaults", console), GameSettings());
    EXPECT_EQ(console.str(), "");
}

TEST(SettingsFile, LinesAreReadOrToldAndDefaulted)
{
    struct Case {
        const char* name;
        std::string text;
        // Applied to a default-built GameSettings, this gives the whole expected result, so any
        // field that moved unasked fails the comparison.
        std::function<void(GameSettings&)> expect; // what changes from the defaults
        // Every piece must appear in the single console line; an empty list means the console
        // stays silent.
        std::vector<std::string> told;             // pieces of the one console line, if any
    };
    const Case cases[] = {
        {"volumes",
         "[audio]\nmusic_volume = 0\neffects_volume=55\n",
         [](GameSettings& s) {
             s.musicVolume = 0;
             s.effectsVolume = 55;
         },
         {}},
        {"top of the range", "[audio]\nmusic_volume = 100\n", [](GameSettings&) {}, {}},
        {"volume over 100",
         "[audio]\nmusic_volume = 101\n",
         [](GameSettings&) {},
         {"line 2", "music_volume = 101", "out of range", "default 100"}},
        {"negative volume",
         "[audio]\neffects_volume = -5\n",
         [](GameSettings&) {},
         {"line 2", "effects_volume = -5", "whole number", "default 100"}},
        {"volume in words", "[audio]\nmusic_volume = loud\n", [](GameSettings&) {}, {"line 2", "loud"}},
        {"empty value", "[audio]\nmusic_volume =\n", [](GameSettings&) {}, {"line 2", "music_volume ="}},
        {"windowed, no vsync",
         "[display]\nmode = Windowed\nvsync = off\n",
         [](GameSettings& s) {
             // mode is matched in any case, and vsync takes no as well as off.
             s.fullscreen = false;
             s.vsync = false;
         },
         {}},
        {"vsync in other words", "[display]\nvsync = no\n", [](GameSettings& s) { s.vsync = false; }, {}},
        {"exclusive full screen", "[display]\nmode = Exclusive\n", [](GameSettings& s) { s.exclusive = true; }, {}},
        {"comfort",
         "[comfort]\nscreen_shake = 0\ngame_speed = 75\nreduce_flashes = on\n",
         [](GameSettings& s) {
             // game_speed accepts only 50, 75 or 100, and text_size only 100, 125, 150 or 200, as
             // the rows that follow show.
             s.screenShake = 0;
             s.gameSpeed = 75;
             s.reduceFlashes = true;
         },
         {}},
        {"a speed the game has not",
         "[comfort]\ngame_speed = 60\n",
         [](GameSettings&) {},
         {"line 2", "game_speed = 60", "50, 75 or 100", "default 100"}},
        {"reading",
         "[reading]\ntext_size = 150\ncaptions = on\n",
         [](GameSettings& s) {
             s.textSize = 150;
             s.captions = true;
         },
         {}},
        {"a text size the game has not",
         "[reading]\ntext_size = 175\n",
         [](GameSettings&) {},
         {"line 2", "text_size = 175", "100, 125, 150 or 200", "default 100"}},
        {"too much shake",
         "[comfort]\nscreen_shake = 150\n",
         [](GameSettings&) {},
         {"line 2", "screen_shake = 150", "0 to 100", "default 100"}},
        {"unknown mode",
         "[display]\nmode = borderless\n",
         [](GameSettings&) {},
         {"line 2", "mode = borderless", "fullscreen, exclusive or windowed", "default fullscreen"}},
        {"bad switch", "[display]\nvsync = maybe\n", [](GameSettings&) {}, {"line 2", "vsync = maybe", "default on"}},
        {"keys",
         "[keys]\nup = Up\nleft = left\ndown = DOWN\nright = Right\ndash = LShift\nsword = K\n",
         [](GameSettings& s) { s.keys = {Key::Up, Key::Left, Key::Down, Key::Right, Key::LShift, Key::K}; },
         {}},
        {"unknown key name",
         "[keys]\nsword = Alt\n",
         [](GameSettings&) {},
         {"line 2", "sword = Alt", "no key \"Alt\"", "default LAlt"}},
        {"Escape", "[keys]\ndash = Escape\n", [](GameSettings&) {}, {"line 2", "Escape closes", "default Space"}},
        {"unknown setting",
         "[audio]\nvolume = 50\n",
         [](GameSettings&) {},
         {"line 2", "volume = 50", "unknown setting in [audio]"}},
        {"setting in the wrong section",
         "[keys]\nmusic_volume = 50\n",
         [](GameSettings&) {},
         {"line 2", "unknown setting in [keys]"}},
        {"setting before any section", "vsync = off\n", [](GameSettings&) {}, {"line 1", "before any section"}},
        {"unknown section and its lines",
         "[video]\nvsync = off\nmode = windowed\n",
         [](GameSettings&) {},
         {"line 1", "[video]", "unknown section"}},
        {"not a setting", "[audio]\nmusic volume fifty\n", [](GameSettings&) {}, {"line 2", "name = value"}},
        {"comments, blanks, spaces and CRLF",
         "# mine\r\n\r\n  [ Audio ]  \r\n ; quiet\r\n MUSIC_VOLUME = 20 # low\r\n",
         [](GameSettings& s) { s.musicVolume = 20; },
         {}},
        {"repeated setting",
         "[audio]\nmusic_volume = 20\nmusic_volume = 30\n",
         [](GameSettings& s) { s.musicVolume = 30; },
         {"line 3", "repeats line 2", "later line counts"}},
        {"bad repeat keeps the earlier line",
         "[audio]\nmusic_volume = 20\nmusic_volume = 300\n",
         [](GameSettings& s) { s.musicVolume = 20; },
         {"line 3", "out of range", "line 2 counts"}},
        {"key clash with a default",
         "[keys]\ndash = LAlt\n",
         [](GameSettings&) {},
         {"line 2", "dash = LAlt", "sword's already", "default Space"}},
        {"swapped keys",
         "[keys]\ndash = LAlt\nsword = Space\n",
         [](GameSettings& s) {
             // Swapping works only because clashes are judged against the keys as finally read:
             // dash = LAlt alone is refused, since sword keeps LAlt by default.
             s.keys.dash = Key::LAlt;
             s.keys.sword = Key::Space;
         },
         {}},
        {"two keys set to one",
         "[keys]\ndash = E\nsword = E\n",
         [](GameSettings& s) { s.keys.dash = Key::E; },
         {"line 3", "sword = E", "dash's already", "default LAlt"}},
        {"difficulty", "[game]\ndifficulty = Hard\n", [](GameSettings& s) { s.difficulty = Difficulty::Hard; }, {}},
        {"unknown difficulty",
         "[game]\ndifficulty = brutal\n",
         [](GameSettings&) {},
         {"line 2", "easy, normal or hard", "default normal"}},
        // A key added under the written default: one line, and it names the line that counts.
        {"repeated key that clashes",
         "[keys]\ndash = Space\ndash = W\n",
         [](GameSettings&) {},
         {"line 3", "dash = W", "up's already", "line 2 (dash = Space) counts"}},
        {"repeated key that is free",
         "[keys]\ndash = Space\ndash = Q\n",
         [](GameSettings& s) { s.keys.dash = Key::Q; },
         {"line 3", "repeats line 2", "later line counts"}},
        {"byte order mark", "\xEF\xBB\xBF[audio]\nmusic_volume = 7\n", [](GameSettings& s) { s.musicVolume = 7; }, {}},
        // The pad's buttons by role, in any case; the keys' dash and the pad's are two settings.
        {"pad buttons",
         "[keys]\ndash = Q\n[pad]\ndash = Right_Shoulder\nsword = north\ndead_zone = 35\nrumble = off\n",
         [](GameSettings& s) {
             // dash under [keys] and dash under [pad] are separate settings; pad buttons are named
             // by role, in any case, with an underscore between words.
             s.keys.dash = Key::Q;
             s.pad.dash = PadButton::RightShoulder;
             s.pad.sword = PadButton::North;
             s.padDeadZone = 35;
             s.rumble = false;
         },
         {}},
        {"a button no pad has",
         "[pad]\ndash = trigger\n",
         [](GameSettings&) {},
         {"line 2", "south, east, west, north", "default south"}},
        {"a dead zone past half", "[pad]\ndead_zone = 60\n", [](GameSettings&) {}, {"line 2", "0 to 50", "default 20"}},
        {"two pad actions on one button",
         "[pad]\nsword = south\n",
         [](GameSettings&) {},
         {"two pad actions are on one button", "defaults"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream console;
        // The file name passed here is the one every message must start with.
        const GameSettings read = SettingsFile::parse(c.text, "my.ini", console);
        GameSettings expected;
        c.expect(expected);
        EXPECT_EQ(read, expected);
        if (c.told.empty()) {
            EXPECT_EQ(console.str(), "");
            continue;
        }
        // Each error row holds one bad line, so exactly one message line is expected, and it must
        // start with the file name.
        EXPECT_EQ(lineCount(console.str()), 1u) << console.str();
        EXPECT_EQ(console.str().rfind("my.ini", 0), 0u) << console.str();
        for (const auto& piece : c.told)
            EXPECT_NE(console.str().find(piece), std::string::npos)
                << "missing \"" << piece << "\" in " << console.str();
    }
}

TEST(SettingsFile, EveryBadLineIsToldOnItsOwnLine)
{
    std::ostringstream console;
    SettingsFile::parse("[audio]\nmusic_volume = 200\nfoo = 1\n[keys]\nsword = Nope\nup = I\n", "my.ini", console);
    EXPECT_EQ(lineCount(console.str()), 3u) << console.str();
}

// A file full of lines the game cannot use is told as its first few lines and a count, and no
// line is quoted past its start, however long.
TEST(SettingsFile, ManyBadLinesAreToldAsTheFirstFewAndACount)
{
    // The first bad line is fifty thousand characters long, so the size bound below shows it is
    // quoted only in part; with a thousand more bad lines, five are told and a sixth line counts
    // the other 996.
    std::string text = "[keys]\nup = " + std::string(50'000, 'Q') + "\n";
    for (int i = 0; i < 1000; ++i)
        text += "nonsense " + std::to_string(i) + "\n";
    std::ostringstream console;
    EXPECT_EQ(SettingsFile::parse(text, "my.ini", console), GameSettings());
    EXPECT_EQ(lineCount(console.str()), 6u) << console.str();
    EXPECT_NE(console.str().find("... and 996 more line(s)"), std::string::npos) << console.str();
    EXPECT_LT(console.str().size(), 1500u) << console.str();
    // The settings after the bad lines still count.
    std::ostringstream quiet;
    GameSettings expected;
    expected.musicVolume = 7;
    // The bad lines do not stop reading: a section after them still applies.
    EXPECT_EQ(SettingsFile::parse(text + "[audio]\nmusic_volume = 7\n", "my.ini", quiet), expected);
}

TEST(SettingsFile, AClashingKeyFallsBackOnItsLatestFreeLine)
{
    // Line 3 is taken by dash, line 5 by up: line 4 counts, and each line is told once.
    std::ostringstream console;
    // Falling back on the latest free line rather than the default keeps K, and only the two
    // refused lines are told.
    const GameSettings read =
        SettingsFile::parse("[keys]\ndash = Q\nsword = Q\nsword = K\nsword = W\n", "my.ini", console);
    EXPECT_EQ(read.keys.dash, Key::Q);
    EXPECT_EQ(read.keys.sword, Key::K);
    EXPECT_EQ(lineCount(console.str()), 2u) << console.str();
    EXPECT_NE(console.str().find("line 5 \"sword = W\": the key is up's already; line 4 (sword = K) counts"),
              std::string::npos)
        << console.str();
}

TEST(SettingsFile, KeysThatStillClashAfterADefaultAllGoBackToTheDefaults)
{
    // up = D takes right's key and goes back to W, which dash has taken meanwhile.
    std::ostringstream console;
    const GameSettings read = SettingsFile::parse("[keys]\ndash = W\nup = D\nsword = K\n", "my.ini", console);
    // Instead of following the chain of clashes, every key goes back to its default; one of the
    // two lines told must say so.
    EXPECT_EQ(read.keys, KeyBindings());
    EXPECT_EQ(lineCount(console.str()), 2u) << console.str();
    EXPECT_NE(console.str().find("all six keys use their defaults"), std::string::npos) << console.str();
}

TEST(KeyNames, NamesAndLabelsRoundTripForEveryKey)
{
    // Every key code below KeyCount must survive name and then find, and must have a label to
    // show.
    for (int value = 0; value < sf::Keyboard::KeyCount; ++value) {
        const auto key = static_cast<Key>(value);
        SCOPED_TRACE(KeyNames::name(key));
        EXPECT_EQ(KeyNames::find(KeyNames::name(key)), key);
        EXPECT_FALSE(KeyNames::label(key).empty());
    }
    struct Case {
        Key key;
        const char* name;
        const char* label;
    };
    const Case cases[] = {
        {Key::W, "W", "W"},         {Key::Space, "Space", "SPACE"},     {Key::LAlt, "LAlt", "LEFT ALT"},
        {Key::Num3, "Num3", "3"},   {Key::Numpad8, "Numpad8", "PAD 8"}, {Key::Up, "Up", "UP"},
        {Key::Comma, "Comma", ","}, {Key::F12, "F12", "F12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyNames::name(c.key), c.name);
        EXPECT_EQ(KeyNames::label(c.key), c.label);
    }
    // find ignores case for the names it knows, but Alt alone names no key and an empty name finds
    // nothing.
    EXPECT_FALSE(KeyNames::find("Alt"));
    EXPECT_FALSE(KeyNames::find(""));
    EXPECT_EQ(KeyNames::find("space"), Key::Space);
}

TEST_F(SettingsFolder, MissingFileIsCreatedWithCommentedDefaultsAndNotRewritten)
{
    std::ostringstream console;
    // load on a missing file creates it with exactly the default text, says so, and answers the
    // defaults.
    EXPECT_EQ(SettingsFile::load(file, console), GameSettings());
    EXPECT_NE(console.str().find("created"), std::string::npos) << console.str();
    EXPECT_EQ(readFile(file), SettingsFile::defaultText());
    EXPECT_NE(readFile(file).find("# "), std::string::npos);

    // The player's edit, good or bad, is read and left exactly as it is.
    const std::string edited = "[audio]\nmusic_volume = 0\n[keys]\nsword = Nope\n";
    writeFile(file, edited);
    std::ostringstream second;
    GameSettings expected;
    expected.musicVolume = 0;
    // The good volume applies and the bad key line is told with the file's full path and falls
    // back, while the file is left as the player wrote it.
    EXPECT_EQ(SettingsFile::load(file, second), expected);
    EXPECT_EQ(lineCount(second.str()), 1u) << second.str();
    EXPECT_NE(second.str().find(file.string()), std::string::npos) << second.str();
    EXPECT_EQ(readFile(file), edited);
}

TEST_F(SettingsFolder, UnreadableOrUncreatableFilesGiveTheDefaultsAndOneLine)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
    };
    // Each case makes the settings path unusable in its own way: a folder, a loop of links, a file
    // in the folder's place, no read rights, a pipe no one writes to, a link to an endless device,
    // a million bad lines, one huge line, or a folder that cannot be written.
    const Case cases[] = {
        {"a folder in its place", [](const std::filesystem::path& path) { std::filesystem::create_directories(path); }},
        {"a link to itself",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directories(path.parent_path());
             std::filesystem::create_symlink(path, path);
         }},
        {"a file where the folder goes",
         [](const std::filesystem::path& path) { writeFile(path.parent_path(), "not a folder"); }},
        {"no read permission",
         [](const std::filesystem::path& path) {
             writeFile(path, "[audio]\nmusic_volume = 0\n");
             std::filesystem::permissions(path, std::filesystem::perms::none);
         }},
        // Files written to hurt: each used to hang the start, fill the memory or the console.
        {"a FIFO nobody writes to",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directories(path.parent_path());
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         }},
        {"a link to a device that never ends",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directories(path.parent_path());
             std::filesystem::create_symlink("/dev/zero", path);
         }},
        {"a million bad lines",
         [](const std::filesystem::path& path) {
             std::string text;
             for (int i = 0; i < 1'000'000; ++i)
                 text += "nonsense\n";
             writeFile(path, text);
         }},
        {"one line of ten megabytes",
         [](const std::filesystem::path& path) {
             writeFile(path, "[keys]\nup = " + std::string(10u << 20, 'Q') + "\n");
         }},
        {"a folder that cannot be written",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directories(path.parent_path());
             std::filesystem::permissions(path.parent_path(),
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         }},
    };
    // Permissions mean nothing to root; the cases that rely on them are skipped then.
    const bool root = geteuid() == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that need permissions are picked out by their names, so a new case of that
        // kind is skipped under root only if its name says so.
        const bool needsPermissions = std::string(c.name).find("permission") != std::string::npos ||
                                      std::string(c.name).find("cannot be written") != std::string::npos;
        if (root && needsPermissions)
            continue;
        // Each case gets its own folder, named after it, so earlier cases leave nothing in its
        // way.
        const auto path = folder / c.name / "place" / "settings.ini";
        c.prepare(path);
        std::ostringstream console;
        // Whatever went wrong, load answers the defaults and one short line naming the path and
        // saying the defaults are used.
        EXPECT_EQ(SettingsFile::load(path, console), GameSettings());
        EXPECT_EQ(lineCount(console.str()), 1u) << console.str();
        EXPECT_NE(console.str().find(path.string()), std::string::npos) << console.str();
        EXPECT_NE(console.str().find("defaults are used"), std::string::npos) << console.str();
        // The bound holds even when the file has ten megabytes on one line.
        EXPECT_LT(console.str().size(), 400u);
        std::error_code ignored;
        // The case's folder gets its rights back so the fixture can remove it afterwards.
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all, ignored);
    }
}

TEST(SettingsFile, NoConfigurationFolderGivesTheDefaultsAndOneLine)
{
    std::ostringstream console;
    // An empty path is what location gives with no usable HOME.
    EXPECT_EQ(SettingsFile::load({}, console), GameSettings());
    EXPECT_EQ(lineCount(console.str()), 1u);
}

namespace {

// Every setting away from its default, as the options screen could leave them.
GameSettings everyOptionChanged()
{
    // Shared by the round trip and the save test, so both see the same values.
    GameSettings changed;
    changed.musicVolume = 35;
    changed.effectsVolume = 0;
    changed.fullscreen = false;
    changed.vsync = false;
    changed.keys = {Key::I, Key::J, Key::K, Key::L, Key::LShift, Key::F};
    changed.difficulty = Difficulty::Easy;
    changed.screenShake = 25;
    changed.gameSpeed = 75;
    return changed;
}

} // namespace

// Each setting is changed alone from the defaults, so a field that fails to round-trip is named by
// its case.
TEST(SettingsFile, EachOptionRoundTripsThroughTheFile)
{
    struct Case {
        const char* what;
        std::function<void(GameSettings&)> change;
    };
    const Case cases[] = {
        {"music", [](GameSettings& s) { s.musicVolume = 35; }},
        {"effects", [](GameSettings& s) { s.effectsVolume = 0; }},
        {"windowed", [](GameSettings& s) { s.fullscreen = false; }},
        {"exclusive", [](GameSettings& s) { s.exclusive = true; }},
        {"no shake, half speed",
         [](GameSettings& s) {
             s.screenShake = 0;
             s.gameSpeed = 50;
         }},
        {"vsync off", [](GameSettings& s) { s.vsync = false; }},
        {"a key", [](GameSettings& s) { s.keys.sword = Key::F; }},
        {"keys swapped", [](GameSettings& s) { std::swap(s.keys.dash, s.keys.sword); }},
        {"hard", [](GameSettings& s) { s.difficulty = Difficulty::Hard; }},
        {"everything", [](GameSettings& s) { s = everyOptionChanged(); }},
    };
    // Each change is written into three starting texts, the commented defaults, an empty file and
    // a CRLF file with a [keys] section, and must read back without complaint.
    for (const std::string& start : {SettingsFile::defaultText(), std::string(), std::string("[keys]\r\nup = W\r\n")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " from \"" + start.substr(0, 20) + "\"");
            GameSettings wanted;
            c.change(wanted);
            // rewrite returns new text and leaves the start alone, so the same start serves every
            // case.
            const std::string written = SettingsFile::rewrite(start, wanted);
            std::ostringstream console;
            EXPECT_EQ(SettingsFile::parse(written, "my.ini", console), wanted) << written;
            EXPECT_EQ(console.str(), "") << written;
            // Writing the same settings again changes nothing.
            EXPECT_EQ(SettingsFile::rewrite(written, wanted), written);
        }
    }
}

TEST(SettingsFile, RewritingKeepsThePlayersLinesAndChangesOnlyWhatItSets)
{
    // The player's file mixes a comment, an inline comment after a value, an unknown section
    // holding a known name, and values in other words that already say what is wanted.
    const std::string mine = "# my settings\n"
                             "[audio]\n"
                             "music_volume=20   # quiet, the neighbours\n"
                             "; effects as designed\n"
                             "[weird]\n"
                             "music_volume = 99\n"
                             "[display]\n"
                             "vsync = yes\n"
                             "mode = Windowed\n";
    GameSettings wanted;
    wanted.musicVolume = 60;
    wanted.vsync = true;
    wanted.fullscreen = false;
    wanted.keys.dash = Key::RShift;
    wanted.difficulty = Difficulty::Hard;
    // Only the volume is edited in place, keeping its spacing and inline comment; [weird] is left
    // alone, vsync = yes and mode = Windowed stay as written, and settings with no section yet go
    // into new sections at the end, each after a blank line, in lower case.
    const std::string expected = "# my settings\n"
                                 "[audio]\n"
                                 "music_volume=60   # quiet, the neighbours\n"
                                 "; effects as designed\n"
                                 "[weird]\n"
                                 "music_volume = 99\n"
                                 "[display]\n"
                                 "vsync = yes\n"
                                 "mode = Windowed\n"
                                 "\n"
                                 "[keys]\n"
                                 "dash = RShift\n"
                                 "\n"
                                 "[game]\n"
                                 "difficulty = hard\n";
    EXPECT_EQ(SettingsFile::rewrite(mine, wanted), expected);
    // A setting missing from its existing section goes after that section's last setting.
    wanted.effectsVolume = 10;
    EXPECT_NE(SettingsFile::rewrite(mine, wanted)
                  .find("music_volume=60   # quiet, the neighbours\n"
                        "effects_volume = 10\n"
                        "; effects as designed\n"),
              std::string::npos)
        << SettingsFile::rewrite(mine, wanted);
}

TEST_F(SettingsFolder, SavingReplacesTheFileWholeAndKeepsComments)
{
    // save starts from the existing text, so the hand-written comments survive and the changed
    // volume keeps its inline comment.
    writeFile(file, "# hand-edited\n[audio]\nmusic_volume = 5 # late nights\n");
    std::ostringstream console;
    const GameSettings wanted = everyOptionChanged();
    ASSERT_TRUE(SettingsFile::save(file, wanted, console).ok) << console.str();
    EXPECT_EQ(console.str(), "");
    const std::string text = readFile(file);
    EXPECT_EQ(text.rfind("# hand-edited\n[audio]\nmusic_volume = 35 # late nights\n", 0), 0u) << text;
    EXPECT_EQ(SettingsFile::load(file, console), wanted);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

    // A missing file starts from the commented defaults.
    std::filesystem::remove(file);
    ASSERT_TRUE(SettingsFile::save(file, wanted, console).ok);
    EXPECT_EQ(SettingsFile::load(file, console), wanted);
    // A missing file is saved from the commented default text, so its comments appear in the new
    // file.
    EXPECT_NE(readFile(file).find("# fullscreen (a borderless window"), std::string::npos);

    // A folder that cannot be written keeps the file as it was and says so once.
    const std::string before = readFile(file);
    // The folder, not the file, is made read-only, so save cannot place its new file beside the
    // old; under root the check is skipped.
    std::filesystem::permissions(file.parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {
        std::ostringstream refused;
        EXPECT_FALSE(SettingsFile::save(file, GameSettings(), refused).ok);
        EXPECT_EQ(lineCount(refused.str()), 1u) << refused.str();
        EXPECT_EQ(readFile(file), before);
    }
}

// A player who keeps settings.ini elsewhere (a dotfiles folder) and links to it keeps the link.
TEST_F(SettingsFolder, ALinkedFileIsChangedWhereItLeads)
{
    // save must write through the link to the file it leads to, leaving the link itself in place.
    const std::filesystem::path real = folder / "dotfiles" / "quillmere.ini";
    writeFile(real, "[audio]\nmusic_volume = 40\n");
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(real, file);
    std::ostringstream console;
    GameSettings settings = SettingsFile::load(file, console);
    EXPECT_EQ(settings.musicVolume, 40);
    settings.musicVolume = 70;
    ASSERT_TRUE(SettingsFile::save(file, settings, console).ok) << console.str();
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(readFile(real), "[audio]\nmusic_volume = 70\n");
}

// What a full disk left before files were written whole: an empty file, said and filled in.
TEST_F(SettingsFolder, AnEmptyFileIsSaidAndFilledWithTheDefaults)
{
    // An empty file is treated as missing: the defaults, one line saying so, and the default text
    // written into it.
    writeFile(file, "");
    std::ostringstream console;
    EXPECT_EQ(SettingsFile::load(file, console), GameSettings());
    EXPECT_EQ(lineCount(console.str()), 1u) << console.str();
    EXPECT_NE(console.str().find("was empty"), std::string::npos) << console.str();
    EXPECT_EQ(readFile(file), SettingsFile::defaultText());
}

// A settings line quoted back can never drive the player's terminal.
TEST(SettingsFile, ControlBytesInAQuotedLineAreShownEscaped)
{
    std::ostringstream console;
    // Both the lines and the file name carry control bytes, and each must come back as a \x escape
    // while the rest is quoted as written.
    SettingsFile::parse("[keys]\nup = \x1b]0;owned\x07\r\n[audio]\nmusic_volume = 5\x1b[2J\n", "settings\x1b[31m.ini",
                        console);
    const std::string told = console.str();
    EXPECT_EQ(told.find('\x1b'), std::string::npos) << told;
    EXPECT_EQ(told.find('\x07'), std::string::npos) << told;
    EXPECT_EQ(told.find('\r'), std::string::npos) << told;
    EXPECT_NE(told.find("up = \\x1b]0;owned\\x07"), std::string::npos) << told;
    EXPECT_NE(told.find("music_volume = 5\\x1b[2J"), std::string::npos) << told;
    EXPECT_NE(told.find("settings\\x1b[31m.ini"), std::string::npos) << told;
}
