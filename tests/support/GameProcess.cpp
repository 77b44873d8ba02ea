/*
 * Starts the game as a separate process in a scratch folder of its own, with its standard output,
 * standard error and configuration kept there. runAlone runs it once under timeout on the current
 * display. run writes a shell script that starts the game in the background, waits for its window,
 * plays the queued xdotool, sleep and screenshot steps, then presses Escape. Both runs read the
 * results back from files and then delete the scratch folder.
 */
#include "GameProcess.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

// A file that cannot be opened gives an empty string, and the callers rely on that when rc, alive
// or settings files were never written.
std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes make sh take spaces and special characters in paths and arguments literally.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::filesystem::path settingsIn(const std::filesystem::path& config) { return config / "quillmere" / "settings.ini"; }

// mkdtemp creates a new folder and replaces the XXXXXX part with a unique suffix, so runs never
// share a folder.
std::filesystem::path scratchFolder()
{
    char pattern[] = "/tmp/quillmere_game_XXXXXX";
    return mkdtemp(pattern);
}

} // namespace

GameProcess::GameProcess(std::string folder) : workingDirectory(std::move(folder)) {}

GameProcess& GameProcess::program(const std::string& path)
{
    executable = path;
    return *this;
}

GameProcess& GameProcess::arguments(const std::vector<std::string>& words)
{
    commandLine = words;
    return *this;
}

std::string GameProcess::invocation() const
{
    // Parenthesised: argument-dependent lookup would otherwise find std::quoted.
    std::string command = (quoted)(executable);
    for (const auto& word : commandLine)
        command += " " + (quoted)(word);
    return command;
}

GameProcess& GameProcess::screen(unsigned int width, unsigned int height)
{
    screenWidth = width;
    screenHeight = height;
    return *this;
}

// Each step is one shell line, written into the play script in the order it was queued.
GameProcess& GameProcess::wait(double seconds)
{
    steps.push_back("sleep " + std::to_string(seconds));
    return *this;
}

// The --sync option waits until the pointer has actually moved, and the pause after it gives the
// game time to see the hover.
GameProcess& GameProcess::point(int x, int y)
{
    steps.push_back("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
    steps.push_back("sleep 0.3");
    return *this;
}

GameProcess& GameProcess::click(int x, int y)
{
    point(x, y);
    steps.push_back("xdotool click 1");
    return *this;
}

GameProcess& GameProcess::key(const std::string& keyName)
{
    steps.push_back("xdotool key " + keyName);
    return *this;
}

// The key stays down for `seconds`, because the sleep sits between keydown and keyup.
GameProcess& GameProcess::hold(const std::string& keyName, double seconds)
{
    steps.push_back("xdotool keydown " + keyName);
    wait(seconds);
    steps.push_back("xdotool keyup " + keyName);
    return *this;
}

// ImageMagick's import captures the whole root window of the virtual display.
GameProcess& GameProcess::screenshot(const std::string& pngPath)
{
    steps.push_back("import -window root " + quoted(pngPath));
    return *this;
}

GameProcess& GameProcess::settings(const std::string& iniText)
{
    presetSettings = iniText;
    hasPresetSettings = true;
    return *this;
}

// Without preset settings the config folder is not created, and a settings file only appears if
// the game writes one.
std::filesystem::path GameProcess::prepareConfig(const std::filesystem::path& scratch) const
{
    const auto config = scratch / "config";
    if (hasPresetSettings) {
        std::filesystem::create_directories(settingsIn(config).parent_path());
        std::ofstream(settingsIn(config)) << presetSettings;
    }
    return config;
}

GameProcess::Result GameProcess::runAlone(int timeoutSeconds) const
{
    const std::filesystem::path scratch = scratchFolder();
    const auto out = scratch / "out.txt";
    const auto err = scratch / "err.txt";
    const auto config = prepareConfig(scratch);
    const std::string command =
        "cd " + quoted(workingDirectory) + " && ALSOFT_DRIVERS=null XDG_CONFIG_HOME=" + quoted(config.string()) +
        " XDG_DATA_HOME=" + quoted((scratch / "data").string()) + " timeout " + std::to_string(timeoutSeconds) + " " +
        invocation() + " > " + quoted(out) + " 2> " + quoted(err) + " < /dev/null";
    const int status = std::system(command.c_str());

    Result result;
    // When the game is killed by a signal, exitStatus is -1; when timeout stops it, the status is
    // timeout's own exit code, 124.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readText(out);
    result.err = readText(err);
    result.settingsFile = readText(settingsIn(config));
    std::filesystem::remove_all(scratch);
    return result;
}

GameProcess::Result GameProcess::run(int timeoutSeconds)
{
    const std::filesystem::path scratch = scratchFolder();
    const auto out = scratch / "out.txt";
    const auto err = scratch / "err.txt";
    const auto rc = scratch / "rc.txt";
    const auto alive = scratch / "alive.txt";
    const auto script = scratch / "play.sh";
    const auto config = prepareConfig(scratch);
    const auto settingsFile = settingsIn(config);

    std::ofstream play(script);
    play << "cd " << quoted(workingDirectory) << "\n"
         << "XDG_CONFIG_HOME=" << quoted(config.string()) << " XDG_DATA_HOME=" << quoted((scratch / "data").string())
         << " " << invocation() << " > " << quoted(out) << " 2> " << quoted(err) << " &\n"
         << "pid=$!\n"
         // The title shows the frame rate once frames run, that is once the full-screen window is up.
         << "wid=$(xdotool search --sync --name 'QUILLMERE - ' | head -n1)\n"
         << "sleep 1\n";
    for (const auto& step : steps)
        play << step << "\n";
    // kill -0 only checks that the process still exists; it sends no signal.
    play << "kill -0 $pid 2>/dev/null && echo alive > " << quoted(alive) << "\n"
         << "xdotool windowfocus --sync \"$wid\" 2>/dev/null\n"
         << "xdotool key Escape\n"
         << "wait $pid\n"
         << "echo $? > " << quoted(rc) << "\n";
    play.close();

    // The -a option makes xvfb-run choose a free display number, and -noreset keeps the server
    // from resetting when its last client leaves.
    const std::string command = "ALSOFT_DRIVERS=null timeout " + std::to_string(timeoutSeconds) +
                                " xvfb-run -a -s '-screen 0 " + std::to_string(screenWidth) + "x" +
                                std::to_string(screenHeight) + "x24 -noreset' sh " + quoted(script) +
                                " >/dev/null 2>&1";
    std::system(command.c_str());

    Result result;
    const std::string status = readText(rc);
    // If the time ran out before the script could write rc.txt, the status is empty and exitStatus
    // stays -1.
    if (!status.empty())
        result.exitStatus = std::stoi(status);
    result.aliveAtEscape = readText(alive) == "alive\n";
    result.out = readText(out);
    result.err = readText(err);
    result.settingsFile = readText(settingsFile);
    std::filesystem::remove_all(scratch);
    return result;
}
