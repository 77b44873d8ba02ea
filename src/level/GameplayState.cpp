#include "level/GameplayState.hpp"

#include "boss/ScreenShakeCP.hpp"
#include "core/AssetManager.hpp"
#include "core/DataPaths.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/LayoutView.hpp"
#include "core/Settings.hpp"
#include "enemies/AStarCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/LayerCP.hpp"
#include "objects/RenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "player/StatsCP.hpp"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <climits>

namespace {

// The camera shows two thirds of the screen layout in each direction: 1280 x 720 of the world.
constexpr float cameraZoomOut = 1.5f;
constexpr float musicVolumePercent = 2.f;
// Path finding is told about this many skeletons at most; the rest walk through each other.
constexpr std::size_t maxReportedSkeletons = 4;
constexpr int wallLayer = 2;
constexpr int gridLayer = 0;
constexpr float quarterTurnDegrees = 90.f;
// The most time one frame simulates. Bodies move in one step of speed x time and a contact only
// puts a body back where it was, so a long frame (a hitch, a slow machine) would carry a dashing
// player through a wall: past this bound the level runs slower instead.
constexpr float maxFrameSeconds = 1.f / 30.f;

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

sf::View cameraAt(const sf::Vector2f& centre, const sf::RenderWindow& window)
{
    return LayoutView::view(centre, LayoutView::size() / cameraZoomOut, window.getSize());
}

} // namespace

GameplayState::GameplayState() : assetRoot(DataPaths::locate(DataPaths::assetFolder)) {}

std::string GameplayState::mapTexture(const std::string& file) const
{
    if (file.empty())
        return file;
    const std::filesystem::path besideMap = assetRoot / toNativePath(file);
    std::error_code ignored;
    return std::filesystem::is_regular_file(besideMap, ignored) ? besideMap.string() : file;
}

std::vector<std::shared_ptr<RenderCP>>& GameplayState::renderList()
{
    static std::vector<std::shared_ptr<RenderCP>> list;
    return list;
}

// Layers in ascending order; components of one layer in no particular order.
const std::vector<std::shared_ptr<RenderCP>>& GameplayState::sortedRenderList()
{
    auto& list = renderList();
    std::sort(list.begin(), list.end(), [](const std::shared_ptr<RenderCP>& a, const std::shared_ptr<RenderCP>& b) {
        return a->getLayer() < b->getLayer();
    });
    return list;
}

void GameplayState::init(sf::RenderWindow& target)
{
    finished = false;
    defaultView = target.getView();
    window = std::shared_ptr<sf::RenderWindow>(&target, [](sf::RenderWindow*) {});

    animationFrames["Player1"] = playerFrames;
    animationFrames["Skeleton"] = skeletonFrames;
    animationFrames["Boss"] = bossFrames;

    AssetManager::loadMusic(levelMusic.name, levelMusic.path);
    music = AssetManager::getMusic(levelMusic.name);
    if (music) {
        music->setVolume(Settings::current().scaledMusic(musicVolumePercent));
        music->setLoop(true);
    }
    for (const auto& effect : soundEffects)
        AssetManager::loadMusic(effect.name, effect.path);

    loadMap(mapFile, sf::Vector2f(0.f, 0.f));

    sf::Vector2f playerPosition(0.f, 0.f);
    for (std::size_t i = 0; i < gameObjects.size(); ++i) {
        const std::shared_ptr<GameObject> object = gameObjects[i];
        const auto& components = object->getAllComponents();
        for (std::size_t c = 0; c < components.size(); ++c) {
            const std::shared_ptr<Component> component = components[c];
            component->init();
        }
        if (object->idContains("Player"))
            if (auto transformation = object->getComponent<TransformationCP>())
                playerPosition = transformation->getPosition();
        for (auto& render : object->getComponents<RenderCP>())
            renderList().push_back(std::move(render));
    }

    won = false;
    lost = false;
    camera = cameraAt(playerPosition, *window);
    window->setView(camera);
    // The music starts with the level, not with its build.
    if (music)
        music->play();

    paused = false;
    pausedStreams.clear();
    pauseOverlay.load();
}

void GameplayState::update(float frameSeconds)
{
    if (!window || followFocus())
        return;
    const float dt = std::min(frameSeconds, maxFrameSeconds);

    // Dead characters leave the level, except the player and the boss, whose death ends it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < gameObjects.size(); ++i) {
        std::shared_ptr<GameObject> object = gameObjects[i];
        const auto stats = object->getComponent<StatsCP>();
        bool keep = true;
        if (object->idContains("Player")) {
            if (stats && stats->isDead)
                lost = true;
            if (auto transformation = object->getComponent<TransformationCP>())
                camera = cameraAt(transformation->getPosition(), *window);
        } else if (object->idContains("Boss")) {
            if (stats && stats->isDead)
                won = true;
        } else {
            keep = !(stats && stats->isDead);
        }
        if (keep)
            gameObjects[kept++] = std::move(object);
    }
    gameObjects.resize(kept);

    // A switch runs exit right here, so the rest of this update sees an empty level.
    if (won) {
        camera = defaultView;
        window->setView(camera);
        GameStateManager::instance().setCurrent(*window, "Win");
    }
    if (lost) {
        camera = defaultView;
        window->setView(camera);
        GameStateManager::instance().setCurrent(*window, "Loose");
    }
    window->setView(camera);

    // Without tiles there is no grid to place skeletons on; the boss still follows the camera.
    static std::vector<AStarCP::Cell> cells;
    cells.clear();
    for (const auto& object : gameObjects) {
        if (tileSize != 0 && object->idContains("Skeleton")) {
            if (object->hasComponent<TransformationCP>())
                cells.push_back(AStarCP::standingCell(*object, tileSize));
            if (cells.size() == maxReportedSkeletons)
                break;
        }
        if (object->idContains("Boss"))
            if (auto shake = object->getComponent<ScreenShakeCP>())
                shake->baseView = camera;
    }

    // Spawners append while this runs; what they release is updated from the next frame on.
    // The new render list is gathered in storage kept from frame to frame.
    static std::vector<std::shared_ptr<RenderCP>> rendered;
    rendered.clear();
    const std::size_t present = gameObjects.size();
    for (std::size_t i = 0; i < present && i < gameObjects.size(); ++i) {
        const std::shared_ptr<GameObject> object = gameObjects[i];
        if (auto* pathFinding = object->findComponent<AStarCP>())
            pathFinding->setOccupiedCells(cells);
        const auto& components = object->getAllComponents();
        for (std::size_t c = 0; c < components.size(); ++c) {
            const std::shared_ptr<Component> component = components[c];
            component->update(dt);
        }
        object->appendComponents(rendered);
    }
    // The last frame's list lets go of its components now, as it would if it were replaced.
    renderList().swap(rendered);
    rendered.clear();

    // Physics runs on the objects as they are now, whatever its responses do to the level's list.
    static ObjectList snapshot;
    snapshot.assign(gameObjects.begin(), gameObjects.end());
    physicsStep(dt, snapshot);
    snapshot.clear();
}

void GameplayState::draw()
{
    for (const auto& render : sortedRenderList())
        render->draw();
    if (paused && window)
        pauseOverlay.drawTo(*window);
}

void GameplayState::drawTo(sf::RenderTarget& target)
{
    for (const auto& render : sortedRenderList())
        render->drawTo(target);
    if (paused)
        pauseOverlay.drawTo(target);
}

bool GameplayState::followFocus()
{
    const bool focused = InputManager::instance().hasFocus();
    if (!focused && !paused)
        pause();
    else if (focused && paused)
        resume();
    if (paused)
        pauseOverlay.layout(window->getSize());
    return paused;
}

// Every stream that is playing waits: the music and any effect cut off mid-sound.
void GameplayState::pause()
{
    paused = true;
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
    pausedStreams.clear();
    if (music)
        music->stop();
    gameObjects.clear();
    renderList().clear();
}

void GameplayState::loadMap(const std::string& fileName, const sf::Vector2f& offset)
{
    const std::filesystem::path mapPath = assetRoot / toNativePath(fileName);
    const tiled::TiledMap map = tiled::parseMapFile(mapPath);

    if (map.status == tiled::ParseStatus::OK) {
        sf::err() << "Load tile map with size: " << map.width << ", " << map.height
                  << " and tile size: " << map.tileWidth << ", " << map.tileHeight << std::endl;
        for (const auto& tileset : map.tilesets) {
            auto texture = std::make_shared<sf::Texture>();
            const std::filesystem::path imagePath = assetRoot / toNativePath(tileset.image);
            if (!texture->loadFromFile(imagePath.string()))
                sf::err() << "Could not load texture " << imagePath << std::endl;
            tilesetTextures[tileset.name] = texture;
        }
    } else {
        // Without this line a broken map shows nothing but the background.
        sf::err() << "Could not read the map " << mapPath << ": " << map.error << std::endl;
    }

    auto mapObject = std::make_shared<GameObject>("Map");
    gridSize = GridSize(0, 0);
    blockedCells.clear();

    for (const auto& layer : map.layers) {
        sf::err() << "Load layer: " << layer.name << " with width: " << layer.width << " and height: "
                  << layer.height << std::endl;
        const std::size_t cellCount = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        const tiled::Property* layerProperty = layer.properties.find("LayerNr");
        if (!layerProperty || layerProperty->type != tiled::PropertyType::Int)
            sf::err() << "Layer \"" << layer.name << "\" has no int property \"LayerNr\"; it is drawn as layer 0"
                      << std::endl;
        const int layerNr = layer.properties.getInt("LayerNr");

        auto layerComponent = std::make_shared<LayerCP>(layerNr, std::vector<std::shared_ptr<sf::Sprite>>(),
                                                        mapObject, "Layer" + std::to_string(layerNr), window);
        if (layerNr == gridLayer)
            gridSize = GridSize(layer.height, layer.width);

        bool reported = false;
        auto reportOnce = [&](const std::string& message) {
            if (!reported)
                sf::err() << "Layer \"" << layer.name << "\": " << message << std::endl;
            reported = true;
        };
        for (std::size_t i = 0; i < cellCount && i < layer.data.size(); ++i) {
            const std::uint32_t id = tiled::plainId(layer.data[i]);
            if (id == 0)
                continue;
            const int column = static_cast<int>(i % static_cast<std::size_t>(layer.width));
            const int row = static_cast<int>(i / static_cast<std::size_t>(layer.width));
            if (layerNr == wallLayer)
                blockedCells.emplace_back(row, column);

            const tiled::Tileset* tileset = findTileset(map.tilesets, id);
            if (!tileset) {
                reportOnce("tile id " + std::to_string(id) + " belongs to no tileset; such tiles are left out");
                continue;
            }
            const int tw = map.tileWidth;
            const int th = map.tileHeight;
            tileSize = tw;
            const std::shared_ptr<sf::Texture>& texture = tilesetTextures[tileset->name];
            const unsigned int columns = texture ? texture->getSize().x / static_cast<unsigned int>(tw) : 0u;
            if (columns == 0) {
                reportOnce("the texture of tileset \"" + tileset->name + "\" is narrower than one tile; tile id " +
                           std::to_string(id) + " and its like are left out");
                continue;
            }
            const long long local = static_cast<long long>(id) - tileset->firstId;
            const sf::IntRect rect(clampToInt(static_cast<long long>(tw) * (local % columns)),
                                   clampToInt(static_cast<long long>(th) * (local / columns)), tw, th);
            const sf::Vector2f corner(static_cast<float>(tw) * static_cast<float>(column) + offset.x,
                                      static_cast<float>(row) * static_cast<float>(th) + offset.y);
            auto sprite = std::make_shared<sf::Sprite>();
            sprite->setTexture(*texture, false);
            placeTile(*sprite, rect, corner, layer.data[i] & tiled::flagMask);
            layerComponent->tiles.push_back(std::move(sprite));
        }
        mapObject->addComponent(layerComponent);
    }
    gameObjects.push_back(mapObject);

    // Every layer has been read, so each spawner gets the whole navigation grid.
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

    linkBossToPlayers();
    moveFirstPlayerToFront(gameObjects);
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
