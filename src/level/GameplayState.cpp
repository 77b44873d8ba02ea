#include "level/GameplayState.hpp"
#include "characters/Kinds.hpp"
#include "characters/GameFiles.hpp"
#include "screens/ScreenNames.hpp"

#include "level/LevelContactRules.hpp"
#include "boss/ScreenShakeCP.hpp"
#include "core/AssetManager.hpp"
#include "core/DataPaths.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/LayoutView.hpp"
#include "level/CameraArea.hpp"
#include "core/MusicDeck.hpp"
#include "characters/GameSettings.hpp"
#include "core/TickClock.hpp"
#include "enemies/WayFinderCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/GroundCP.hpp"
#include "objects/RenderCP.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/RunStats.hpp"
#include "characters/StatsCP.hpp"
#include "characters/CampaignRun.hpp"
#include "core/Progress.hpp"
#include "level/ExitCP.hpp"
#include "level/LevelDifficulty.hpp"

#include <iostream>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

constexpr float musicVolumePercent = 2.f;
// Ticks the level stands still after the hero's sword lands on the boss: long enough to feel,
// too short to read as a stutter. A skeleton's weight is its flash and its knock-back: a stop on
// every one of a crowd's many hits would break the rhythm the crowd's fight is tuned to.
constexpr int hitHoldLength = 3;
// Path finding is told about this many enemies at most; the rest walk through each other.
constexpr std::size_t maxReportedSkeletons = 4;
const sf::Keyboard::Key pauseKey = sf::Keyboard::P;
const char* const padLostNote = "The gamepad was unplugged";
const sf::Color outsideTheMapColour = sf::Color::Black;
// How strongly the hero shows through what covers it.
constexpr std::uint8_t heroSeenThroughOpacity = 110;

const GameFiles::File levelMusic = {"Clash_Of_Titans", "Assets\\Music\\Clash_of_Titans.mp3"};

// One axis of the camera's centre: the view stays inside the map where the map is wider, and
// the map sits in the middle of the view where it is narrower, so the window's clear colour never
// shows. The shake's wobble is kept inside too.
float keepInside(float centre, float low, float high, float viewExtent)
{
    const float half = viewExtent / 2.f + ScreenShakeCP::reachPixels;
    if (high - low <= 2.f * half)
        return (low + high) / 2.f;
    return std::clamp(centre, low + half, high - half);
}

sf::View cameraAt(sf::Vector2f centre, const sf::RenderWindow& window, const sf::FloatRect& mapArea)
{
    const sf::Vector2f area = cameraArea();
    if (mapArea.width > 0.f && mapArea.height > 0.f) {
        centre.x = keepInside(centre.x, mapArea.left, mapArea.left + mapArea.width, area.x);
        centre.y = keepInside(centre.y, mapArea.top, mapArea.top + mapArea.height, area.y);
    }
    return LayoutView::view(centre, area, window.getSize());
}

// A wall, once updated, stays as it is: its collider follows a transformation that never moves,
// so every later update would compute the same bounds again. Only a wall made of nothing else
// (no stats, nothing drawn, no path finding) that stands still is left alone from then on; its
// transformation's snapshot is the one thing that no longer ticks, and nobody reads a wall's.
bool canRest(const GameObject& object)
{
    if (!object.is(Kinds::boundary()) || object.is(Kinds::player() | Kinds::boss() | Kinds::enemy()))
        return false;
    for (const auto& component : object.getAllComponents()) {
        if (auto* transformation = dynamic_cast<const TransformationCP*>(component.get())) {
            if (transformation->speed != 0.f || transformation->forcedSpeed != 0.f)
                return false;
        } else if (!dynamic_cast<const RectCollisionCP*>(component.get()) &&
                   !dynamic_cast<const RigidBodyCP*>(component.get())) {
            return false;
        }
    }
    return true;
}

} // namespace

GameplayState::GameplayState()
    : assetRoot(DataPaths::locate(DataPaths::assetFolder)), builder(world, window, assetRoot),
      physics(std::make_shared<LevelContactRules>(Kinds::enemy()))
{
}

const std::vector<std::shared_ptr<RenderCP>>& GameplayState::renderList()
{
    // No level is drawn while another screen is up.
    static const std::vector<std::shared_ptr<RenderCP>> none;
    const auto level = std::dynamic_pointer_cast<GameplayState>(GameStateManager::instance().getCurrent());
    return level ? level->renders : none;
}

// Layers in ascending order; components of one layer in no particular order.
const std::vector<std::shared_ptr<RenderCP>>& GameplayState::sortedRenderList()
{
    std::sort(renders.begin(), renders.end(),
              [](const std::shared_ptr<RenderCP>& a, const std::shared_ptr<RenderCP>& b) {
                  return a->getLayer() < b->getLayer();
              });
    return renders;
}

void GameplayState::init(sf::RenderWindow& target)
{
    finished = false;
    // Every start of the level steps its physics from the same point.
    physics.restartClock();
    defaultView = target.getView();
    window = borrowWindow(target);

    leavingForTitle = false;
    followCampaign();
    for (const auto& effect : GameFiles::levelEffects)
        AssetManager::loadSound(effect.name, effect.file);

    const std::filesystem::path path = mapPath();
    const tiled::TiledMap map = tiled::parseMapFile(path);
    buildMap(map, path, sf::Vector2f(0.f, 0.f));
    startLevel();
    // The music starts with the level, not with its build; a reload leaves it playing.
    startMusic();

    paused = false;
    pausedStreams.clear();
    pauseOverlay.load();
    pauseOverlay.closeMenu();
    runStats = RunStats();
    runStats.map = recordName();
    runStats.difficulty = GameSettings::current().difficulty;
    if (CampaignRun::shared().playing()) {
        const CampaignRun& campaign = CampaignRun::shared();
        runStats.level = campaign.level().title;
        runStats.deaths = campaign.deaths;
        runStats.retries = campaign.retries;
        runStats.fromLantern = campaign.checkpoint.has_value();
    }

    mapWatcher.reset();
    // The characters' sheets are named from the folder the game runs in.
    if (watchMap)
        mapWatcher = std::make_unique<MapWatcher>(path, DataPaths::root().empty() ? "." : DataPaths::root(), map);
    problemBanner.show(mapWatcher ? mapWatcher->problems() : std::vector<std::string>());
}

void GameplayState::followCampaign()
{
    musicName = levelMusic.name;
    musicFile = levelMusic.file;
    const CampaignRun& campaign = CampaignRun::shared();
    if (!campaign.playing())
        return;
    const CampaignRun::Level& level = campaign.level();
    mapFile = level.map;
    ruleWhenMapNamesNone = level.rule;
    if (!level.music.empty()) {
        musicName = level.music;
        musicFile = level.music;
    }
}

// The deck crosses over from whatever is still heard: the level before, won, or this one lost.
void GameplayState::startMusic() { music = MusicDeck::shared().play(musicFile, musicVolumePercent); }

std::filesystem::path GameplayState::mapPath() const { return assetRoot / toNativePath(mapFile); }

std::string GameplayState::recordName() const
{
    // The shipped map keeps its records wherever the game is installed; any other map is known by
    // its whole path, so that two maps of one name keep apart.
    if (assetRoot == DataPaths::locate(DataPaths::assetFolder))
        return mapFile;
    return std::filesystem::absolute(mapPath()).lexically_normal().string();
}

void GameplayState::startLevel()
{
    // A hold belongs to the level it was struck in, not to one built after it.
    hitHoldTicks = 0;
    sf::Vector2f playerPosition(0.f, 0.f);
    for (std::size_t i = 0; i < objects().size(); ++i) {
        const std::shared_ptr<GameObject> object = objects()[i];
        const auto& components = object->getAllComponents();
        for (std::size_t c = 0; c < components.size(); ++c) {
            const std::shared_ptr<Component> component = components[c];
            component->init();
        }
        if (object->is(Kinds::player()))
            if (auto transformation = object->getComponent<TransformationCP>()) {
                // A hero who lit a lantern before dying starts again beside it.
                if (const auto& checkpoint = CampaignRun::shared().checkpoint)
                    transformation->setPosition(*checkpoint);
                playerPosition = transformation->getPosition();
            }
        for (auto& render : object->getComponents<RenderCP>())
            renders.push_back(std::move(render));
    }

    won = false;
    lost = false;
    camera = cameraAt(playerPosition, *window, builder.mapArea);
    window->setView(camera);
    hud.load();
    captions.load();
    hud.observe(world.list(), camera, builder.bossTitle, 0.f);
    hud.setTally(endRule ? endRule->tally() : "");
}

// One tick of the level: the frame loop calls it TickClock::tickSeconds apart in simulated time.
void GameplayState::update(float dt)
{
    if (!window)
        return;
    if (reloadChangedMap(dt))
        return;
    if (followFocus(dt))
        return;
    followDifficulty();
    MusicDeck::shared().update(dt);
    const RunStats::Scope countingThisRun(runStats);
    runStats.seconds += static_cast<double>(dt);

    removeDeadCharacters();
    if (endAsTheRuleSays())
        return;
    // The level's camera, not the view an end screen would lay out.
    window->setView(camera);
    if (heldByAHit())
        return;
    // The level's effects are heard from the middle of the picture the player sees.
    AssetManager::hearFrom(camera.getCenter(), camera.getSize().x / 2.f);
    const std::size_t kept = objects().size();
    gatherSkeletonCells();
    updateAwakeObjects(dt);
    runPhysics(dt);
    prepareNextFrame(kept);
    noteTickView();
    hud.observe(world.list(), camera, builder.bossTitle, dt);
    hud.setTally(endRule ? endRule->tally() : "");
    captions.observe(camera, dt);
}

// The difficulty can change in the pause menu's options: the level in play follows at once, and
// the run ends on the difficulty it was last played at.
void GameplayState::followDifficulty()
{
    const Difficulty now = GameSettings::current().difficulty;
    if (now == runStats.difficulty)
        return;
    LevelDifficulty::change(world, runStats.difficulty, now);
    runStats.difficulty = now;
}

bool GameplayState::heldByAHit()
{
    if (hitHoldTicks <= 0)
        return false;
    if (InputManager::instance().anyKeyPressed() || Joystick::anyPressed()) {
        hitHoldTicks = 0;
        return false;
    }
    --hitHoldTicks;
    return true;
}

void GameplayState::noteTickView()
{
    const sf::View now = window->getView();
    viewBefore = viewTick == TickClock::shared().tick - 1 ? viewNow : now;
    viewNow = now;
    viewTick = TickClock::shared().tick;
}

// The map is watched while the level waits for the focus too: the designer is saving it in
// Tiled, and the level starts again behind the pause.
bool GameplayState::reloadChangedMap(float frameSeconds)
{
    if (!mapWatcher)
        return false;
    auto changed = mapWatcher->update(frameSeconds);
    problemBanner.show(mapWatcher->problems());
    if (changed)
        restartLevel(*changed);
    return changed.has_value();
}

// The watcher outlives the level's exit for this; init makes a fresh one from the map it builds.
bool GameplayState::watchFromAnotherScreen(sf::RenderWindow&, float frameSeconds)
{
    if (!mapWatcher || !mapWatcher->update(frameSeconds))
        return false;
    GameStateManager::instance().request(ScreenNames::gameplay);
    return true;
}

// Dead characters leave the level, except the players and the boss, whose deaths end it as its
// rule says. The walk posts every death it sees to the world, and the rule hears of them before
// the objects that leave are let go. The rest of the tick looks at the objects that are not at
// rest alone.
void GameplayState::removeDeadCharacters()
{
    if (!removeTheDeadAsBefore())
        removeTheDead();
    world.deliver([this](const WorldEvent& event) { hear(event); });
    leaving.clear();
    openExits();
}

void GameplayState::openExits()
{
    const bool open = endRule->exitOpen();
    world.forEach(Kinds::named("Exit"), [open](GameObject& exit) {
        if (auto* door = exit.findComponent<ExitCP>())
            door->setOpen(open);
    });
}

void GameplayState::noteEndInCampaign(bool levelWon)
{
    CampaignRun& campaign = CampaignRun::shared();
    if (!campaign.playing())
        return;
    if (!levelWon) {
        ++campaign.deaths;
        runStats.deaths = campaign.deaths;
        return;
    }
    campaign.campaignSeconds += runStats.seconds;
    if (Progress* progress = Progress::kept())
        progress->markWon(campaign.level().map, std::cerr);
}

// Once the rule has decided, the level says so to its world, and hearing that hands the run to the
// end screen, which comes after this tick; nothing more of the level runs.
bool GameplayState::endAsTheRuleSays()
{
    const LevelEndRule::Outcome outcome = endRule->outcome();
    if (outcome == LevelEndRule::Outcome::Playing)
        return false;
    const bool winning = outcome == LevelEndRule::Outcome::Won;
    world.post({winning ? WorldEvent::Type::LevelWon : WorldEvent::Type::LevelLost, world.first(Kinds::player())});
    world.deliver([this](const WorldEvent& event) { hear(event); });
    return true;
}

void GameplayState::hear(const WorldEvent& event)
{
    endRule->hear(event);
    if (event.type == WorldEvent::Type::CharacterHurt && event.other && event.other->is(Kinds::player()) &&
        event.subject && event.subject->is(Kinds::boss()))
        hitHoldTicks = std::max(hitHoldTicks, hitHoldLength);
    if (event.type != WorldEvent::Type::LevelWon && event.type != WorldEvent::Type::LevelLost)
        return;
    won = event.type == WorldEvent::Type::LevelWon;
    lost = !won;
    runStats.won = won;
    noteEndInCampaign(won);
    RunStats::lastRun() = runStats;
    camera = defaultView;
    window->setView(camera);
    GameStateManager::instance().request(won ? ScreenNames::win : ScreenNames::loose);
}

// The cells path finding is told about, and the camera each boss's shake starts from; the scan
// ends with the last enemy path finding hears of: the skeletons, and whatever else finds its way
// with path finding (the enemies of any kind a spawner released). Without tiles there is no grid
// to place them on; the boss still follows the camera. Walls at rest are neither.
void GameplayState::gatherSkeletonCells()
{
    skeletonCells.clear();
    for (std::size_t i : awake) {
        const auto& object = objects()[i];
        if (builder.tileSize != 0 && (object->is(Kinds::enemy()) || object->hasComponent<WayFinderCP>())) {
            if (object->hasComponent<TransformationCP>())
                skeletonCells.push_back(WayFinderCP::standingCell(*object, builder.tileSize));
            if (skeletonCells.size() == maxReportedSkeletons)
                break;
        }
        if (object->is(Kinds::boss()))
            if (auto* shake = object->findComponent<ScreenShakeCP>())
                shake->baseView = camera;
    }
}

// Spawners append while this runs; what they release is updated from the next frame on.
// The new render list is gathered in storage kept from frame to frame.
void GameplayState::updateAwakeObjects(float dt)
{
    gatheredRenders.clear();
    // A wall at rest has nothing to update and nothing to draw.
    for (std::size_t i : awake) {
        if (i >= objects().size())
            break;
        // Borrowed: nothing takes an object out of the level, nor a component out of an object,
        // while they update (what a spawner releases only joins the end of the list).
        GameObject* object = objects()[i].get();
        if (auto* pathFinding = object->findComponent<WayFinderCP>())
            pathFinding->setOccupiedCells(skeletonCells);
        if (auto* movement = object->findComponent<TransformationCP>())
            movement->startTick();
        const auto& components = object->getAllComponents();
        for (std::size_t c = 0; c < components.size(); ++c)
            components[c]->update(dt);
        object->appendComponents(gatheredRenders);
        object->atRest = canRest(*object);
    }
    // The last frame's list lets go of its components now, as it would if it were replaced.
    renders.swap(gatheredRenders);
    gatheredRenders.clear();
}

// Physics runs on the objects as they are now. Its responses only put bodies back and end
// hearts; none adds to the level's list or takes from it, so the list itself serves as the
// copy the step is given.
void GameplayState::runPhysics(float dt)
{
    const PhysicsWorld::Scope inThisLevel(physics);
    physicsStep(dt, world.list());
}

// What the spawners released in this frame is awake in the next, and the list is noted as this
// update leaves it, for the next removal to recognise.
void GameplayState::prepareNextFrame(std::size_t kept)
{
    if (objects().size() < kept) {
        listAsLeft.clear();
        heldAsLeft.clear();
        return;
    }
    for (std::size_t i = kept; i < objects().size(); ++i)
        if (!objects()[i]->atRest)
            awake.push_back(i);
    if (!listIsAsLeft()) {
        const auto* handles = reinterpret_cast<const unsigned char*>(objects().data());
        listAsLeft.assign(handles, handles + objects().size() * sizeof(objects()[0]));
        heldAsLeft.assign(objects().begin(), objects().end());
    }
}

bool GameplayState::listIsAsLeft() const
{
    const std::size_t bytes = objects().size() * sizeof(objects()[0]);
    return listAsLeft.size() == bytes &&
           std::memcmp(listAsLeft.data(), static_cast<const void*>(objects().data()), bytes) == 0;
}

void GameplayState::removeTheDead()
{
    awake.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects().size(); ++i) {
        if (leavesTheLevel(*objects()[i])) {
            // Kept until the rule has heard of its death.
            leaving.push_back(objects()[i]);
            continue;
        }
        if (kept != i)
            objects()[kept] = std::move(objects()[i]);
        if (!objects()[kept]->atRest)
            awake.push_back(kept);
        ++kept;
    }
    objects().resize(kept);
}

bool GameplayState::removeTheDeadAsBefore()
{
    // While the list's handles are the bytes they were, it holds the same objects in the same
    // places, and every object not in awake is a wall at rest.
    if (objects().empty() || !listIsAsLeft())
        return false;
    std::size_t stillAwake = 0;
    for (std::size_t i : awake) {
        // A death is told once, by the walk over the whole list.
        if (diedInTheLevel(*objects()[i]))
            return false;
        followPlayer(*objects()[i]);
        if (!objects()[i]->atRest)
            awake[stillAwake++] = i;
    }
    awake.resize(stillAwake);
    return true;
}

bool GameplayState::diedInTheLevel(const GameObject& object)
{
    // Walls at rest carry no stats.
    if (object.atRest)
        return false;
    const auto* stats = object.findComponent<StatsCP>();
    return stats && stats->isDead;
}

void GameplayState::followPlayer(const GameObject& object)
{
    if (object.atRest || !object.is(Kinds::player()))
        return;
    if (auto* transformation = object.findComponent<TransformationCP>())
        camera = cameraAt(transformation->getPosition(), *window, builder.mapArea);
}

bool GameplayState::leavesTheLevel(const GameObject& object)
{
    followPlayer(object);
    if (!diedInTheLevel(object))
        return false;
    world.post({WorldEvent::Type::CharacterDied, &object});
    // The players and the boss stay where they fell.
    return !object.is(Kinds::player() | Kinds::boss());
}

void GameplayState::draw()
{
    if (!window)
        return;
    const sf::View tickView = window->getView();
    window->setView(drawnView(tickView));
    drawTo(*window);
    window->setView(tickView);
}

// The world in layer order, then what belongs to the screen, which nothing of the world covers.
// Behind a map smaller than the view lies the same black as the bars round the layout, never
// the window's clear colour. The level is always the first thing in a frame, so a clear gives that
// black: a rectangle over the view would cost a whole blended screen of pixels every frame.
void GameplayState::drawTo(sf::RenderTarget& target)
{
    target.clear(outsideTheMapColour);
    for (const auto& render : sortedRenderList())
        render->drawTo(target);
    // The hero is never lost: whatever covers it (the boss, a skeleton, a bar, a blow's flash),
    // it shows through.
    world.forEach(Kinds::player(), [&target](const GameObject& hero) {
        if (auto* render = hero.findComponent<SpriteRenderCP>())
            render->drawSeenThrough(target, heroSeenThroughOpacity);
    });
    // The pause menu stands where the words on the boss's warnings would.
    hud.drawTo(target, !paused);
    // Under the pause menu nothing sounds, and nothing is said.
    if (!paused)
        captions.drawTo(target, hud.wordsBottom());
    if (paused)
        pauseOverlay.drawTo(target);
    problemBanner.drawTo(target);
}

// The camera (and the boss's shake with it) between the views of the last two ticks, as the
// objects are drawn between their positions.
sf::View GameplayState::drawnView(const sf::View& tickView) const
{
    if (viewTick != TickClock::shared().tick || tickView.getCenter() != viewNow.getCenter())
        return tickView;
    sf::View view = tickView;
    view.setCenter(TickClock::drawnAt(viewBefore.getCenter(), viewNow.getCenter(), viewTick));
    return view;
}

// The level stops while the window is away and while the player's pause menu is open; both
// stop it the same way.
bool GameplayState::followFocus(float dt)
{
    const bool focused = InputManager::instance().hasFocus();
    const bool padPause = Joystick::pressed(GameSettings::current().pad.pause);
    // The pad in the player's hands is gone: the level waits in its pause menu, saying why.
    if (Joystick::activeLost() && !pauseOverlay.isMenuOpen()) {
        if (!paused)
            pause();
        pauseOverlay.openMenu();
        pauseOverlay.setNote(padLostNote);
    }
    // P is a key like any other while the options wait for one.
    const bool pauseAsked = focused && (InputManager::instance().isKeyPressed(pauseKey) || padPause) &&
                            pauseOverlay.mode() != PauseOverlay::Mode::Options;
    if (pauseAsked) {
        if (pauseOverlay.isMenuOpen())
            pauseOverlay.closeMenu();
        else {
            if (!paused)
                pause();
            pauseOverlay.openMenu();
        }
    } else if (pauseOverlay.isMenuOpen() && focused) {
        const std::string chosen = pauseOverlay.updateMenu(dt);
        if (chosen == "Resume")
            pauseOverlay.closeMenu();
        if (chosen == "Title") {
            leavingForTitle = true;
            // The level is left once this tick is over.
            GameStateManager::instance().request(ScreenNames::menu);
            return true;
        }
    }
    const bool stop = !focused || pauseOverlay.isMenuOpen();
    if (stop && !paused)
        pause();
    else if (!stop && paused)
        resume();
    if (paused)
        pauseOverlay.layout(window->getSize());
    return paused;
}

// Every stream that is playing waits, and every voice: the music and any effect cut off
// mid-sound.
void GameplayState::pause()
{
    paused = true;
    // Built when first needed: a level start has enough to do.
    pauseOverlay.load();
    AssetManager::pauseVoices();
    MusicDeck::shared().pause();
    for (const auto& entry : AssetManager::music()) {
        const auto& stream = entry.second;
        if (stream && stream->getStatus() == sf::SoundSource::Playing) {
            stream->pause();
            pausedStreams.push_back(stream);
        }
    }
}

void GameplayState::resume()
{
    paused = false;
    for (const auto& stream : pausedStreams)
        if (stream->getStatus() == sf::SoundSource::Paused)
            stream->play();
    pausedStreams.clear();
    MusicDeck::shared().resume();
    AssetManager::resumeVoices();
}

void GameplayState::exit()
{
    paused = false;
    pauseOverlay.closeMenu();
    pausedStreams.clear();
    // A won level's music plays on under the victory, to cross into whatever is played next; a
    // lost one's falls away under the defeat; a level left for the title stops it, as the title's
    // own begins.
    if (leavingForTitle)
        MusicDeck::shared().stop();
    else if (!won)
        MusicDeck::shared().fadeOut();
    leavingForTitle = false;
    // The map watcher stays: a watched run goes on watching on the end screens.
    world.clear();
    awake.clear();
    listAsLeft.clear();
    heldAsLeft.clear();
    renders.clear();
    hud.reset();
    captions.reset();
}

void GameplayState::restartLevel(const tiled::TiledMap& map)
{
    // The ground's pictures outlive the old level: chunks whose tiles did not change are not
    // composed again.
    const std::shared_ptr<GroundCP> previousGround = groundOf(world.list());
    world.clear();
    renders.clear();
    // The old level's sprites are gone with it; changed pictures are read again.
    AssetManager::clearTextures();
    buildMap(map, mapPath(), sf::Vector2f(0.f, 0.f));
    if (previousGround)
        if (const auto ground = groundOf(world.list()))
            ground->takePicturesFrom(*previousGround);
    startLevel();
}

std::shared_ptr<GroundCP> GameplayState::groundOf(const std::vector<std::shared_ptr<GameObject>>& list)
{
    for (const auto& object : list)
        if (object->getId() == "Map")
            return object->getComponent<GroundCP>();
    return nullptr;
}

void GameplayState::loadMap(const std::string& fileName, const sf::Vector2f& offset)
{
    const std::filesystem::path path = assetRoot / toNativePath(fileName);
    buildMap(tiled::parseMapFile(path), path, offset);
}

void GameplayState::buildMap(const tiled::TiledMap& map, const std::filesystem::path& file, const sf::Vector2f& offset)
{
    endRule = LevelEndRule::of(map, ruleWhenMapNamesNone);
    builder.assetRoot = assetRoot;
    builder.build(map, file, offset);
}
