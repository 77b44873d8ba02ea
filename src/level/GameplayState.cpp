#include "level/GameplayState.hpp"
#include "characters/Kinds.hpp"
#include "screens/ScreenNames.hpp"

#include "boss/CharmContactRules.hpp"
#include "boss/ScreenShakeCP.hpp"
#include "core/AssetManager.hpp"
#include "core/DataPaths.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/LayoutView.hpp"
#include "core/Settings.hpp"
#include "core/TickClock.hpp"
#include "core/Placeholder.hpp"
#include "enemies/AStarCP.hpp"
#include "map/MapChecker.hpp"
#include "map/MapTextureFile.hpp"
#include "objects/GameObject.hpp"
#include "objects/GroundCP.hpp"
#include "objects/LayerCP.hpp"
#include "objects/RenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/RunStats.hpp"
#include "characters/StatsCP.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>

namespace {

// The camera shows two thirds of the screen layout in each direction: 1280 x 720 of the world.
constexpr float cameraZoomOut = 1.5f;
constexpr float musicVolumePercent = 2.f;
// Path finding is told about this many skeletons at most; the rest walk through each other.
constexpr std::size_t maxReportedSkeletons = 4;
constexpr int wallLayer = 2;
constexpr int gridLayer = 0;
constexpr float quarterTurnDegrees = 90.f;
// The placeholder cell of a map object drawn without a size (a point).
constexpr unsigned int sizelessObjectPixels = 32;
const sf::Keyboard::Key pauseKey = sf::Keyboard::P;
constexpr unsigned int padJoystick = 0;
constexpr unsigned int padStartButton = 7;
const sf::Color outsideTheMapColour = sf::Color::Black;

struct AudioFile {
    const char* name;
    const char* path;
};

const AudioFile levelMusic = {"Clash_Of_Titans", "Assets\\Music\\Clash_of_Titans.mp3"};
const AudioFile soundEffects[] = {
    {"Sword_Hit", "Assets\\Sounds\\sword_hit.wav"}, {"Player_Hit", "Assets\\Sounds\\player_hit.wav"},
    {"Dodge", "Assets\\Sounds\\swoosh.wav"},        {"Charm", "Assets\\Sounds\\charmed.wav"},
    {"Bones", "Assets\\Sounds\\bone_plump.wav"},    {"Punch", "Assets\\Sounds\\punch.wav"},
};

// Frames per sprite-sheet row, indexed by the animation enumerations.
const std::vector<int> playerFrames = {15, 15, 8, 8, 11, 11, 15, 15, 15, 15};
const std::vector<int> skeletonFrames = {11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15};
const std::vector<int> bossFrames = {4, 6, 5, 9, 6, 7, 2, 7};

int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

std::string describe(const tiled::Object& object)
{
    return "Map object " + std::to_string(object.id) + " \"" + object.name + "\" at (" + std::to_string(object.x) +
           ", " + std::to_string(object.y) + ")";
}

const tiled::Tileset* findTileset(const std::vector<tiled::Tileset>& tilesets, std::uint32_t id)
{
    for (const auto& tileset : tilesets) {
        const long long first = tileset.firstId;
        if (first <= id && id <= first + tileset.tileCount - 1)
            return &tileset;
    }
    return nullptr;
}

// Every tile of a tileset whose picture is missing shows as a checker of one tile.
sf::Image tilesetPlaceholder(const tiled::Tileset& tileset, int tileWidth, int tileHeight)
{
    const auto positive = [](long long value) { return static_cast<unsigned int>(std::clamp<long long>(value, 1, INT_MAX)); };
    const unsigned int width = positive(tileWidth);
    const unsigned int height = positive(tileHeight);
    const unsigned int columns = positive(tileset.columns > 0 ? tileset.columns : tileset.imageWidth / static_cast<long long>(width));
    const unsigned int rows = positive(tileset.imageHeight > 0 ? tileset.imageHeight / static_cast<long long>(height)
                                                               : (tileset.tileCount + columns - 1) / columns);
    return placeholder::checkerImage({width, height}, {columns, rows});
}

// Says the first thing wrong with one layer's tiles, and nothing after it.
class LayerReport {
public:
    explicit LayerReport(const std::string& layerName) : name(layerName) {}
    void once(const std::string& message)
    {
        if (!reported)
            sf::err() << "Layer \"" << name << "\": " << message << std::endl;
        reported = true;
    }

private:
    const std::string& name;
    bool reported = false;
};

// Where a tile's picture is: its tileset (none when no tileset holds the id) and its piece of the
// tileset's texture (no texture when that texture is narrower than one tile).
struct TilePiece {
    const tiled::Tileset* tileset = nullptr;
    const sf::Texture* texture = nullptr;
    sf::IntRect rect;
};

TilePiece findTilePiece(const tiled::TiledMap& map, std::uint32_t id,
                        std::unordered_map<std::string, std::shared_ptr<sf::Texture>>& textures, LayerReport& report)
{
    TilePiece piece;
    piece.tileset = findTileset(map.tilesets, id);
    if (!piece.tileset) {
        report.once("tile id " + std::to_string(id) + " belongs to no tileset; such tiles are left out");
        return piece;
    }
    const int tw = map.tileWidth;
    const int th = map.tileHeight;
    const std::shared_ptr<sf::Texture>& texture = textures[piece.tileset->name];
    const unsigned int columns = texture ? texture->getSize().x / static_cast<unsigned int>(tw) : 0u;
    if (columns == 0) {
        report.once("the texture of tileset \"" + piece.tileset->name + "\" is narrower than one tile; tile id " +
                    std::to_string(id) + " and its like are left out");
        return piece;
    }
    const long long local = static_cast<long long>(id) - piece.tileset->firstId;
    piece.rect = sf::IntRect(clampToInt(static_cast<long long>(tw) * (local % columns)),
                             clampToInt(static_cast<long long>(th) * (local / columns)), tw, th);
    piece.texture = texture.get();
    return piece;
}

// A tile's sprite: its piece of the tileset in the cell at `corner`, at the layer's opacity.
sf::Sprite tileSprite(const TilePiece& piece, const sf::Vector2f& corner, std::uint32_t flags, float opacity)
{
    sf::Sprite sprite;
    sprite.setTexture(*piece.texture, false);
    GameplayState::placeTile(sprite, piece.rect, corner, flags);
    sprite.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(std::lround(opacity * 255.f))));
    return sprite;
}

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
    const sf::Vector2f area = LayoutView::size() / cameraZoomOut;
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
    if (!object.is(Kinds::boundary()) ||
        object.is(Kinds::player()) || object.is(Kinds::boss()) || object.is(Kinds::skeleton()))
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
    : assetRoot(DataPaths::locate(DataPaths::assetFolder)), physics(std::make_shared<CharmContactRules>())
{
}

std::string GameplayState::mapTexture(const std::string& file) const
{
    if (file.empty())
        return file;
    return mapTextureFile(file, assetRoot, DataPaths::root()).string();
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
    std::sort(renders.begin(), renders.end(), [](const std::shared_ptr<RenderCP>& a, const std::shared_ptr<RenderCP>& b) {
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

    setUpAnimationFrames();

    AssetManager::loadMusic(levelMusic.name, levelMusic.path);
    music = AssetManager::getMusic(levelMusic.name);
    if (music) {
        AssetManager::setMusicVolume(levelMusic.name, musicVolumePercent);
        music->setLoop(true);
    }
    for (const auto& effect : soundEffects)
        AssetManager::loadMusic(effect.name, effect.path);

    const std::filesystem::path path = mapPath();
    const tiled::TiledMap map = tiled::parseMapFile(path);
    buildMap(map, path, sf::Vector2f(0.f, 0.f));
    startLevel();
    // The music starts with the level, not with its build; a reload leaves it playing.
    if (music)
        music->play();

    paused = false;
    pausedStreams.clear();
    pauseOverlay.load();
    pauseOverlay.closeMenu();
    runStats = RunStats();
    runStats.map = recordName();
    runStats.difficulty = Settings::current().difficulty;
    // A Start still held from the title is not a press.
    pauseStartWasDown = Joystick::isButtonPressed(padJoystick, padStartButton);

    mapWatcher.reset();
    // The characters' sheets are named from the folder the game runs in.
    if (watchMap)
        mapWatcher = std::make_unique<MapWatcher>(path, DataPaths::root().empty() ? "." : DataPaths::root(), map);
    problemBanner.show(mapWatcher ? mapWatcher->problems() : std::vector<std::string>());
}

GameplayState::TilesetPicture GameplayState::TilesetPicture::of(const std::filesystem::path& file)
{
    TilesetPicture picture;
    picture.path = file;
    std::error_code error;
    picture.written = std::filesystem::last_write_time(file, error);
    picture.bytes = std::filesystem::file_size(file, error);
    return picture;
}

bool GameplayState::TilesetPicture::operator==(const TilesetPicture& other) const
{
    return path == other.path && written == other.written && bytes == other.bytes;
}

void GameplayState::setUpAnimationFrames()
{
    animationFrames["Player1"] = playerFrames;
    animationFrames["Skeleton"] = skeletonFrames;
    animationFrames["Boss"] = bossFrames;
}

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
    sf::Vector2f playerPosition(0.f, 0.f);
    for (std::size_t i = 0; i < gameObjects.size(); ++i) {
        const std::shared_ptr<GameObject> object = gameObjects[i];
        const auto& components = object->getAllComponents();
        for (std::size_t c = 0; c < components.size(); ++c) {
            const std::shared_ptr<Component> component = components[c];
            component->init();
        }
        if (object->is(Kinds::player()))
            if (auto transformation = object->getComponent<TransformationCP>())
                playerPosition = transformation->getPosition();
        for (auto& render : object->getComponents<RenderCP>())
            renders.push_back(std::move(render));
    }

    won = false;
    lost = false;
    camera = cameraAt(playerPosition, *window, mapArea);
    window->setView(camera);
    hud.load();
    hud.observe(gameObjects, camera, bossTitle, 0.f);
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
    const RunStats::Scope countingThisRun(runStats);
    runStats.seconds += dt;

    removeDeadCharacters();
    const std::size_t kept = gameObjects.size();
    leaveOnVictoryOrDefeat(kept);
    gatherSkeletonCells();
    updateAwakeObjects(dt);
    runPhysics(dt);
    prepareNextFrame(kept);
    noteTickView();
    hud.observe(gameObjects, camera, bossTitle, dt);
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
bool GameplayState::watchFromAnotherScreen(sf::RenderWindow& target, float frameSeconds)
{
    if (!mapWatcher || !mapWatcher->update(frameSeconds))
        return false;
    GameStateManager::instance().setCurrent(target, ScreenNames::gameplay);
    return true;
}

// Dead characters leave the level, except the player and the boss, whose death ends it. The
// rest of the frame looks at the objects that are not at rest alone.
void GameplayState::removeDeadCharacters()
{
    if (!removeTheDeadAsBefore())
        removeTheDead();
}

// A switch runs exit right here, so the rest of this update sees an empty level.
void GameplayState::leaveOnVictoryOrDefeat(std::size_t kept)
{
    const auto showEndScreen = [this](const char* screen) {
        runStats.won = won;
        RunStats::lastRun() = runStats;
        camera = defaultView;
        window->setView(camera);
        GameStateManager::instance().setCurrent(*window, screen);
    };
    if (won)
        showEndScreen(ScreenNames::win);
    if (lost)
        showEndScreen(ScreenNames::loose);
    // An end screen has laid its view out for the window; the level's camera must not replace it
    // (a level that was the first screen took the window's bare view as its default).
    if (!won && !lost)
        window->setView(camera);
    // A switch has emptied the level.
    if (gameObjects.size() != kept)
        awake.clear();
}

// The cells path finding is told about, and the camera each boss's shake starts from; the scan
// ends with the last skeleton path finding hears of. Without tiles there is no grid to place
// skeletons on; the boss still follows the camera. Walls at rest are neither.
void GameplayState::gatherSkeletonCells()
{
    skeletonCells.clear();
    for (std::size_t i : awake) {
        const auto& object = gameObjects[i];
        if (tileSize != 0 && object->is(Kinds::skeleton())) {
            if (object->hasComponent<TransformationCP>())
                skeletonCells.push_back(AStarCP::standingCell(*object, tileSize));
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
        if (i >= gameObjects.size())
            break;
        const std::shared_ptr<GameObject> object = gameObjects[i];
        if (auto* pathFinding = object->findComponent<AStarCP>())
            pathFinding->setOccupiedCells(skeletonCells);
        if (auto* movement = object->findComponent<TransformationCP>())
            movement->startTick();
        const auto& components = object->getAllComponents();
        for (std::size_t c = 0; c < components.size(); ++c) {
            const std::shared_ptr<Component> component = components[c];
            component->update(dt);
        }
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
    physicsStep(dt, gameObjects);
}

// What the spawners released in this frame is awake in the next, and the list is noted as this
// update leaves it, for the next removal to recognise.
void GameplayState::prepareNextFrame(std::size_t kept)
{
    if (gameObjects.size() < kept) {
        listAsLeft.clear();
        heldAsLeft.clear();
        return;
    }
    for (std::size_t i = kept; i < gameObjects.size(); ++i)
        if (!gameObjects[i]->atRest)
            awake.push_back(i);
    if (!listIsAsLeft()) {
        const auto* handles = reinterpret_cast<const unsigned char*>(gameObjects.data());
        listAsLeft.assign(handles, handles + gameObjects.size() * sizeof(gameObjects[0]));
        heldAsLeft.assign(gameObjects.begin(), gameObjects.end());
    }
}

bool GameplayState::listIsAsLeft() const
{
    const std::size_t bytes = gameObjects.size() * sizeof(gameObjects[0]);
    return listAsLeft.size() == bytes &&
           std::memcmp(listAsLeft.data(), static_cast<const void*>(gameObjects.data()), bytes) == 0;
}

void GameplayState::removeTheDead()
{
    awake.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < gameObjects.size(); ++i) {
        if (leavesTheLevel(*gameObjects[i]))
            continue;
        if (kept != i)
            gameObjects[kept] = std::move(gameObjects[i]);
        if (!gameObjects[kept]->atRest)
            awake.push_back(kept);
        ++kept;
    }
    gameObjects.resize(kept);
}

bool GameplayState::removeTheDeadAsBefore()
{
    // While the list's handles are the bytes they were, it holds the same objects in the same
    // places, and every object not in awake is a wall at rest.
    if (gameObjects.empty() || !listIsAsLeft())
        return false;
    std::size_t stillAwake = 0;
    for (std::size_t i : awake) {
        // The rule's notes (defeat, victory, camera) come out the same when the whole list is
        // walked again.
        if (leavesTheLevel(*gameObjects[i]))
            return false;
        if (!gameObjects[i]->atRest)
            awake[stillAwake++] = i;
    }
    awake.resize(stillAwake);
    return true;
}

bool GameplayState::leavesTheLevel(const GameObject& object)
{
    // Walls at rest carry no stats.
    if (object.atRest)
        return false;
    const auto* stats = object.findComponent<StatsCP>();
    const bool dead = stats && stats->isDead;
    if (object.is(Kinds::player())) {
        if (dead)
            lost = true;
        if (auto* transformation = object.findComponent<TransformationCP>())
            camera = cameraAt(transformation->getPosition(), *window, mapArea);
        return false;
    }
    if (object.is(Kinds::boss())) {
        if (dead)
            won = true;
        return false;
    }
    return dead;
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
    hud.drawTo(target);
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
    const bool startDown = Joystick::isButtonPressed(padJoystick, padStartButton);
    const bool padPause = startDown && !pauseStartWasDown;
    pauseStartWasDown = startDown;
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
        const std::string chosen = pauseOverlay.updateMenu(dt, Joystick::isConnected(padJoystick));
        if (chosen == "Resume")
            pauseOverlay.closeMenu();
        if (chosen == "Title") {
            // Leaves the level here: exit runs before this returns.
            GameStateManager::instance().setCurrent(*window, ScreenNames::menu);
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

// Every stream that is playing waits: the music and any effect cut off mid-sound.
void GameplayState::pause()
{
    paused = true;
    // Built when first needed: a level start has enough to do.
    pauseOverlay.load();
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
}

void GameplayState::exit()
{
    paused = false;
    pauseOverlay.closeMenu();
    pausedStreams.clear();
    if (music)
        music->stop();
    // The map watcher stays: a watched run goes on watching on the end screens.
    gameObjects.clear();
    renders.clear();
    hud.reset();
}

void GameplayState::restartLevel(const tiled::TiledMap& map)
{
    // The ground's pictures outlive the old level: chunks whose tiles did not change are not
    // composed again.
    const std::shared_ptr<GroundCP> previousGround = groundOf(gameObjects);
    gameObjects.clear();
    renders.clear();
    // The old level's sprites are gone with it; changed pictures are read again.
    AssetManager::clearTextures();
    setUpAnimationFrames();
    buildMap(map, mapPath(), sf::Vector2f(0.f, 0.f));
    if (previousGround)
        if (const auto ground = groundOf(gameObjects))
            ground->takePicturesFrom(*previousGround);
    startLevel();
}

std::shared_ptr<GroundCP> GameplayState::groundOf(const std::vector<std::shared_ptr<GameObject>>& objects)
{
    for (const auto& object : objects)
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
    // A level that can be neither won nor lost is not built: the map is refused as a map over a
    // limit is, with a line for each value.
    const std::vector<std::string> unplayable = MapChecker::unplayableValues(map);
    if (!unplayable.empty()) {
        for (const auto& line : unplayable)
            sf::err() << "Map " << file << ": " << line << std::endl;
        sf::err() << "Map " << file << ": refused: no level can be played with these values" << std::endl;
        gameObjects.push_back(std::make_shared<GameObject>("Map"));
        return;
    }
    loadTilesets(map, file);
    bossTitle.clear();
    blowDamage = 0;
    gameObjects.push_back(buildTileLayers(map, offset));
    // Every layer has been read, so each spawner gets the whole navigation grid.
    createMapObjects(map);
    linkBossToPlayers();
    moveFirstPlayerToFront(gameObjects);
}

// Says what map is built and reads its tilesets' pictures; a map that could not be read says why.
void GameplayState::loadTilesets(const tiled::TiledMap& map, const std::filesystem::path& file)
{
    if (map.status != tiled::ParseStatus::OK) {
        // Without this line a broken map shows nothing but the background.
        sf::err() << "Could not read the map " << file << ": " << map.error << std::endl;
        return;
    }
    sf::err() << "Load tile map with size: " << map.width << ", " << map.height << " and tile size: " << map.tileWidth
              << ", " << map.tileHeight << std::endl;
    for (const auto& warning : map.warnings)
        sf::err() << "Map " << file << ": " << warning << std::endl;
    for (const auto& tileset : map.tilesets) {
        const std::filesystem::path imagePath = mapTilesetFile(tileset.image, file.parent_path(), DataPaths::root());
        // A picture read before and not written since is the same texture: the ground's chunks
        // drawn from it stay as they are.
        const TilesetPicture picture = TilesetPicture::of(imagePath);
        auto known = tilesetPictures.find(tileset.name);
        if (known != tilesetPictures.end() && known->second == picture && tilesetTextures.count(tileset.name))
            continue;
        tilesetPictures.erase(tileset.name);
        auto texture = std::make_shared<sf::Texture>();
        if (texture->loadFromFile(imagePath.string())) {
            tilesetPictures.emplace(tileset.name, picture);
        } else {
            sf::err() << "Could not load texture";
            const auto places = mapTilesetPlaces(tileset.image, file.parent_path(), DataPaths::root());
            for (std::size_t i = 0; i < places.size(); ++i)
                sf::err() << (i == 0 ? " " : " nor ") << places[i];
            sf::err() << std::endl;
            texture->loadFromImage(tilesetPlaceholder(tileset, map.tileWidth, map.tileHeight));
        }
        tilesetTextures[tileset.name] = texture;
    }
}

// The map's object: one layer component per layer, and the ground composed from the layers
// under the characters. The navigation grid is read on the way.
std::shared_ptr<GameObject> GameplayState::buildTileLayers(const tiled::TiledMap& map, const sf::Vector2f& offset)
{
    auto mapObject = std::make_shared<GameObject>("Map");
    mapArea = sf::FloatRect(offset.x, offset.y, static_cast<float>(map.width) * static_cast<float>(map.tileWidth),
                            static_cast<float>(map.height) * static_cast<float>(map.tileHeight));
    gridSize = GridSize(0, 0);
    blockedCells.clear();
    std::vector<std::shared_ptr<LayerCP>> built;
    for (const auto& layer : map.layers) {
        built.push_back(buildTileLayer(map, layer, mapObject, offset));
        mapObject->addComponent(built.back());
    }
    if (auto ground = buildGround(map, built, mapObject, offset))
        mapObject->addComponent(ground);
    return mapObject;
}

// The tile layers drawn before the characters (numbered below every object layer), from the
// lowest up, as long as they lie on the map's grid of cells: these become one picture. A layer
// moved off the grid, and every layer drawn after it, draws itself as before.
std::shared_ptr<GroundCP> GameplayState::buildGround(const tiled::TiledMap& map,
                                                     const std::vector<std::shared_ptr<LayerCP>>& built,
                                                     const std::shared_ptr<GameObject>& mapObject,
                                                     const sf::Vector2f& offset)
{
    bool anyObjectLayer = false;
    int charactersLayer = INT_MAX;
    for (std::size_t i = 0; i < map.layers.size() && i < built.size(); ++i)
        if (map.layers[i].type == "objectgroup") {
            anyObjectLayer = true;
            charactersLayer = std::min(charactersLayer, built[i]->getLayer());
        }
    if (!anyObjectLayer || map.tileWidth <= 0 || map.tileHeight <= 0)
        return nullptr;
    std::vector<std::size_t> under;
    for (std::size_t i = 0; i < map.layers.size() && i < built.size(); ++i)
        if (map.layers[i].type == "tilelayer" && built[i]->getLayer() < charactersLayer)
            under.push_back(i);
    std::stable_sort(under.begin(), under.end(),
                     [&](std::size_t a, std::size_t b) { return built[a]->getLayer() < built[b]->getLayer(); });
    std::vector<std::shared_ptr<LayerCP>> ground;
    for (std::size_t i : under) {
        if (map.layers[i].offsetX != 0.f || map.layers[i].offsetY != 0.f)
            break;
        ground.push_back(built[i]);
    }
    if (ground.empty())
        return nullptr;
    const int lowest = ground.front()->getLayer();
    return std::make_shared<GroundCP>(lowest, std::move(ground),
                                      sf::Vector2f(static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight)),
                                      offset, mapObject, "Ground", window);
}

std::shared_ptr<LayerCP> GameplayState::buildTileLayer(const tiled::TiledMap& map, const tiled::Layer& layer,
                                                       const std::shared_ptr<GameObject>& mapObject,
                                                       const sf::Vector2f& offset)
{
    sf::err() << "Load layer: " << layer.name << " with width: " << layer.width << " and height: " << layer.height
              << std::endl;
    const tiled::Property* layerProperty = layer.properties.find("LayerNr");
    if (!layerProperty || layerProperty->type != tiled::PropertyType::Int)
        sf::err() << "Layer \"" << layer.name << "\" has no int property \"LayerNr\"; it is drawn as layer 0" << std::endl;
    const int layerNr = layer.properties.getInt("LayerNr");

    auto layerComponent = std::make_shared<LayerCP>(layerNr, std::vector<std::shared_ptr<sf::Sprite>>(), mapObject,
                                                    "Layer" + std::to_string(layerNr), window);
    // Object and image layers have no cells: numbered 0 they must not shrink the grid to nothing.
    if (layerNr == gridLayer && layer.type == "tilelayer")
        gridSize = GridSize(layer.height, layer.width);
    placeTiles(map, layer, layerNr, offset, *layerComponent);
    return layerComponent;
}

// Notes the wall layer's tiles in blockedCells and gives the layer a tile for each tile it shows.
void GameplayState::placeTiles(const tiled::TiledMap& map, const tiled::Layer& layer, int layerNr,
                               const sf::Vector2f& offset, LayerCP& into)
{
    LayerReport report(layer.name);
    // The layer's looks by the tile id with its flip flags: a layer has a few hundred at most.
    std::unordered_map<std::uint32_t, std::uint32_t> looks;
    const std::size_t cellCount = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    for (std::size_t i = 0; i < cellCount && i < layer.data.size(); ++i) {
        const std::uint32_t id = tiled::plainId(layer.data[i]);
        if (id == 0)
            continue;
        const int column = static_cast<int>(i % static_cast<std::size_t>(layer.width));
        const int row = static_cast<int>(i / static_cast<std::size_t>(layer.width));
        if (layerNr == wallLayer)
            blockedCells.emplace_back(row, column);
        const sf::Vector2f corner(static_cast<float>(map.tileWidth) * static_cast<float>(column) + offset.x + layer.offsetX,
                                  static_cast<float>(row) * static_cast<float>(map.tileHeight) + offset.y + layer.offsetY);
        auto look = looks.find(layer.data[i]);
        if (look == looks.end()) {
            const TilePiece piece = findTilePiece(map, id, tilesetTextures, report);
            if (piece.tileset)
                tileSize = map.tileWidth;
            // A hidden layer still holds its walls; it only draws nothing.
            if (!piece.texture || !layer.visible)
                continue;
            const sf::Sprite sprite = tileSprite(piece, corner, layer.data[i] & tiled::flagMask, layer.opacity);
            look = looks.emplace(layer.data[i], into.addLook(sprite)).first;
        }
        into.addTile(corner, look->second);
    }
}

// Hands every map object to the builder its "ObjectGroup" names.
void GameplayState::createMapObjects(const tiled::TiledMap& map)
{
    for (const auto& layer : map.layers) {
        for (const auto& object : layer.objects) {
            const tiled::Property* group = object.properties.find("ObjectGroup");
            if (!group) {
                sf::err() << describe(object) << " in layer \"" << layer.name
                          << "\" has no property \"ObjectGroup\"; it is left out" << std::endl;
                continue;
            }
            const std::string kind = object.properties.getString("ObjectGroup");
            if (kind == "Player")
                createPlayer(object, layer);
            else if (kind == "Boundary")
                createBoundary(object, layer);
            else if (kind == "Spawner")
                createSpawner(object, layer, gridSize, blockedCells, tileSize);
            else if (kind == "Boss")
                createBoss(object, layer);
        }
    }
}

std::shared_ptr<sf::Texture> GameplayState::characterSheet(const std::string& name, const std::string& file,
                                                           const tiled::Object& object, const std::vector<int>& frames)
{
    if (!AssetManager::getTexture(name))
        AssetManager::loadTexture(name, file);
    const auto side = [](int pixels) { return pixels > 0 ? static_cast<unsigned int>(pixels) : sizelessObjectPixels; };
    const int columns = frames.empty() ? 1 : *std::max_element(frames.begin(), frames.end());
    const sf::Vector2u cells(static_cast<unsigned int>(std::max(columns, 1)),
                             static_cast<unsigned int>(std::max<std::size_t>(frames.size(), 1)));
    return AssetManager::getTextureOrPlaceholder(name, sf::Vector2u(side(object.width), side(object.height)), cells);
}

void GameplayState::placeTile(sf::Sprite& sprite, const sf::IntRect& textureRect, const sf::Vector2f& corner,
                              std::uint32_t flags)
{
    const bool horizontal = (flags & tiled::flipHorizontal) != 0;
    const bool vertical = (flags & tiled::flipVertical) != 0;
    const bool diagonal = (flags & tiled::flipDiagonal) != 0;
    // Tiled mirrors across the diagonal first, then horizontally, then vertically. Mirrors are done
    // with a reversed texture rectangle, which keeps the sprite's corner on the cell. The diagonal
    // needs a quarter turn as well; turning about the bottom-left corner keeps the picture in the
    // cell, and since diag(h, v) * transpose = turn90 * diag(v, -h), the two mirrors change roles.
    const bool mirrorX = diagonal ? vertical : horizontal;
    const bool mirrorY = diagonal ? !horizontal : vertical;
    sf::IntRect rect = textureRect;
    if (mirrorX) {
        rect.left += textureRect.width;
        rect.width = -textureRect.width;
    }
    if (mirrorY) {
        rect.top += textureRect.height;
        rect.height = -textureRect.height;
    }
    sprite.setTextureRect(rect);
    if (diagonal) {
        sprite.setOrigin(0.f, static_cast<float>(textureRect.height));
        sprite.setRotation(quarterTurnDegrees);
    }
    sprite.setPosition(corner);
}

void GameplayState::moveFirstPlayerToFront(std::vector<std::shared_ptr<GameObject>>& objects)
{
    auto player = std::find_if(objects.begin(), objects.end(),
                               [](const std::shared_ptr<GameObject>& object) { return object->idContains("Player"); });
    if (player != objects.end())
        std::rotate(objects.begin(), player, player + 1);
}

bool GameplayState::hasProperties(const tiled::Object& object, std::initializer_list<const char*> names)
{
    bool complete = true;
    for (const char* name : names) {
        if (!object.properties.has(name)) {
            sf::err() << describe(object) << " lacks the property \"" << name << "\"" << std::endl;
            complete = false;
        }
    }
    return complete;
}
