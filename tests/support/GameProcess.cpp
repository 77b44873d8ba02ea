#include "GameProcess.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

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

GameProcess& GameProcess::screen(unsigned int width, unsigned int height)
{
    screenWidth = width;
    screenHeight = height;
    return *this;
}

GameProcess& GameProcess::wait(double seconds)
{
    steps.push_back("sleep " + std::to_string(seconds));
    return *this;
}

GameProcess& GameProcess::click(int x, int y)
{
    steps.push_back("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
    steps.push_back("sleep 0.3");
    steps.push_back("xdotool click 1");
    return *this;
}

GameProcess& GameProcess::key(const std::string& keyName)
{
    steps.push_back("xdotool key " + keyName);
    return *this;
}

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

GameProcess::Result GameProcess::run(int timeoutSeconds)
{
    char pattern[] = "/tmp/quillmere_game_XXXXXX";
    const std::filesystem::path scratch = mkdtemp(pattern);
    const auto out = scratch / "out.txt";
    const auto err = scratch / "err.txt";
    const auto rc = scratch / "rc.txt";
    const auto alive = scratch / "alive.txt";
    const auto script = scratch / "play.sh";
    const auto config = scratch / "config";
    const auto settingsFile = config / "quillmere" / "settings.ini";
    if (hasPresetSettings) {
        std::filesystem::create_directories(settingsFile.parent_path());
        std::ofstream(settingsFile) << presetSettings;
    }

    // Parenthesised: argument-dependent lookup would otherwise find std::quoted.
    std::string invocation = (quoted)(executable);
    for (const auto& word : commandLine)
        invocation += " " + (quoted)(word);

    std::ofstream play(script);
    play << "cd " << quoted(workingDirectory) << "\n"
         << "XDG_CONFIG_HOME=" << quoted(config.string()) << " " << invocation << " > " << quoted(out) << " 2> "
         << quoted(err) << " &\n"
         << "pid=$!\n"
         // The title shows the frame rate once frames run, that is once the full-screen window is up.
         << "wid=$(xdotool search --sync --name 'QUILLMERE - ' | head -n1)\n"
         << "sleep 1\n";
    for (const auto& step : steps)
        play << step << "\n";
    play << "kill -0 $pid 2>/dev/null && echo alive > " << quoted(alive) << "\n"
         << "xdotool windowfocus --sync \"$wid\" 2>/dev/null\n"
         << "xdotool key Escape\n"
         << "wait $pid\n"
         << "echo $? > " << quoted(rc) << "\n";
    play.close();

    const std::string command = "ALSOFT_DRIVERS=null timeout " + std::to_string(timeoutSeconds) +
                                " xvfb-run -a -s '-screen 0 " + std::to_string(screenWidth) + "x" +
                                std::to_string(screenHeight) + "x24 -noreset' sh " + quoted(script) + " >/dev/null 2>&1";
    std::system(command.c_str());

    Result result;
    const std::string status = readText(rc);
    if (!status.empty())
        result.exitStatus = std::stoi(status);
    result.aliveAtEscape = readText(alive) == "alive\n";
    result.out = readText(out);
    result.err = readText(err);
    result.settingsFile = readText(settingsFile);
    std::filesystem::remove_all(scratch);
    return result;
}
