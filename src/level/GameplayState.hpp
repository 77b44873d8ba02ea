#pragma once

#include "core/GameState.hpp"
#include "enemies/WayFinderCP.hpp"
#include "level/CaptionOverlay.hpp"
#include "level/HudOverlay.hpp"
#include "level/LevelBuilder.hpp"
#include "level/LevelEndRule.hpp"
#include "level/PauseOverlay.hpp"
#include "level/MapProblemBanner.hpp"
#include "characters/RunStats.hpp"
#include "map/MapWatcher.hpp"
#include "map/TiledMap.hpp"
#include "objects/World.hpp"
#include "physics/Physics.hpp"
#include "physics/PhysicsWorld.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class GroundCP;
class RenderCP;

// The level screen: has its LevelBuilder build the level from the Tiled map, runs its frame
// (removal, camera, victory and defeat, component updates, physics) and draws it in layer order.
class GameplayState : public GameState {
public:
    using GridSize = LevelBuilder::GridSize;
    using CellList = LevelBuilder::CellList;

    GameplayState();

    void init(sf::RenderWindow& window) override;
    void exit() override;
    void update(float dt) override;
    void draw() override;
    // The same frame drawn into any target, with that target's view (the benchmarks draw into
    // an off-screen texture).
    void drawTo(sf::RenderTarget& target);

    void loadMap(const std::string& fileName, const sf::Vector2f& offset);
    // Builds the tile layers and the map's objects from a map read from `file`.
    void buildMap(const tiled::TiledMap& map, const std::filesystem::path& file, const sf::Vector2f& offset);
    // The map file init builds the level from.
    std::filesystem::path mapPath() const;
    // The name the best times know this level's map by.
    std::string recordName() const;

    // The render list of the level on screen (the screen manager's current screen), empty while
    // another screen is up. It belongs to that level and lives as long as the level does.
    static const std::vector<std::shared_ptr<RenderCP>>& renderList();

    // Borrowed from the Game, which owns the window for the whole run (see borrowWindow); empty
    // until init.
    std::shared_ptr<sf::RenderWindow> window;
    // The level's objects: it owns them and answers who is where.
    World world;
    bool won = false;
    bool lost = false;
    // The level's music, as the music deck plays it (see MusicDeck).
    std::shared_ptr<sf::Music> music;
    // The music the level plays: its name and its file.
    std::string musicName;
    std::string musicFile;
    std::filesystem::path assetRoot;
    // Builds the map into the world; the tile layers, the navigation grid and the tileset
    // pictures it keeps from one build to the next are the level's.
    LevelBuilder builder;
    // The map file under assetRoot that init builds the level from; in a campaign, its level's.
    std::string mapFile = "game.tmj";
    // How the level is won when its map names no rule; a campaign names it for each level.
    std::string ruleWhenMapNamesNone = LevelEndRule::bossDefeated;
    // Rebuild the running level whenever the map or a file it names is saved (see MapWatcher).
    bool watchMap = false;
    std::unique_ptr<MapWatcher> mapWatcher;
    // The first problem of a watched map, over the level until the map is clean.
    MapProblemBanner problemBanner;
    // Watches the map while another screen of the run is up (an end screen): a save that leaves
    // the map clean starts the level from it once this tick is over. Answers whether it asked.
    bool watchFromAnotherScreen(sf::RenderWindow& window, float frameSeconds);
    sf::View camera;
    sf::View defaultView;
    // The physics step each update ends with; the tests put the literal sub-step loop here to
    // check the fast step against it.
    void (*physicsStep)(float dt, const ObjectList& objects) = &stepPhysics;
    // This level's contact rules (the boss's heart) and what the contact pass keeps between frames.
    PhysicsWorld physics;
    // Set while the window has lost the focus or the player paused: nothing moves, no timer
    // runs, the sound waits.
    bool paused = false;
    PauseOverlay pauseOverlay;
    // This run's time and blows, handed to the end screens when the level ends.
    RunStats runStats;
    // The health bars, the controls, the boss's warnings in words and the way to her hall,
    // drawn over the world.
    HudOverlay hud;
    // The sounds that matter in words, at the edge towards their source, while captions are on.
    CaptionOverlay captions;

private:
    // Pauses or resumes with the window's focus and the player's pause menu, and runs that menu;
    // answers whether the level is paused. The menu counts its messages' time in the tick's `dt`.
    bool followFocus(float dt);
    void pause();
    void resume();

    std::vector<std::shared_ptr<sf::Music>> pausedStreams;
    // The player chose the title from the pause menu: the level's music stops as it is left.
    bool leavingForTitle = false;

    static std::shared_ptr<GroundCP> groundOf(const std::vector<std::shared_ptr<GameObject>>& list);

    // The steps of update, in the order it takes them; reloadChangedMap answers whether it
    // started the level again, which ends that update.
    bool reloadChangedMap(float frameSeconds);
    void removeDeadCharacters();
    // Opens the level's exits once its rule says so.
    void openExits();
    // Takes the campaign's level (its map, rule and music) when a campaign is played.
    void followCampaign();
    // What a level's end means for the campaign: progress kept, time added, a death counted.
    void noteEndInCampaign(bool levelWon);
    // Loads and starts the level's music; answers the stream.
    void startMusic();
    // Answers whether the level has ended, having asked for its end screen.
    bool endAsTheRuleSays();
    // What happened in the level, as its world delivers it: the end rule hears every event, and a
    // level won or lost is left for its end screen.
    void hear(const WorldEvent& event);
    void gatherSkeletonCells();
    void updateAwakeObjects(float dt);
    void runPhysics(float dt);
    void prepareNextFrame(std::size_t kept);
    // Keeps the view this tick leaves the window with, and the one before, for drawing.
    void noteTickView();
    sf::View drawnView(const sf::View& tickView) const;
    // A sword blow that lands on the boss holds the level still for a moment, so the hit is felt;
    // a press of any key or button ends the hold at once, so the stop never swallows the player's
    // next move.
    bool heldByAHit();
    void followDifficulty();
    int hitHoldTicks = 0;

    // Initialises every object built from the map, fills the render list, points the camera at the player.
    void startLevel();
    // The level built anew from a changed map, without leaving the screen; the music plays on.
    void restartLevel(const tiled::TiledMap& map);

    const std::vector<std::shared_ptr<RenderCP>>& sortedRenderList();
    // The removal rule for one object: posts its death, if it has died, and moves the camera to
    // the player on the way.
    bool leavesTheLevel(const GameObject& object);
    static bool diedInTheLevel(const GameObject& object);
    void followPlayer(const GameObject& object);
    // The removal rule over the whole list; notes the places of the objects not at rest.
    void removeTheDead();
    // The same over the objects not at rest alone, while the list is as the last update left it
    // (walls at rest have no stats); false, having removed nothing, when one of them leaves.
    bool removeTheDeadAsBefore();
    bool listIsAsLeft() const;
    // The world's list, for the level's own passes over it.
    std::vector<std::shared_ptr<GameObject>>& objects() { return world.ownList(); }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return world.list(); }

    // How this level ends, as its map says.
    std::unique_ptr<LevelEndRule> endRule = LevelEndRule::of(tiled::TiledMap());
    // The dead the removal takes out, held until the end rule has heard of them.
    std::vector<std::shared_ptr<GameObject>> leaving;
    // The places of this frame's objects that are not at rest.
    std::vector<std::size_t> awake;
    // What the level draws: rebuilt by every update, sorted by layer when drawn.
    std::vector<std::shared_ptr<RenderCP>> renders;
    // Where an update gathers the next render list; kept from frame to frame for its storage.
    std::vector<std::shared_ptr<RenderCP>> gatheredRenders;
    // The cells of the skeletons path finding hears of this frame.
    std::vector<WayFinderCP::Cell> skeletonCells;
    // The bytes of the list's handles when the last update ended, and a hold on those objects,
    // so that no other object can come to have one of their handles.
    std::vector<unsigned char> listAsLeft;
    std::vector<std::weak_ptr<GameObject>> heldAsLeft;
    // The window's view as the last two ticks left it, and the number of the last.
    sf::View viewBefore;
    sf::View viewNow;
    std::uint64_t viewTick = 0;
};
