#include "LevelScene.hpp"

#include "enemies/SpawnerCP.hpp"
#include "level/tiled/TiledMap.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "player/StatsCP.hpp"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The camera shows the window at two thirds, as in the game.
constexpr float cameraZoomOut = 1.5f;
// Skeletons start at least this far from the player, so that they have some way to walk.
constexpr float minimumStartDistancePixels = 192.f;

LevelHarness::Options levelFrom(const std::string& mapFile)
{
    LevelHarness::Options options;
    options.mapFile = mapFile;
    options.assetRoot = "Assets";
    return options;
}

// The world rectangle the shipped map covers.
sf::FloatRect shippedArea(const GameplayState& level)
{
    const tiled::TiledMap map = tiled::parseMapFile(level.assetRoot / "game.tmj");
    return sf::FloatRect(0.f, 0.f, static_cast<float>(map.width * map.tileWidth),
                         static_cast<float>(map.height * map.tileHeight));
}

struct SpawnerTemplate {
    tiled::Object object;
    tiled::Layer layer;
};

// The first spawner of the shipped map, with the object layer it lies in.
SpawnerTemplate firstSpawner(const GameplayState& level)
{
    const tiled::TiledMap map = tiled::parseMapFile(level.assetRoot / level.mapFile);
    for (const auto& layer : map.layers)
        for (const auto& object : layer.objects)
            if (object.properties.getString("ObjectGroup") == "Spawner") {
                tiled::Layer bare = layer;
                bare.objects.clear();
                return {object, bare};
            }
    throw std::runtime_error("the shipped map has no spawner");
}

// Floor cells (column, row) within `area` that are neither wall tiles nor inside a boundary,
// within the walled part of the map (the rock margin around it is out of reach), far enough from
// the player, in row-major order.
std::vector<sf::Vector2f> freeCorners(const GameplayState& level, const sf::Vector2f& player, const sf::FloatRect& area)
{
    const std::set<std::pair<int, int>> walls(level.blockedCells.begin(), level.blockedCells.end());
    std::vector<sf::FloatRect> boundaries;
    for (const auto& object : level.gameObjects)
        if (object->idContains("Boundary"))
            if (auto collider = object->getComponent<RectCollisionCP>())
                // Before the first update a collider is centred on its object's corner; the wall
                // itself starts at the corner.
                if (auto place = object->getComponent<TransformationCP>())
                    boundaries.emplace_back(place->getPosition(),
                                            sf::Vector2f(collider->bounds.width, collider->bounds.height));

    sf::FloatRect walledArea = boundaries.empty() ? sf::FloatRect() : boundaries.front();
    for (const auto& wall : boundaries) {
        const float right = std::max(walledArea.left + walledArea.width, wall.left + wall.width);
        const float bottom = std::max(walledArea.top + walledArea.height, wall.top + wall.height);
        walledArea.left = std::min(walledArea.left, wall.left);
        walledArea.top = std::min(walledArea.top, wall.top);
        walledArea.width = right - walledArea.left;
        walledArea.height = bottom - walledArea.top;
    }

    const float tile = static_cast<float>(level.tileSize);
    std::vector<sf::Vector2f> corners;
    for (int row = 0; row < level.gridSize.first; ++row)
        for (int column = 0; column < level.gridSize.second; ++column) {
            const sf::FloatRect cell(static_cast<float>(column) * tile, static_cast<float>(row) * tile, tile, tile);
            if (!area.contains(cell.left, cell.top) || walls.count({row, column}))
                continue;
            const bool walled = std::any_of(boundaries.begin(), boundaries.end(),
                                            [&](const sf::FloatRect& wall) { return wall.intersects(cell); });
            const sf::Vector2f corner(cell.left, cell.top);
            const sf::Vector2f away = corner - player;
            if (!walled && walledArea.contains(corner) &&
                std::hypot(away.x, away.y) >= minimumStartDistancePixels)
                corners.push_back(corner);
        }
    return corners;
}

} // namespace

LevelScene::LevelScene(int count, const std::string& mapFile) : harness(levelFrom(mapFile))
{
    GameplayState& state = level();
    auto player = harness.find("Player");
    if (!player)
        throw std::runtime_error("the shipped map has no player");
    // Blows still land and play their sounds; they just take no health.
    player->getComponent<StatsCP>()->invulnerable = true;
    for (const auto& object : state.gameObjects)
        if (auto spawner = object->getComponent<SpawnerCP>())
            spawner->spawnTime = std::numeric_limits<float>::infinity();

    const SpawnerTemplate spawner = firstSpawner(state);
    const auto corners =
        freeCorners(state, player->getComponent<TransformationCP>()->getPosition(), shippedArea(state));
    if (corners.empty())
        throw std::runtime_error("no free floor for skeletons");

    // Two at a time, as a spawner holds them; its AI components go onto both.
    std::vector<std::shared_ptr<GameObject>> built;
    for (int pair = 0; pair * 2 < count; ++pair) {
        auto first = state.createEnemy(spawner.object, spawner.layer, "Bench" + std::to_string(2 * pair));
        auto second = state.createEnemy(spawner.object, spawner.layer, "Bench" + std::to_string(2 * pair + 1));
        std::weak_ptr<GameObject> noOwner;
        SpawnerCP templates(state.gameObjects, first, second, noOwner, "BenchSpawnerCP",
                            spawner.object.properties.getString("EnemyName"), 2, 0.f, state.gridSize,
                            state.blockedCells, state.tileSize);
        templates.buildEnemies(player);
        built.push_back(first);
        if (2 * pair + 1 < count)
            built.push_back(second);
    }
    const std::size_t spacing = std::max<std::size_t>(1, corners.size() / built.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        const auto& skeleton = built[i];
        skeleton->getComponent<TransformationCP>()->startPosition = corners[(i * spacing) % corners.size()];
        state.gameObjects.push_back(skeleton);
        for (const auto& component : skeleton->getAllComponents())
            component->init();
    }
    skeletons = std::move(built);
}

void LevelScene::frame() { harness.step(); }

void LevelScene::rewind()
{
    for (const auto& skeleton : skeletons)
        for (const auto& component : skeleton->getAllComponents())
            component->init();
}

sf::View LevelScene::cameraAt(const sf::Vector2f& centre) const
{
    return sf::View(centre, sf::Vector2f(harness.window.getSize()) / cameraZoomOut);
}
