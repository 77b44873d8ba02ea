/*
 * Checks a loaded Tiled map against what the level reads from it and returns the problems it finds
 * as text lines. run() clears the per-run state, then checks map settings, tilesets and layers;
 * while walking each layer's objects, checkObject counts players and bosses and collects Boundary
 * objects. Only after that can the wall tiles be compared with those boundaries. The boundaries
 * kept are pointers into the checked map, which is held by reference, so the map must outlive a
 * call to run().
 */
#include "level/MapChecker.hpp"

#include "core/AssetManager.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace {

using tiled::PropertyType;

// The exact spellings accepted for "ObjectGroup"; checkObject compares against them character for
// character and uses normalised() only to suggest the nearest spelling.
const char* const knownGroups[] = {"Player", "Boundary", "Spawner", "Boss"};
// Object kinds are recognised by these substrings of game object ids.
const char* const kindMarks[] = {"Player", "Boss", "Skeleton"};
// The only enemy kind with an animation table.
const char* const animatedEnemy = "Skeleton";
const char* const animatedBoss = "Boss";

// Drops every blank and lowercases the rest, so " player" and "PLAY ER" both become "player" and
// match "Player" as a near miss.
std::string normalised(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Appends a single character; for 0 to 9 it is the decimal digit, so ("Player", 1) gives
// "Player1".
std::string digitName(const std::string& base, int number)
{
    return base + static_cast<char>('0' + number);
}

} // namespace

MapChecker::MapChecker(const tiled::TiledMap& checkedMap, std::filesystem::path path, std::filesystem::path root)
    : map(checkedMap), mapPath(std::move(path)), textureRoot(std::move(root))
{
}

// All state is reset here, so the same checker can run again on a changed map and report only what
// is wrong now.
std::vector<std::string> MapChecker::run()
{
    problems.clear();
    players = bosses = 0;
    boundaries.clear();
    checkMap();
    checkTilesets();
    checkLayers();
    // The counts were filled by checkObject during checkLayers, so these tests must come after it.
    if (players == 0)
        report("map: no object with \"ObjectGroup\" \"Player\": the level needs one player");
    if (bosses == 0)
        report("map: no object with \"ObjectGroup\" \"Boss\": the level cannot be won without a boss");
    // Needs the boundaries that checkLayers collected, so it runs last.
    checkWallsAgainstBoundaries();
    return problems;
}

std::string MapChecker::describe(const tiled::Object& object) const
{
    std::ostringstream text;
    // For example: object 7 "door" at (32, 64).
    text << "object " << object.id << " " << quoted(object.name) << " at (" << object.x << ", " << object.y << ")";
    return text.str();
}

void MapChecker::checkMap()
{
    if (map.infinite)
        report("map: infinite maps are not supported; expected a finite map (Map > Map Properties > Infinite off)");
    if (map.tileWidth <= 0 || map.tileHeight <= 0)
        report("map: tile size must be positive, found " + std::to_string(map.tileWidth) + " x " +
               std::to_string(map.tileHeight));
}

void MapChecker::checkTilesets()
{
    // Tileset image names are taken relative to the folder holding the map file.
    const std::filesystem::path folder = mapPath.parent_path();
    std::set<std::string> names;
    for (const auto& tileset : map.tilesets) {
        // insert fails on a repeat, so a name used three times gives two lines.
        if (!names.insert(tileset.name).second)
            report("tileset " + quoted(tileset.name) + ": name used twice; tileset names must be distinct");
        const std::filesystem::path image = folder / toNativePath(tileset.image);
        // An empty image name is reported without touching the disk, since the second test is then
        // not evaluated.
        if (tileset.image.empty() || !std::filesystem::is_regular_file(image))
            report("tileset " + quoted(tileset.name) + ": image " + quoted(tileset.image) +
                   " not found (looked for " + image.string() + ")");
        // Skipped when either width is unknown or not positive; the tile size problem is reported
        // by checkMap.
        if (tileset.imageWidth > 0 && map.tileWidth > 0 && tileset.imageWidth < map.tileWidth)
            report("tileset " + quoted(tileset.name) + ": image is " + std::to_string(tileset.imageWidth) +
                   " px wide, narrower than one tile (" + std::to_string(map.tileWidth) + " px)");
    }
}

void MapChecker::checkLayers()
{
    for (const auto& layer : map.layers) {
        const std::string where = "layer " + quoted(layer.name);
        // A missing or non-int "LayerNr" is reported but the layer's cells and objects are still
        // checked.
        const tiled::Property* layerNr = layer.properties.find("LayerNr");
        if (!layerNr)
            report(where + ": property \"LayerNr\" missing; expected int");
        else if (layerNr->type != PropertyType::Int)
            report(where + ": property \"LayerNr\": expected int, found " + tiled::typeName(layerNr->type) +
                   " (reads as 0)");

        for (std::size_t i = 0; i < layer.data.size(); ++i) {
            // The flip flags are masked off so a mirrored tile is looked up by its plain id; 0 is
            // an empty cell.
            const std::uint32_t id = layer.data[i] & ~tiled::flagMask;
            if (id == 0)
                continue;
            // A tileset holds ids firstId to firstId + tileCount - 1, summed in long long so a
            // large firstId cannot overflow; with firstId 1 and tileCount 64, id 65 must belong to
            // another tileset.
            const bool known = std::any_of(map.tilesets.begin(), map.tilesets.end(), [id](const tiled::Tileset& t) {
                return static_cast<long long>(id) >= t.firstId &&
                       static_cast<long long>(id) <= static_cast<long long>(t.firstId) + t.tileCount - 1;
            });
            if (!known) {
                // Clamped to 1 so a layer with no width cannot divide by zero; with width 10,
                // index 23 is cell (3, 2).
                const int width = std::max(layer.width, 1);
                report(where + ": tile id " + std::to_string(id) + " at cell (" + std::to_string(i % width) + ", " +
                       std::to_string(i / width) + ") is in no tileset");
            }
        }
        for (const auto& object : layer.objects)
            checkObject(object, layer);
    }
}

void MapChecker::checkObject(const tiled::Object& object, const tiled::Layer& layer)
{
    // Without a usable group nothing more about the object can be checked, so it is neither
    // counted nor given id checks.
    const tiled::Property* groupProperty = object.properties.find("ObjectGroup");
    if (!groupProperty) {
        report(describe(object) + " in layer " + quoted(layer.name) +
               ": property \"ObjectGroup\" missing; expected string \"Player\", \"Boundary\", \"Spawner\" or \"Boss\"");
        return;
    }
    if (groupProperty->type != PropertyType::String) {
        report(describe(object) + ": property \"ObjectGroup\": expected string, found " +
               tiled::typeName(groupProperty->type));
        return;
    }
    const std::string group = groupProperty->stringValue;
    const bool known = std::any_of(std::begin(knownGroups), std::end(knownGroups),
                                   [&](const char* g) { return group == g; });
    if (!known) {
        // For example "boss " normalises to "boss", which matches "Boss", so the line names the
        // exact spelling wanted.
        auto near = std::find_if(std::begin(knownGroups), std::end(knownGroups),
                                 [&](const char* g) { return normalised(group) == normalised(g); });
        if (near != std::end(knownGroups))
            report(describe(object) + ": \"ObjectGroup\" is " + quoted(group) + ", expected exactly " + quoted(*near) +
                   " (letter case and blanks count); the object is skipped");
        else
            report(describe(object) + ": unknown \"ObjectGroup\" " + quoted(group) +
                   "; expected \"Player\", \"Boundary\", \"Spawner\" or \"Boss\"; the object is skipped");
        return;
    }

    if (group == "Player") {
        // Counted before its properties are checked, so a player with faulty properties still
        // satisfies the one-player rule.
        ++players;
        checkProperties(object, "Player",
                        {{"PlayerNr", PropertyType::Int}, {"PlayerTexture", PropertyType::String},
                         {"Velocity", PropertyType::Int}, {"AnimationSpeed", PropertyType::Int},
                         {"isTrigger", PropertyType::Bool}, {"Mass", PropertyType::Float},
                         {"AttackRange", PropertyType::Int}, {"ControllerNr", PropertyType::Int},
                         {"Health", PropertyType::Int}, {"Damage", PropertyType::Int}});
        checkTexture(object, "PlayerTexture");
        if (object.properties.getInt("PlayerNr") != 1)
            report(describe(object) + ": property \"PlayerNr\": expected 1 (the only player with an animation "
                                      "table), found " + std::to_string(object.properties.getInt("PlayerNr")));
    } else if (group == "Boundary") {
        checkProperties(object, "Boundary", {{"Name", PropertyType::String}, {"isTrigger", PropertyType::Bool}});
        // The pointer refers into the map's own object list and is read by
        // checkWallsAgainstBoundaries.
        boundaries.push_back(&object);
    } else if (group == "Spawner") {
        checkProperties(object, "Spawner",
                        {{"SpawnerNr", PropertyType::String}, {"EnemyNr", PropertyType::String},
                         {"EnemyName", PropertyType::String}, {"MaxEnemies", PropertyType::Int},
                         {"SpawnTime", PropertyType::Float}, {"EnemyTexture", PropertyType::String},
                         {"AnimationSpeed", PropertyType::Int}, {"Velocity", PropertyType::Int},
                         {"isTrigger", PropertyType::Bool}, {"Mass", PropertyType::Float},
                         {"Health", PropertyType::Int}});
        checkTexture(object, "EnemyTexture");
        // Guarded by has() so a missing "EnemyName", already reported by checkProperties, does not
        // give a second line.
        if (object.properties.has("EnemyName") && object.properties.getString("EnemyName") != animatedEnemy)
            report(describe(object) + ": property \"EnemyName\": expected \"Skeleton\" (the only enemy kind with an "
                                      "animation table), found " + quoted(object.properties.getString("EnemyName")));
    } else {
        // The group is known and not one of the other three, so it is "Boss".
        ++bosses;
        checkProperties(object, "Boss",
                        {{"BossNr", PropertyType::Int}, {"BossName", PropertyType::String},
                         {"BossTexture", PropertyType::String}, {"Velocity", PropertyType::Int},
                         {"isTrigger", PropertyType::Bool}, {"Mass", PropertyType::Float},
                         {"Health", PropertyType::Int}});
        checkTexture(object, "BossTexture");
        if (object.properties.has("BossName") && object.properties.getString("BossName") != animatedBoss)
            report(describe(object) + ": property \"BossName\": expected \"Boss\" (the only boss with an animation "
                                      "table), found " + quoted(object.properties.getString("BossName")));
    }
    // Runs for every object whose group was recognised, even when its properties were faulty.
    checkIds(object, group);
}

// Each expected property is reported at most once: either missing or of the wrong type. The line
// also says what the game falls back to: "" for strings, false for bools and 0 for the numeric
// types.
void MapChecker::checkProperties(const tiled::Object& object, const char* group, const std::vector<Expected>& expected)
{
    for (const auto& want : expected) {
        const tiled::Property* found = object.properties.find(want.name);
        if (!found) {
            report(describe(object) + " (" + group + "): property " + quoted(want.name) + " missing; expected " +
                   tiled::typeName(want.type));
        } else if (found->type != want.type) {
            report(describe(object) + " (" + group + "): property " + quoted(want.name) + ": expected " +
                   tiled::typeName(want.type) + ", found " + tiled::typeName(found->type) + " (the game reads it as " +
                   (want.type == PropertyType::String ? "\"\"" : want.type == PropertyType::Bool ? "false" : "0") + ")");
        }
    }
}

void MapChecker::checkIds(const tiled::Object& object, const std::string& group)
{
    const auto& p = object.properties;
    // The ids the builders will form from this object, and which kind marks each may carry.
    std::vector<std::pair<std::string, std::string>> ids; // (id, the one mark it must carry or "")
    // With EnemyName "Skeleton" and EnemyNr "3" a spawner yields "Spawner" + SpawnerNr,
    // "Skeleton3" and "Skeleton33".
    if (group == "Player")
        ids.push_back({digitName("Player", p.getInt("PlayerNr")), "Player"});
    else if (group == "Boundary")
        ids.push_back({"Boundary" + p.getString("Name"), ""});
    else if (group == "Spawner") {
        ids.push_back({"Spawner" + p.getString("SpawnerNr"), ""});
        const std::string enemyNr = p.getString("EnemyNr");
        ids.push_back({p.getString("EnemyName") + enemyNr, "Skeleton"});
        ids.push_back({p.getString("EnemyName") + enemyNr + enemyNr, "Skeleton"});
    } else
        ids.push_back({digitName(p.getString("BossName"), p.getInt("BossNr")), "Boss"});

    // Two rules per id: it must carry its own mark, and it must not carry any other. A boundary
    // named "PlayerWall" gives "BoundaryPlayerWall" and is reported for "Player"; boundaries and
    // spawners have no own mark, so any mark is reported.
    for (const auto& [id, own] : ids) {
        if (!own.empty() && !contains(id, own.c_str()))
            report(describe(object) + " (" + group + "): id " + quoted(id) + " must contain " + quoted(own));
        for (const char* mark : kindMarks)
            if (own != mark && contains(id, mark))
                report(describe(object) + " (" + group + "): id " + quoted(id) + " contains " + quoted(mark) +
                       ", which would make the game treat it as a " + mark);
    }
}

void MapChecker::checkTexture(const tiled::Object& object, const char* property)
{
    const std::string value = object.properties.getString(property);
    // Keeps a line about a texture file from following one about the property itself.
    if (value.empty())
        return; // reported as missing or mistyped already
    // Object textures start at the game's folder, not beside the map as tileset images do.
    const std::filesystem::path file = textureRoot / toNativePath(value);
    if (!std::filesystem::is_regular_file(file))
        report(describe(object) + ": property " + quoted(property) + ": texture " + quoted(value) + " not found (" +
               file.string() + ")");
}

void MapChecker::checkWallsAgainstBoundaries()
{
    // Both sizes are divisors below; checkMap has already reported them.
    if (map.tileWidth <= 0 || map.tileHeight <= 0)
        return;
    // The grid size is the largest of all layers, not only the wall layer, and bounds the cell
    // scan of each boundary.
    int columns = 0;
    int rows = 0;
    std::set<std::pair<int, int>> walls; // (column, row)
    for (const auto& layer : map.layers) {
        const tiled::Property* layerNr = layer.properties.find("LayerNr");
        if (layer.width > columns)
            columns = layer.width;
        if (layer.height > rows)
            rows = layer.height;
        // Only an int "LayerNr" of 2 marks a wall layer; a zero width is skipped because it
        // divides the cell index.
        if (!layerNr || layerNr->type != PropertyType::Int || layerNr->intValue != 2 || layer.width <= 0)
            continue;
        for (std::size_t i = 0; i < layer.data.size(); ++i)
            if ((layer.data[i] & ~tiled::flagMask) != 0)
                walls.insert({static_cast<int>(i % layer.width), static_cast<int>(i / layer.width)});
    }

    // A cell is covered by a boundary when the boundary contains the cell's centre.
    auto covers = [&](const tiled::Object& b, int column, int row) {
        // With tiles 32 wide, column 3 has its centre at x = 112.
        const float cx = (column + 0.5f) * map.tileWidth;
        const float cy = (row + 0.5f) * map.tileHeight;
        // Half-open, so a cell whose centre lies exactly on a boundary's right or bottom edge is
        // not covered.
        return cx >= b.x && cx < b.x + b.width && cy >= b.y && cy < b.y + b.height;
    };

    std::set<std::pair<int, int>> covered;
    for (const tiled::Object* boundary : boundaries) {
        int emptyCells = 0;
        // Integer division gives a candidate range clamped to the grid, and covers() then filters
        // it. With x 32, width 64 and 32-pixel tiles, columns 1 to 3 are tried: centres 48 and 80
        // fall inside, but 112 does not.
        int firstColumn = std::max(0, boundary->x / map.tileWidth);
        int firstRow = std::max(0, boundary->y / map.tileHeight);
        int lastColumn = std::min(columns - 1, (boundary->x + boundary->width) / map.tileWidth);
        int lastRow = std::min(rows - 1, (boundary->y + boundary->height) / map.tileHeight);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                if (!covers(*boundary, column, row))
                    continue;
                // Coverage is gathered across all boundaries, while empty cells are counted per
                // boundary to name the one at fault.
                if (walls.count({column, row}))
                    covered.insert({column, row});
                else
                    ++emptyCells;
            }
        if (emptyCells > 0)
            report(describe(*boundary) + " (Boundary): covers " + std::to_string(emptyCells) +
                   " cell(s) with no wall tile; expected a boundary only over walls (layer with \"LayerNr\" 2)");
    }
    // The set is ordered by column then row, so uncovered walls are listed in that order, one line
    // per cell.
    for (const auto& cell : walls)
        if (!covered.count(cell))
            report("wall tile at cell (" + std::to_string(cell.first) + ", " + std::to_string(cell.second) +
                   ") has no boundary over it: the player would walk through it");
}
