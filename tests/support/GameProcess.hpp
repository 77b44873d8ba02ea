#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs the real game executable on a display of its own (a private Xvfb server), plays a
// short script of mouse clicks, key presses and screenshots on it, then presses Escape. The
// game's configuration folder (XDG_CONFIG_HOME) is a scratch folder of the run's own, never
// the user's.
class GameProcess {
public:
    struct Result {
        int exitStatus = -1;        // of the game; -1 when it never finished
        bool aliveAtEscape = false; // the game was still running when Escape was pressed
        std::string out;            // what it printed on standard output
        std::string err;            // and on standard error
        std::string settingsFile;   // the settings file as the game left it; empty if there was none
    };

    explicit GameProcess(std::string workingDirectory);

    // The program to start (the built game by default) and its command line.
    GameProcess& program(const std::string& executable);
    GameProcess& arguments(const std::vector<std::string>& commandLine);
    // The size of the private display's screen, 1920 x 1080 by default.
    GameProcess& screen(unsigned int width, unsigned int height);

    GameProcess& wait(double seconds);
    GameProcess& click(int x, int y);
    // Moves the pointer without clicking (off a button, before a picture is taken).
    GameProcess& point(int x, int y);
    GameProcess& key(const std::string& keyName);
    // Holds a key down for a while (xdotool's key names: "d", "space", "Alt_L").
    GameProcess& hold(const std::string& keyName, double seconds);
    GameProcess& screenshot(const std::string& pngPath);
    // A settings file that is in place before the game starts.
    GameProcess& settings(const std::string& iniText);

    Result run(int timeoutSeconds = 90);

    // Runs the game on the display the test itself has, with no one at the keyboard, and waits
    // for it to end by itself (aliveAtEscape stays false).
    Result runAlone(int timeoutSeconds = 600) const;

private:
    std::string invocation() const;
    // The run's configuration folder under `scratch`, with the preset settings file in place.
    std::filesystem::path prepareConfig(const std::filesystem::path& scratch) const;

    std::string workingDirectory;
    std::string executable = QUILLMERE_GAME_EXE;
    std::vector<std::string> commandLine;
    unsigned int screenWidth = 1920;
    unsigned int screenHeight = 1080;
    std::vector<std::string> steps;
    std::string presetSettings;
    bool hasPresetSettings = false;
};
