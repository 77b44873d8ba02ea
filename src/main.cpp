#include "core/AssetManager.hpp"
#include "core/Game.hpp"
#include "core/GameStateManager.hpp"
#include "core/Settings.hpp"
#include "core/SettingsFile.hpp"
#include "core/Recording.hpp"
#include "core/TapePlayer.hpp"
#include "core/TapeRecorder.hpp"
#include "level/RunReport.hpp"

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// The game draws on no chance; the seed is kept in recordings all the same, so that a source of
// chance takes it from there.
constexpr std::uint64_t gameSeed = 0;
constexpr int usageStatus = 2;
constexpr int badRecordingStatus = 2;

struct TapeOptions {
    std::string record;
    std::string replay;
    std::string report;
    bool fast = false;
};

bool parseTapeOptions(int argc, char** argv, TapeOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string* target = argument == "--record"   ? &options.record
                              : argument == "--replay" ? &options.replay
                              : argument == "--report" ? &options.report
                                                       : nullptr;
        if (argument == "--fast") {
            options.fast = true;
        } else if (target) {
            if (i + 1 >= argc || !*argv[i + 1]) {
                error = "option '" + argument + "' needs a FILE";
                return false;
            }
            *target = argv[++i];
        } else {
            error = "unknown option '" + argument + "'";
            return false;
        }
    }
    if (!options.record.empty() && !options.replay.empty())
        error = "--record and --replay cannot be used together";
    else if (options.fast && options.replay.empty())
        error = "--fast only applies to --replay";
    return error.empty();
}

std::string boolText(bool value) { return value ? "true" : "false"; }

} // namespace

int main(int argc, char** argv)
{
    TapeOptions options;
    std::string error;
    if (!parseTapeOptions(argc, argv, options, error)) {
        std::cerr << "quillmere: " << error
                  << "\nUsage: quillmere [--record FILE | --replay FILE [--fast]] [--report FILE]" << std::endl;
        return usageStatus;
    }

    std::shared_ptr<TapePlayer> player;
    std::shared_ptr<TapeRecorder> recorder;
    std::optional<KeyBindings> recordedKeys;
    if (!options.replay.empty()) {
        Recording::ReadResult read = Recording::readFile(options.replay);
        if (!read.ok) {
            std::cerr << "quillmere: " << options.replay << ": " << read.error << std::endl;
            return badRecordingStatus;
        }
        if (read.recording.gameVersion != QUILLMERE_VERSION)
            std::cerr << "quillmere: " << options.replay << " was recorded by version " << read.recording.gameVersion
                      << " and this is " << QUILLMERE_VERSION << ": it plays on, but may not play the same"
                      << std::endl;
        recordedKeys = read.recording.keys;
        player = std::make_shared<TapePlayer>(std::move(read.recording), options.fast);
    }
    Settings::current() = SettingsFile::load(SettingsFile::location(), std::cerr);
    // A replay presses the keys the run was played with, so it plays with that run's bindings.
    if (recordedKeys)
        Settings::current().keys = *recordedKeys;
    if (!options.record.empty()) {
        recorder =
            std::make_shared<TapeRecorder>(options.record, QUILLMERE_VERSION, gameSeed, Settings::current().keys);
        if (!recorder->isOpen()) {
            std::cerr << "quillmere: cannot write the recording " << options.record << std::endl;
            return usageStatus;
        }
    }

    std::cout << "Press ESC to close the window" << std::endl;
    RunReport report;
    {
        Game game(1792, 1024, "QUILLMERE");
        if (player)
            game.setTape(player);
        else if (recorder)
            game.setTape(recorder);
        if (!options.report.empty())
            game.setFrameObserver([&report](float dt) { report.observe(dt); });
        game.run();
        std::cout << "All done" << std::endl;
    }
    if (!options.report.empty()) {
        report.note("version", "\"" QUILLMERE_VERSION "\"");
        if (player)
            report.note("replay", "{\"framesRecorded\": " + std::to_string(player->framesRecorded()) +
                                      ", \"framesPlayed\": " + std::to_string(player->framesPlayed()) +
                                      ", \"stoppedByPlayer\": " + boolText(player->stoppedByPlayer()) + "}");
        if (!report.writeFile(options.report))
            std::cerr << "quillmere: cannot write the report " << options.report << std::endl;
    }
    // Release screens and streams while the audio device is still alive.
    GameStateManager::instance().reset();
    AssetManager::clear();
    return 0;
}
