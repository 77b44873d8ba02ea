#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the real game, waits for its window, presses Escape and collects what it printed.
TEST(GameExecutable, EscapeClosesTheWindowAndTheGameSaysAllDone)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    const std::string out = "/tmp/quillmere_exe_out.txt";
    const std::string rc = "/tmp/quillmere_exe_rc.txt";
    const std::string scriptPath = "/tmp/quillmere_exe_escape.sh";
    std::ofstream(scriptPath) << "cd '" << QUILLMERE_SOURCE_DIR << "'\n"
                              << "'" << QUILLMERE_GAME_EXE << "' > " << out << " 2>/dev/null &\n"
                              << "pid=$!\n"
                              << "wid=$(xdotool search --sync --name \"QUILLMERE - \" | head -n1)\n"
                              << "sleep 1\n"
                              << "xdotool windowfocus --sync \"$wid\" 2>/dev/null\n"
                              << "xdotool key Escape\n"
                              << "wait $pid\n"
                              << "echo $? > " << rc << "\n";
    ASSERT_EQ(std::system(("timeout 60 sh " + scriptPath).c_str()), 0);
    EXPECT_EQ(readFile(rc), "0\n");
    const std::string printed = readFile(out);
    const auto first = printed.find("Press ESC to close the window\n");
    const auto last = printed.find("All done\n");
    ASSERT_NE(first, std::string::npos) << printed;
    ASSERT_NE(last, std::string::npos) << printed;
    EXPECT_LT(first, last);
}

} // namespace
