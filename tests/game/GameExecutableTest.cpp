#include "app/RecordedSettings.hpp"
#include "replay/RecordingWriter.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Starts the real game, presses Escape on the title menu and checks what it printed.
TEST(GameExecutable, EscapeClosesTheWindowAndTheGameSaysAllDone)
{
    const GameProcess::Result run = GameProcess(QUILLMERE_SOURCE_DIR).run();
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(run.aliveAtEscape);
    const auto first = run.out.find("Press ESC to close the window\n");
    const auto last = run.out.find("All done\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(last, std::string::npos) << run.out;
    EXPECT_LT(first, last);
}

// A kiosk session or a test rig: an X server started without -noreset, where the game is the
// only client. Such a server resets whenever its last client leaves, and a start that let go of
// the display before its window was up aborted now and then. Ten starts in a row, each a short
// replay that ends by itself, all end normally.
TEST(GameExecutable, StartsEveryTimeOnAnXServerWhereItIsTheOnlyClient)
{
    constexpr int starts = 10;
    constexpr int ticks = 30;
    const fs::path folder = fs::temp_directory_path() / ("quillmere_lone_client_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    const fs::path recording = folder / "short.qrec";
    {
        RecordingWriter writer(recording.string(), QUILLMERE_VERSION, 0, RecordedSettings::lines(GameSettings()));
        ASSERT_TRUE(writer.isOpen());
        for (int i = 0; i < ticks; ++i)
            writer.tick();
        writer.finish();
    }
    const fs::path statuses = folder / "statuses.txt";
    const fs::path errors = folder / "err.txt";
    const fs::path script = folder / "starts.sh";
    std::ofstream(script) << "for i in $(seq " << starts << "); do\n"
                          << "  XDG_CONFIG_HOME='" << (folder / "config").string() << "' '" << QUILLMERE_GAME_EXE
                          << "' --windowed --replay '" << recording.string() << "' --fast > /dev/null 2>> '"
                          << errors.string() << "'\n"
                          << "  echo $? >> '" << statuses.string() << "'\n"
                          << "done\n";
    // No -noreset: the server resets each time the game, its only client, leaves.
    const std::string command = "cd '" + std::string(QUILLMERE_SOURCE_DIR) +
                                "' && ALSOFT_DRIVERS=null timeout 900 xvfb-run -a -s '-screen 0 1280x720x24' sh '" +
                                script.string() + "' > /dev/null 2>&1";
    std::system(command.c_str());

    std::ifstream in(statuses);
    std::string status;
    int ended = 0;
    while (in >> status) {
        ++ended;
        EXPECT_EQ(status, "0") << "start " << ended;
    }
    EXPECT_EQ(ended, starts);
    std::ifstream err(errors);
    std::stringstream said;
    said << err.rdbuf();
    EXPECT_EQ(said.str().find("Failed to open X11 display"), std::string::npos) << said.str();
    fs::remove_all(folder);
}

} // namespace
