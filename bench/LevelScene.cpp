#include "LevelScene.hpp"
#include "characters/Kinds.hpp"

#include "enemies/SpawnerCP.hpp"
#include "level/KindRegistry.hpp"
#include "map/ObjectSchema.hpp"
#include "map/TiledMap.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "characters/StatsCP.hpp"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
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

// The spawner's object turned into one of another enemy kind, with the values that kind's
// template gives a spawner.
void asKind(tiled::Object& object, const std::string& kind)
{
    const schema::ObjectKind* entry = schema::find(kind);
    if (!entry || !entry->enemy)
        throw std::runtime_error("no enemy kind " + kind);
    std::vector<tiled::Property> values;
    for (const auto& listed : entry->spawnerValues)
        values.push_back(listed.property);
    values.push_back(tiled::Property());
    values.back().name = "EnemyName";
    values.back().type = tiled::PropertyType::String;
    values.back().stringValue = kind;
    for (const auto& value : values) {
        auto& list = object.properties.list;
        auto same =
            std::find_if(list.begin(), list.end(), [&](const tiled::Property& p) { return p.name == value.name; });
        if (same != list.end())
            *same = value;
        else
            list.push_back(value);
    }
}

// Floor cells (column, row) within `area` that are neither wall tiles nor inside a boundary,
// within the walled part of the map (the rock margin around it is out of reach), far enough from
// the player, in row-major order.
std::vector<sf::Vector2f> freeCorners(const GameplayState& level, const sf::Vector2f& player, const sf::FloatRect& area)
{
    const int rows = level.builder.gridSize.first;
    const int columns = level.builder.gridSize.second;
    const float tile = static_cast<float>(level.builder.tileSize);
    // Walls and boundaries drawn into one mask of cells: the 6 x 6 map has hundreds of
    // boundaries and a quarter of a million cells.
    std::vector<char> blocked(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0);
    const auto cellIndex = [columns](int row, int column) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    };
    for (const auto& [row, column] : level.builder.blockedCells)
        if (row >= 0 && row < rows && column >= 0 && column < columns)
            blocked[cellIndex(row, column)] = 1;

    bool anyBoundary = false;
    sf::FloatRect walledArea;
    for (const auto& object : level.world.list()) {
        if (!object->is(Kinds::boundary()))
            continue;
        auto collider = object->getComponent<RectCollisionCP>();
        auto place = object->getComponent<TransformationCP>();
        if (!collider || !place)
            continue;
        // Before the first update a collider is centred on its object's corner; the wall
        // itself starts at the corner.
        const sf::FloatRect wall(place->getPosition(), sf::Vector2f(collider->bounds.width, collider->bounds.height));
        // The cells the wall's rectangle meets (touching an edge is not meeting).
        const int firstColumn = std::max(0, static_cast<int>(std::floor(wall.left / tile)));
        const int lastColumn = std::min(columns - 1, static_cast<int>(std::ceil((wall.left + wall.width) / tile)) - 1);
        const int firstRow = std::max(0, static_cast<int>(std::floor(wall.top / tile)));
        const int lastRow = std::min(rows - 1, static_cast<int>(std::ceil((wall.top + wall.height) / tile)) - 1);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                blocked[cellIndex(row, column)] = 1;
        if (!anyBoundary) {
            walledArea = wall;
            anyBoundary = true;
            continue;
        }
        const float right = std::max(walledArea.left + walledArea.width, wall.left + wall.width);
        const float bottom = std::max(walledArea.top + walledArea.height, wall.top + wall.height);
        walledArea.left = std::min(walledArea.left, wall.left);
        walledArea.top = std::min(walledArea.top, wall.top);
        walledArea.width = right - walledArea.left;
        walledArea.height = bottom - walledArea.top;
    }

    std::vector<sf::Vector2f> corners;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const sf::Vector2f corner(static_cast<float>(column) * tile, static_cast<float>(row) * tile);
            if (!area.contains(corner) || blocked[cellIndex(row, column)])
                continue;
            const sf::Vector2f away = corner - player;
            if (walledArea.contains(corner) && std::hypot(away.x, away.y) >= minimumStartDistancePixels)
                corners.push_back(corner);
        }
    return corners;
}

} // namespace

LevelScene::LevelScene(int count, const std::string& mapFile, Placement placement, const std::string& enemyKind)
    : harness(levelFrom(mapFile))
{
    GameplayState& state = level();
    auto player = harness.find("Player");
    if (!player)
        throw std::runtime_error("the shipped map has no player");
    // Blows still land and play their sounds; they just take no health.
    player->getComponent<StatsCP>()->invulnerable = true;
    for (const auto& object : state.world.list())
        if (auto spawner = object->getComponent<SpawnerCP>())
            spawner->spawnTime = std::numeric_limits<float>::infinity();

    SpawnerTemplate spawner = firstSpawner(state);
    if (!enemyKind.empty())
        asKind(spawner.object, enemyKind);
    const sf::FloatRect area =
        placement == Placement::wholeMap
            ? sf::FloatRect(0.f, 0.f, static_cast<float>(state.builder.gridSize.second * state.builder.tileSize),
                            static_cast<float>(state.builder.gridSize.first * state.builder.tileSize))
            : shippedArea(state);
    const auto corners = freeCorners(state, player->getComponent<TransformationCP>()->getPosition(), area);
    if (corners.empty())
        throw std::runtime_error("no free floor for skeletons");

    // Two at a time, as a spawner holds them; its AI components go onto both.
    std::vector<std::shared_ptr<GameObject>> built;
    for (int pair = 0; pair * 2 < count; ++pair) {
        const std::string kind = spawner.object.properties.getString("EnemyName");
        const KindRegistry::EnemyBody& body = KindRegistry::shared().enemyBody(kind);
        auto first = body(state.builder, spawner.object, spawner.layer, "Bench" + std::to_string(2 * pair));
        auto second = body(state.builder, spawner.object, spawner.layer, "Bench" + std::to_string(2 * pair + 1));
        std::weak_ptr<GameObject> noOwner;
        SpawnerCP templates(first, second, noOwner, "BenchSpawnerCP", kind, 2, 0.f, state.builder.gridSize,
                            state.builder.blockedCells, state.builder.tileSize, schema::find(kind)->strikeRange);
        templates.buildEnemies(state.world);
        built.push_back(first);
        if (2 * pair + 1 < count)
            built.push_back(second);
    }
    const std::size_t spacing = std::max<std::size_t>(1, corners.size() / built.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        const auto& skeleton = built[i];
        skeleton->getComponent<TransformationCP>()->startPosition = corners[(i * spacing) % corners.size()];
        state.world.add(skeleton);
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
