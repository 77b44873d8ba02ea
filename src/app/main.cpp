#include "core/Locator.hpp"
#include "app/CommandLine.hpp"
#include "app/DataSearch.hpp"
#include "app/RegisterScreens.hpp"
#include "core/DataPaths.hpp"
#include "app/DisplayCheck.hpp"
#include "core/Game.hpp"
#include "core/PrintableOutput.hpp"
#include "core/Joystick.hpp"
#include "core/SdlJoystick.hpp"
#include "characters/GameSettings.hpp"
#include "app/RecordedMap.hpp"
#include "app/RecordedSettings.hpp"
#include "app/SettingsFile.hpp"
#include "replay/Recording.hpp"
#include "core/Progress.hpp"
#include "core/Records.hpp"
#include "characters/CampaignRun.hpp"
#include "map/Campaign.hpp"
#include "replay/TapePlayer.hpp"
#include "replay/TapeRecorder.hpp"
#include "app/RunReport.hpp"

#include <SFML/System/Err.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const program = "quillmere";
const char* const mappingFile = "gamecontrollerdb.txt";

// The game draws on no chance; the seed is kept in recordings all the same, so that a source of
// chance takes it from there.
constexpr std::uint64_t gameSeed = 0;
// The level the title menu starts, in the data's asset folder.
const char* const shippedMap = "game.tmj";
// A recording that cannot be read is bad input, like a bad command line.
constexpr int badRecordingStatus = CommandLine::usageStatus;

int fail(const std::string& line)
{
    std::cerr << program << ": " << line << std::endl;
    return CommandLine::failureStatus;
}

std::string boolText(bool value) { return value ? "true" : "false"; }

} // namespace

int main(int argc, char** argv)
{
    // Messages quote names and lines from files the player was handed: none may drive the terminal.
    const PrintableOutput printable({&std::cerr, &std::cout, &sf::err()});
    const CommandLine::Result parsed = CommandLine::parse(argc, argv);
    if (!parsed.ok()) {
        std::cerr << program << ": " << parsed.error << '\n' << CommandLine::usageLine(program) << std::endl;
        return CommandLine::usageStatus;
    }
    LaunchOptions options = parsed.options;
    // Neither needs data nor a display: both work on a bare terminal.
    if (options.showHelp) {
        std::cout << CommandLine::helpText(program);
        return 0;
    }
    if (options.showVersion) {
        std::cout << CommandLine::versionText(program) << std::endl;
        return 0;
    }

    // A bad recording is the player's input, named in one line before anything else is looked for.
    std::optional<Recording> replay;
    if (!options.replayFile.empty()) {
        Recording::ReadResult read = Recording::readFile(options.replayFile, RecordedSettings::rules());
        if (!read.ok) {
            std::cerr << program << ": " << options.replayFile << ": " << read.error << std::endl;
            return badRecordingStatus;
        }
        replay = std::move(read.recording);
    }

    const DataSearch::Found data = DataSearch::find(
        DataSearch::standardSearch(options.dataFolder, QUILLMERE_DATA_FROM_PROGRAM, QUILLMERE_DATA_INSTALLED));
    if (!data.ok())
        return fail(data.error);
    std::error_code ignored;
    if (!options.mapFile.empty() && !std::filesystem::is_regular_file(options.mapFile, ignored))
        return fail("no map file " + options.mapFile);
    // The campaign, unless a map is played alone; data without one plays its shipped map alone.
    // A broken campaign is refused, one line per fault, before a window opens.
    const std::filesystem::path campaignFile = data.folder / DataPaths::assetFolder / Campaign::fileName;
    Campaign campaign;
    // A replay plays the campaign only when its recording was made in one (it names where it
    // started: the title or a level); older recordings play the shipped map alone, as they did.
    const std::string recordedStart = replay ? RecordedMap::levelOf(*replay) : std::string();
    const bool withCampaign = replay ? !recordedStart.empty() : options.mapFile.empty();
    if (withCampaign && options.mapFile.empty() && std::filesystem::exists(campaignFile, ignored)) {
        campaign = Campaign::read(campaignFile);
        const std::vector<std::string> problems = campaignProblems(campaign, campaignFile, data.folder);
        for (const std::string& problem : problems)
            std::cerr << program << ": " << campaignFile.string() << ": " << problem << std::endl;
        if (!problems.empty())
            return CommandLine::failureStatus;
    }
    // A replay starts in the level its recording started in.
    if (replay && options.level.empty() && recordedStart != RecordedMap::fromTheTitle)
        options.level = recordedStart;
    std::size_t firstLevel = campaign.levels.size();
    if (!options.level.empty()) {
        if (campaign.levels.empty())
            return fail("--level plays a level of the campaign, and there is none in " + campaignFile.string());
        firstLevel = campaign.find(options.level);
        if (firstLevel == campaign.levels.size())
            return fail("the campaign has no level " + options.level + " (1 to " +
                        std::to_string(campaign.levels.size()) + ", or a level's map)");
    }
    // The map the run plays on: a recording names it, and a replay must be on the same one. A run
    // from the title of a campaign is known by the campaign's file.
    const std::filesystem::path mapFile =
        !options.mapFile.empty()              ? std::filesystem::path(options.mapFile)
        : firstLevel < campaign.levels.size() ? data.folder / DataPaths::assetFolder / campaign.levels[firstLevel].map
        : !campaign.levels.empty()            ? campaignFile
                                              : data.folder / DataPaths::assetFolder / shippedMap;
    const RecordedMap::Identity map =
        replay || !options.recordFile.empty() ? RecordedMap::of(mapFile) : RecordedMap::Identity();
    if (replay && !options.anyMap) {
        const std::string mismatch = RecordedMap::mismatch(*replay, map);
        if (!mismatch.empty()) {
            std::cerr << program << ": " << options.replayFile << ": " << mismatch
                      << "; --any-map plays it all the same" << std::endl;
            return badRecordingStatus;
        }
    }
    if (replay && replay->gameVersion != QUILLMERE_VERSION)
        std::cerr << program << ": " << options.replayFile << " was recorded by version " << replay->gameVersion
                  << " and this is " << QUILLMERE_VERSION << ": it plays on, but may not play the same" << std::endl;
    // Held open until the game has ended, so that the X server never sees its last client leave
    // while the game's own window is on its way.
    const DisplayCheck display;
    if (!display.available())
        return fail("cannot open a window: no display" + (DisplayCheck::name().empty()
                                                              ? std::string(" (DISPLAY is not set)")
                                                              : " at DISPLAY=" + DisplayCheck::name()));
    DataPaths::setRoot(data.folder);

    GameSettings& settings = GameSettings::current();
    settings = SettingsFile::load(SettingsFile::location(), std::cerr);
    // A replay plays with the settings it finds and changes nothing of the player's.
    if (!replay) {
        SettingsFile::keepIn(SettingsFile::location(), settings);
        Records::keepIn(Records::location(), std::cerr);
        Progress::keepIn(Progress::location(), std::cerr);
    }
    CampaignRun& run = CampaignRun::shared();
    for (const CampaignLevel& level : campaign.levels)
        run.levels.push_back({level.map, level.title, level.music, level.rule});
    if (Progress* progress = Progress::kept()) {
        // A file from an older campaign keeps what still matches.
        std::vector<std::string> maps;
        for (const CampaignLevel& level : campaign.levels)
            maps.push_back(level.map);
        if (!maps.empty())
            progress->keepOnly(maps);
    }
    if (firstLevel < campaign.levels.size())
        run.start(firstLevel);
    // The command line speaks for this run only, over the settings file.
    if (options.windowed)
        settings.fullscreen = !*options.windowed;
    // A replay presses the keys the run was played with, at the difficulty it was played at.
    std::shared_ptr<TapePlayer> player;
    if (replay) {
        RecordedSettings::playWith(*replay, settings);
        player = std::make_shared<TapePlayer>(std::move(*replay), options.fast);
    }
    std::shared_ptr<TapeRecorder> recorder;
    if (!options.recordFile.empty()) {
        std::vector<Recording::GameLine> lines = RecordedSettings::lines(settings);
        lines.push_back(RecordedMap::line(map));
        if (!campaign.levels.empty())
            lines.push_back(RecordedMap::levelLine(firstLevel < campaign.levels.size() ? campaign.levels[firstLevel].map
                                                                                       : RecordedMap::fromTheTitle));
        recorder = std::make_shared<TapeRecorder>(options.recordFile, QUILLMERE_VERSION, gameSeed, lines);
        if (!recorder->isOpen()) {
            std::cerr << program << ": cannot write the recording " << options.recordFile << std::endl;
            return CommandLine::usageStatus;
        }
    }

    // SDL's own mapping database, then a gamecontrollerdb.txt the player dropped beside the data
    // or the settings, the later file's mapping winning for a pad both name.
    auto pads = std::make_shared<SdlJoystick>();
    for (const std::filesystem::path& folder : {data.folder, SettingsFile::location().parent_path()}) {
        std::string error;
        if (!folder.empty() && pads->addMappings(folder / mappingFile, error) < 0)
            std::cerr << program << ": " << (folder / mappingFile).string() << ": " << error << std::endl;
    }
    Joystick::setBackend(pads);

    std::cout << "Press ESC to close the window" << std::endl;
    RunReport report;
    {
        Game game(1792, 1024, "QUILLMERE", options.frameLimit);
        registerScreens(game, options);
        if (player)
            game.setTape(player);
        else if (recorder)
            game.setTape(recorder);
        if (!options.reportFile.empty())
            game.setTickObserver([&report](float dt) { report.observe(dt); });
        game.run();
        std::cout << "All done" << std::endl;
    }
    if (!options.reportFile.empty()) {
        report.note("version", "\"" QUILLMERE_VERSION "\"");
        if (player)
            report.note("replay", "{\"ticksRecorded\": " + std::to_string(player->ticksRecorded()) +
                                      ", \"ticksPlayed\": " + std::to_string(player->ticksPlayed()) +
                                      ", \"stoppedByPlayer\": " + boolText(player->stoppedByPlayer()) + "}");
        if (!report.writeFile(options.reportFile))
            std::cerr << program << ": cannot write the report " << options.reportFile << std::endl;
    }
    // Release screens and streams while the audio device is still alive.
    Locator::reset();
    return 0;
}
