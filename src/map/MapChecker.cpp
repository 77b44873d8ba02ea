/*
 * Checks a map the reader has already parsed against what the game needs, and returns the problems
 * as lines of text. run resets its tallies, then checks the map, its tilesets and each layer's
 * cells and objects. The object checks record players, bosses, heroes and boundaries, which the
 * later player, boss, level end, wall and hero checks read, so that order must hold. checkTilesets
 * records which tilesets lack an image, and checkCells reads that record. report caps each kind of
 * problem at a fixed number of lines, run adds one summary line per kind that went over, and
 * unplayable gives its lines for a map on its own, outside run and with no cap.
 */
#include "map/MapChecker.hpp"
#include "map/Campaign.hpp"

#include "map/MapTextureFile.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>
#include <tuple>

namespace {

using tiled::PropertyType;

// Each kind of problem lists this many cases, then one line with how many more there are: about
// twenty kinds keep any report within a few hundred lines.
constexpr std::size_t linesPerKind = 10;
// Names and values from the file are cut to this many characters in a line.
constexpr std::size_t quotedChars = 120;

// Object kinds are recognised by these substrings of game object ids.
const char* const kindMarks[] = {"Player", "Boss", "Skeleton"};
// The mark a spawner's enemies carry when their kind is unknown.
const char* const enemyMark = "Skeleton";

// "a", "b" or "c", each quoted.
std::string alternatives(const std::vector<std::string>& names, const char* conjunction)
{
    // With "or": {"a"} gives "a" quoted, {"a","b"} gives "a" or "b", and {"a","b","c"} gives "a",
    // "b" or "c". An empty list gives an empty string.
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0                  ? ""
                 : i + 1 == names.size() ? std::string(" ") + conjunction + " "
                                         : ", ") +
                "\"" + names[i] + "\"";
    return text;
}

// Lists every placed kind's name for messages.
std::string placedKindNames()
{
    std::vector<std::string> names;
    for (const auto* kind : schema::placedKinds())
        names.push_back(kind->name);
    return alternatives(names, "or");
}

// Lowercases and drops every blank, so " Boss" and "boss" both become "boss". It is used only to
// suggest which name a near miss meant.
std::string normalised(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string quoted(const std::string& text)
{
    // Anything longer than quotedChars is cut: a 300-character name shows its first 120
    // characters, then ..." (300 characters).
    if (text.size() <= quotedChars)
        return "\"" + text + "\"";
    return "\"" + text.substr(0, quotedChars) + "...\" (" + std::to_string(text.size()) + " characters)";
}

// The game appends the character '0' + number; any int the file holds is added without overflow
// and wraps into a char the way the game's does.
std::string digitName(const std::string& base, int number)
{
    // For example, "Player" with 1 gives "Player1", but 10 gives "Player:" since '0' + 10 is ':'.
    // The widening to long long keeps INT_MAX from overflowing before the wrap to unsigned char.
    return base + static_cast<char>(static_cast<unsigned char>('0' + static_cast<long long>(number)));
}

std::string cell(long long column, long long row)
{
    // The column comes first, then the row, both counted from 0.
    return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// Rounds a / b up, for any sign of a and b > 0.
long long ceilDiv(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

bool isRegularFile(const std::filesystem::path& path)
{
    // The error_code form gives false for a missing or unreachable path instead of throwing.
    std::error_code code;
    return std::filesystem::is_regular_file(path, code);
}

// Whether `file` lies in `folder` or below it, by their names ("a/../../b" leaves "a") or once
// their links are followed (a data folder reached through a link, as a build tree's is).
bool liesWithin(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    // A relative path that is empty or starts with ".." means outside. A file named as the folder
    // itself gives "." and counts as inside.
    const auto within = [](const std::filesystem::path& inner, const std::filesystem::path& outer) {
        const std::filesystem::path relative = inner.lexically_relative(outer);
        return !relative.empty() && *relative.begin() != "..";
    };
    std::error_code error;
    const std::filesystem::path absoluteFile = std::filesystem::absolute(file, error).lexically_normal();
    const std::filesystem::path absoluteFolder = std::filesystem::absolute(folder, error).lexically_normal();
    if (error)
        return false;
    // The lexical test comes first. Only when it fails are links resolved by weakly_canonical,
    // which also takes paths that do not fully exist.
    if (within(absoluteFile, absoluteFolder))
        return true;
    const std::filesystem::path realFile = std::filesystem::weakly_canonical(absoluteFile, error);
    const std::filesystem::path realFolder = std::filesystem::weakly_canonical(absoluteFolder, error);
    return !error && within(realFile, realFolder);
}

// The places a file was looked for, as a reader says them: "a" nor "b".
std::string placesText(const std::vector<std::filesystem::path>& places)
{
    std::string text;
    for (const auto& place : places)
        text += (text.empty() ? "" : " nor ") + quoted(place.string());
    return text;
}

// The ranges of ids that some tileset holds, merged and sorted, so that each tile is looked up in
// logarithmic time however many tilesets there are.
class IdRanges {
public:
    // Drops tilesets with no tiles, sorts the rest, and merges ranges that overlap or touch, so
    // [1,10], [5,8] and [11,20] become one range [1,20].
    explicit IdRanges(const std::vector<tiled::Tileset>& tilesets)
    {
        std::vector<std::pair<long long, long long>> all;
        for (const auto& t : tilesets)
            if (t.tileCount > 0)
                all.push_back({t.firstId, static_cast<long long>(t.firstId) + t.tileCount - 1});
        std::sort(all.begin(), all.end());
        for (const auto& range : all) {
            if (!ranges.empty() && range.first <= ranges.back().second + 1)
                ranges.back().second = std::max(ranges.back().second, range.second);
            else
                ranges.push_back(range);
        }
    }
    bool holds(std::uint32_t id) const
    {
        // upper_bound finds the first range starting after the id, so only the range before it can
        // hold the id. With [1,20] and [50,59], id 30 lands before [50,59] and fails against the
        // end of [1,20].
        const long long wanted = id;
        auto after = std::upper_bound(ranges.begin(), ranges.end(), wanted,
                                      [](long long value, const auto& range) { return value < range.first; });
        return after != ranges.begin() && wanted <= std::prev(after)->second;
    }
    // The tileset the game takes an id from: the first in map order that holds it.
    static const tiled::Tileset* owner(const std::vector<tiled::Tileset>& tilesets, std::uint32_t id)
    {
        // A linear scan, unlike holds, because merged ranges no longer say which tileset an id
        // came from. A tileset with no tiles never matches.
        for (const auto& t : tilesets)
            if (t.firstId <= static_cast<long long>(id) &&
                static_cast<long long>(id) <= static_cast<long long>(t.firstId) + t.tileCount - 1)
                return &t;
        return nullptr;
    }

private:
    std::vector<std::pair<long long, long long>> ranges;
};

// Counts over a sorted list of columns (a Fenwick tree): point updates with range sums, or range
// updates with point reads, each in logarithmic time.
class ColumnCounts {
public:
    // One extra slot, since the tree is indexed from 1.
    explicit ColumnCounts(std::size_t size) : tree(size + 1, 0) {}
    void add(std::size_t index, long long amount)
    {
        // i & (~i + 1) is the lowest set bit of i; adding it climbs to each node whose span covers
        // the index.
        for (std::size_t i = index + 1; i < tree.size(); i += i & (~i + 1))
            tree[i] += amount;
    }
    // Sum of the first `count` entries.
    long long prefix(std::size_t count) const
    {
        // prefix(0) is 0. For range updates, add(from, a) together with add(to, -a) makes prefix(k
        // + 1) the value at entry k.
        long long sum = 0;
        for (std::size_t i = count; i > 0; i -= i & (~i + 1))
            sum += tree[i];
        return sum;
    }

private:
    std::vector<long long> tree;
};

// The wall tiles of a map (tiles of layers with "LayerNr" 2) in row, column, layer order.
struct Wall {
    // Row and column of the cell count from 0; layer is the index into map.layers.
    long long row;
    long long column;
    std::size_t layer;
    bool operator<(const Wall& other) const
    {
        return std::tie(row, column, layer) < std::tie(other.row, other.column, other.layer);
    }
};

// The cells that hold walls, with the columns they use gathered for the sweeps.
struct WallGrid {
    // The size of the largest tile layer, in cells.
    long long columns = 0;
    // Rows and columns come from every tile layer, not just wall layers, and boundaries are
    // clipped to them.
    long long rows = 0;
    std::vector<Wall> walls;
    // Every column that holds a wall, once, in order: the sweeps count over these alone.
    std::vector<long long> wallColumns;

    // The place of `column` among the wall columns (of the first one after it, if it holds none).
    std::size_t columnIndex(long long column) const
    {
        // For example, with wall columns {2, 5, 9}, column 5 gives 1, column 6 gives 2, and column
        // 10 gives 3, one past the end.
        return static_cast<std::size_t>(std::lower_bound(wallColumns.begin(), wallColumns.end(), column) -
                                        wallColumns.begin());
    }
};

WallGrid findWalls(const tiled::TiledMap& map)
{
    WallGrid grid;
    for (std::size_t l = 0; l < map.layers.size(); ++l) {
        const tiled::Layer& layer = map.layers[l];
        // Tile layers with no width are skipped before they can size the grid.
        if (layer.type != "tilelayer" || layer.width <= 0)
            continue;
        grid.columns = std::max<long long>(grid.columns, layer.width);
        grid.rows = std::max<long long>(grid.rows, layer.height);
        const tiled::Property* layerNr = layer.properties.find("LayerNr");
        // Only a LayerNr of type Int equal to schema::wallLayer marks a wall layer.
        if (!layerNr || layerNr->type != PropertyType::Int || layerNr->intValue != schema::wallLayer)
            continue;
        const auto width = static_cast<std::size_t>(layer.width);
        // Cell i lies at row i / width and column i % width, so with width 4, cell 9 is row 2,
        // column 1. Only nonzero plain ids count as walls.
        for (std::size_t i = 0; i < layer.data.size(); ++i)
            if (tiled::plainId(layer.data[i]) != 0)
                grid.walls.push_back({static_cast<long long>(i / width), static_cast<long long>(i % width), l});
    }
    // Sorting puts copies of one cell from several wall layers side by side, which wallsInside
    // relies on to count that cell once.
    std::sort(grid.walls.begin(), grid.walls.end());
    for (const Wall& wall : grid.walls)
        grid.wallColumns.push_back(wall.column);
    std::sort(grid.wallColumns.begin(), grid.wallColumns.end());
    grid.wallColumns.erase(std::unique(grid.wallColumns.begin(), grid.wallColumns.end()), grid.wallColumns.end());
    return grid;
}

// The cells whose centre lies inside a boundary, clipped to the map's tile layers.
struct Area {
    // The bounds are inclusive. Clipping can leave the first after the last, which empty reports.
    long long firstColumn, lastColumn, firstRow, lastRow;
    bool empty() const { return firstColumn > lastColumn || firstRow > lastRow; }
    long long cells() const { return empty() ? 0 : (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1); }
};

std::vector<Area> boundaryAreas(const std::vector<const tiled::Object*>& boundaries, const WallGrid& grid, long long tw,
                                long long th)
{
    std::vector<Area> areas;
    for (const tiled::Object* b : boundaries) {
        // Centre (2c + 1) * tw / 2 inside [x, x + width): compare doubled, in whole numbers.
        const long long x = b->x;
        const long long y = b->y;
        // For example, with tw 32, x 40 and width 64, the first column is ceilDiv(48, 64) = 1 and
        // the last is ceilDiv(176, 64) - 1 = 2, so the cells centred at 48 and 80 fall inside [40,
        // 104). A map with no tile layers has 0 columns, so every area comes out empty.
        areas.push_back({std::max(0LL, ceilDiv(2 * x - tw, 2 * tw)),
                         std::min(grid.columns - 1, ceilDiv(2 * (x + b->width) - tw, 2 * tw) - 1),
                         std::max(0LL, ceilDiv(2 * y - th, 2 * th)),
                         std::min(grid.rows - 1, ceilDiv(2 * (y + b->height) - th, 2 * th) - 1)});
    }
    return areas;
}

// The walls inside each area, in one sweep down the rows: differences of the counts of walls up
// to a row, over the area's columns.
std::vector<long long> wallsInside(const WallGrid& grid, const std::vector<Area>& areas)
{
    struct Query {
        long long row;
        std::size_t area;
        int sign;
    };
    std::vector<Query> queries;
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (!areas[i].empty()) {
            // An area's count is the walls in rows up to lastRow minus those in rows up to
            // firstRow - 1. Empty areas get no queries and keep 0.
            queries.push_back({areas[i].lastRow, i, +1});
            queries.push_back({areas[i].firstRow - 1, i, -1});
        }
    // Only rows order the queries; walls are added up to each query's row before its columns are
    // summed.
    std::sort(queries.begin(), queries.end(), [](const Query& a, const Query& b) { return a.row < b.row; });
    const std::vector<Wall>& walls = grid.walls;
    std::vector<long long> inside(areas.size(), 0);
    ColumnCounts counted(grid.wallColumns.size());
    std::size_t next = 0;
    for (const Query& query : queries) {
        for (; next < walls.size() && walls[next].row <= query.row; ++next)
            if (next == 0 || walls[next].row != walls[next - 1].row || walls[next].column != walls[next - 1].column)
                counted.add(grid.columnIndex(walls[next].column), 1);
        const Area& area = areas[query.area];
        const std::size_t from = grid.columnIndex(area.firstColumn);
        const std::size_t to = grid.columnIndex(area.lastColumn + 1);
        // For example, an area over rows 2 to 4 gets +count(rows up to 4) and -count(rows up to
        // 1).
        inside[query.area] += query.sign * (counted.prefix(to) - counted.prefix(from));
    }
    return inside;
}

// The walls of one layer that no area covers: how many, and the first of them.
struct Uncovered {
    // The count is per layer; row and column are set at the first uncovered wall only.
    long long count = 0;
    long long row = 0;
    long long column = 0;
};

// Each wall against the areas open on its row, in one sweep down the rows: an area adds +1 over
// its span of columns on its first row and takes it off after its last.
std::vector<Uncovered> uncoveredWalls(const WallGrid& grid, const std::vector<Area>& areas, std::size_t layerCount)
{
    struct Edge {
        long long row;
        std::size_t from, to;
        int amount;
    };
    std::vector<Edge> edges;
    for (const Area& area : areas)
        if (!area.empty()) {
            const std::size_t from = grid.columnIndex(area.firstColumn);
            const std::size_t to = grid.columnIndex(area.lastColumn + 1);
            edges.push_back({area.firstRow, from, to, +1});
            // The -1 sits on the row after lastRow, so an area still covers its own last row.
            edges.push_back({area.lastRow + 1, from, to, -1});
        }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.row < b.row; });
    // The extra slot takes the end mark of an area that reaches past the last wall column, since
    // `to` can equal the number of wall columns.
    ColumnCounts open(grid.wallColumns.size() + 1);
    std::vector<Uncovered> uncovered(layerCount);
    std::size_t edge = 0;
    for (const Wall& wall : grid.walls) {
        // Edges on rows up to the wall's row are applied first; walls come in row order, so each
        // edge is applied once.
        for (; edge < edges.size() && edges[edge].row <= wall.row; ++edge) {
            open.add(edges[edge].from, edges[edge].amount);
            open.add(edges[edge].to, -edges[edge].amount);
        }
        // The prefix up to the wall's column is how many areas cover it, and any positive count
        // means covered.
        if (open.prefix(grid.columnIndex(wall.column) + 1) > 0)
            continue;
        // Copies of a cell on different wall layers are each tallied on their own layer. The first
        // one recorded is the first in row, then column order.
        Uncovered& tally = uncovered[wall.layer];
        if (tally.count++ == 0) {
            tally.row = wall.row;
            tally.column = wall.column;
        }
    }
    return uncovered;
}

} // namespace

// Keeps the map, its path and the texture root for the later checks; nothing is checked here.
MapChecker::MapChecker(const tiled::TiledMap& checkedMap, std::filesystem::path path, std::filesystem::path root)
    : map(checkedMap), mapPath(std::move(path)), textureRoot(std::move(root))
{
}

std::vector<std::string> MapChecker::run()
{
    // Every tally is cleared, so run can be called again.
    problems.clear();
    reportedOfKind.clear();
    kindsInOrder.clear();
    players = bosses = 0;
    boundaries.clear();
    heroes.clear();
    checkMap();
    checkTilesets();
    checkLayers();
    // Players and bosses were counted by checkLayers just above.
    if (players == 0)
        report("maps without a player", "map: no object with \"ObjectGroup\" \"Player\": the level needs one player");
    // A level won another way (its "LevelEnd") needs no boss; whether it can be won is that rule's.
    const std::string rule = map.properties.has("LevelEnd") ? map.properties.getString("LevelEnd") : "BossDefeated";
    // A map with no boss under the boss rule gets only the boss line. Otherwise a set "LevelEnd"
    // is handed to ruleProblem, whose text follows "the level ".
    if (bosses == 0 && rule == Campaign::bossDefeated)
        report("maps without a boss",
               "map: no object with \"ObjectGroup\" \"Boss\": the level cannot be won without a boss");
    else if (map.properties.has("LevelEnd"))
        if (const std::string unmet = ruleProblem(map, rule); !unmet.empty())
            report("levels that cannot end", "map: \"LevelEnd\": the level " + unmet);
    checkWallsAgainstBoundaries();
    checkHeroesOutsideBoundaries();
    // Kinds come in the order they were first reported. For example, 14 lines of one kind list 10
    // and add "... and 4 more ...".
    for (const auto& kind : kindsInOrder)
        if (reportedOfKind[kind] > linesPerKind)
            problems.push_back("... and " + std::to_string(reportedOfKind[kind] - linesPerKind) + " more " + kind +
                               " (the first " + std::to_string(linesPerKind) + " are listed)");
    return problems;
}

void MapChecker::report(const char* kind, const std::string& line)
{
    // The count keeps rising past the cap, so the summary can say how many were left out.
    const std::size_t seen = ++reportedOfKind[kind];
    if (seen == 1)
        kindsInOrder.push_back(kind);
    if (seen <= linesPerKind)
        problems.push_back(line);
}

std::string MapChecker::describe(const tiled::Object& object)
{
    std::ostringstream text;
    // For example: object 7 "door" at (32, 64).
    text << "object " << object.id << " " << quoted(object.name) << " at (" << object.x << ", " << object.y << ")";
    return text.str();
}

void MapChecker::checkMap()
{
    if (map.infinite)
        report("map faults",
               "map: infinite maps are not supported; expected a finite map (Map > Map Properties > Infinite off)");
    if (map.tileWidth <= 0 || map.tileHeight <= 0)
        report("map faults", "map: tile size must be positive, found " + std::to_string(map.tileWidth) + " x " +
                                 std::to_string(map.tileHeight));
}

void MapChecker::checkTilesets()
{
    const std::filesystem::path folder = mapPath.parent_path();
    std::set<std::string> names;
    // One flag per tileset, in map order; checkCells reads it.
    imageMissing.assign(map.tilesets.size(), false);
    for (std::size_t i = 0; i < map.tilesets.size(); ++i) {
        const tiled::Tileset& tileset = map.tilesets[i];
        // Names are compared exactly, so two unnamed tilesets collide too.
        if (!names.insert(tileset.name).second)
            report("tilesets named like an earlier one",
                   "tileset " + quoted(tileset.name) + ": name used twice; tileset names must be distinct");
        // The reader gives the image's path from the map's folder, with '/' separators.
        if (tileset.image.empty() || !isRegularFile(mapTilesetFile(tileset.image, folder, textureRoot))) {
            // An empty path counts as missing. A found image is instead checked to lie within the
            // allowed folders.
            imageMissing[i] = true;
            report("tilesets whose image is missing",
                   "tileset " + quoted(tileset.name) + ": image " + quoted(tileset.image) + " not found (looked for " +
                       placesText(mapTilesetPlaces(tileset.image, folder, textureRoot)) + ")");
        } else {
            checkWithinFolders("tileset " + quoted(tileset.name) + ": image " + quoted(tileset.image),
                               mapTilesetFile(tileset.image, folder, textureRoot));
        }
        // Compared only when both widths are known and positive.
        if (tileset.imageWidth > 0 && map.tileWidth > 0 && tileset.imageWidth < map.tileWidth)
            report("tilesets narrower than a tile",
                   "tileset " + quoted(tileset.name) + ": image is " + std::to_string(tileset.imageWidth) +
                       " px wide, narrower than one tile (" + std::to_string(map.tileWidth) + " px)");
    }
    // Lines the reader left on the map are passed on under their own kinds.
    for (const auto& warning : map.warnings)
        report("overlapping tilesets", warning);
    for (const auto& left : map.undrawn)
        report("features the game does not draw", left);
}

void MapChecker::checkLayers()
{
    for (const auto& layer : map.layers) {
        const std::string where = "layer " + quoted(tiled::layerPath(layer));
        const tiled::Property* layerNr = layer.properties.find("LayerNr");
        // A mistyped LayerNr is reported under the same kind as a missing one.
        if (!layerNr)
            report("layers without \"LayerNr\"", where + ": property \"LayerNr\" missing; expected int");
        else if (layerNr->type != PropertyType::Int)
            report("layers without \"LayerNr\"", where + ": property \"LayerNr\": expected int, found " +
                                                     tiled::typeName(layerNr->type) + " (reads as 0)");
        else if (layerNr->intValue == schema::gridLayer && layer.type != "tilelayer")
            report("layers numbered like the ground",
                   where + ": " + quoted(layer.type) +
                       " layer with \"LayerNr\" 0: it is drawn with the ground but "
                       "does not size the enemies' grid, only a tile layer with 0 does");
        // Cells and objects are checked whatever LayerNr holds.
        checkCells(layer, where);
        for (const auto& object : layer.objects)
            checkObject(object, layer);
    }
}

// One line per layer and kind of fault, with the count and the first cell in reading order.
void MapChecker::checkCells(const tiled::Layer& layer, const std::string& where)
{
    // Object layers and layers without a width have no cells to check.
    if (layer.data.empty() || layer.width <= 0)
        return;
    const IdRanges ranges(map.tilesets);
    // When every image is present, the per-id owner scan is skipped.
    const bool anyImageMissing = std::find(imageMissing.begin(), imageMissing.end(), true) != imageMissing.end();
    struct Tally {
        long long count = 0;
        std::size_t first = 0;
        std::uint32_t firstId = 0;
        void add(std::size_t index, std::uint32_t id)
        {
            // Only the first tile of each tally is kept, with its index and id.
            if (count++ == 0) {
                first = index;
                firstId = id;
            }
        }
    };
    Tally unknown;
    // std::map orders pointers into map.tilesets by their place in that vector, so the lines come
    // in tileset order.
    std::map<const tiled::Tileset*, Tally> withoutImage;
    for (std::size_t i = 0; i < layer.data.size(); ++i) {
        const std::uint32_t id = tiled::plainId(layer.data[i]);
        if (id == 0)
            continue;
        // Ids in no tileset are counted once and are not also looked up for images.
        if (!ranges.holds(id)) {
            unknown.add(i, id);
            continue;
        }
        const tiled::Tileset* tileset = anyImageMissing ? IdRanges::owner(map.tilesets, id) : nullptr;
        if (tileset && imageMissing[static_cast<std::size_t>(tileset - map.tilesets.data())])
            withoutImage[tileset].add(i, id);
    }
    const auto width = static_cast<std::size_t>(layer.width);
    // For example, with width 10, a first index of 23 gives cell (3, 2).
    auto at = [&](const Tally& t) {
        return cell(static_cast<long long>(t.first % width), static_cast<long long>(t.first / width));
    };
    // One unknown tile gets its id and cell; several get a count and the first one.
    if (unknown.count == 1)
        report("layers with tiles in no tileset",
               where + ": tile id " + std::to_string(unknown.firstId) + " at " + at(unknown) + " is in no tileset");
    else if (unknown.count > 1)
        report("layers with tiles in no tileset", where + ": " + std::to_string(unknown.count) +
                                                      " tiles are in no tileset, the first (id " +
                                                      std::to_string(unknown.firstId) + ") at " + at(unknown));
    for (const auto& [tileset, tally] : withoutImage)
        report("layers with tiles whose picture is missing",
               where + ": " + std::to_string(tally.count) + (tally.count == 1 ? " tile comes" : " tiles come") +
                   " from tileset " + quoted(tileset->name) + ", whose image is missing; the first at " + at(tally));
}

void MapChecker::checkObject(const tiled::Object& object, const tiled::Layer& layer)
{
    // An object of no known kind is reported by kindOf and skipped by every later check.
    const schema::ObjectKind* kind = kindOf(object, layer);
    if (!kind)
        return;
    // Every object of a known kind is tallied, whatever its other checks find.
    tally(object, *kind);
    checkProperties(object, *kind);
    if (!kind->textureProperty.empty())
        checkTexture(object, kind->textureProperty);
    checkAnimationTable(object, *kind);
    checkIds(object, kind->name);
    for (const auto& line : valueProblems(object, kind->name))
        report("values no level can play", line);
}

std::vector<std::string> MapChecker::valueProblems(const tiled::Object& object, const std::string& group)
{
    struct Floor {
        const char* group;
        const char* property;
        int least;
        const char* why;
    };
    // For example, a Player with "Health" 0 gives a line ending "expected at least 1: a hero
    // without health has lost before the level starts".
    static const Floor floors[] = {
        {"Player", "Health", 1, "a hero without health has lost before the level starts"},
        {"Player", "Damage", 1, "the sword would never hurt the boss"},
        {"Player", "AttackRange", 1, "the sword would never reach the boss"},
        {"Player", "AnimationSpeed", 1, "the hero's animations, the death too, would never move on"},
        {"Boss", "Health", 1, "a boss without health can never be beaten"},
        {"Spawner", "Health", 1, "its skeletons would be dead before they enter"},
        {"Spawner", "AnimationSpeed", 1, "the skeletons' animations, their deaths too, would never move on"},
    };
    std::vector<std::string> lines;
    for (const Floor& floor : floors) {
        const tiled::Property* value = object.properties.find(floor.property);
        // A missing or mistyped value is told as such.
        if (group != floor.group || !value || value->type != PropertyType::Int || value->intValue >= floor.least)
            continue;
        lines.push_back(describe(object) + " (" + group + "): property " + quoted(floor.property) + " is " +
                        std::to_string(value->intValue) + ", expected at least " + std::to_string(floor.least) + ": " +
                        floor.why);
    }
    return lines;
}

// Goes by the "ObjectGroup" strings directly, without the kind table, and collects heroes and
// "Boundary" objects from every layer. Nothing passes through report, so there is no cap.
std::vector<std::string> MapChecker::unplayable(const tiled::TiledMap& map)
{
    std::vector<std::string> lines;
    std::vector<const tiled::Object*> heroes;
    std::vector<const tiled::Object*> walls;
    for (const auto& layer : map.layers)
        for (const auto& object : layer.objects) {
            const tiled::Property* group = object.properties.find("ObjectGroup");
            // Objects without a string group are passed over silently here.
            if (!group || group->type != PropertyType::String)
                continue;
            for (auto& line : valueProblems(object, group->stringValue))
                lines.push_back(std::move(line));
            if (group->stringValue == "Player")
                heroes.push_back(&object);
            else if (group->stringValue == "Boundary")
                walls.push_back(&object);
        }
    for (auto& line : heroesInsideWalls(heroes, walls))
        lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> MapChecker::heroesInsideWalls(const std::vector<const tiled::Object*>& heroes,
                                                       const std::vector<const tiled::Object*>& walls)
{
    std::vector<std::string> lines;
    for (const tiled::Object* hero : heroes)
        for (const tiled::Object* wall : walls) {
            // Rectangles are half-open, so a hero at x 0 of width 32 does not overlap a wall at x
            // 32. Sums are taken in long long so large coordinates cannot overflow. Every
            // overlapping pair gives its own line.
            const bool overlap = hero->x < static_cast<long long>(wall->x) + wall->width &&
                                 wall->x < static_cast<long long>(hero->x) + hero->width &&
                                 hero->y < static_cast<long long>(wall->y) + wall->height &&
                                 wall->y < static_cast<long long>(hero->y) + hero->height;
            if (overlap)
                lines.push_back(describe(*hero) + " (Player): starts inside boundary " + quoted(wall->name) +
                                " (object " + std::to_string(wall->id) +
                                "): the hero is held where it stands and can never move");
        }
    return lines;
}

void MapChecker::checkHeroesOutsideBoundaries()
{
    // Uses the heroes and boundaries that tally collected, so it must run after checkLayers.
    for (const auto& line : heroesInsideWalls(heroes, boundaries))
        report("heroes that start inside a wall", line);
}

const schema::ObjectKind* MapChecker::kindOf(const tiled::Object& object, const tiled::Layer& layer)
{
    // A missing or non-string group is reported and the object is skipped.
    const tiled::Property* groupProperty = object.properties.find("ObjectGroup");
    if (!groupProperty) {
        report("objects without \"ObjectGroup\"", describe(object) + " in layer " + quoted(tiled::layerPath(layer)) +
                                                      ": property \"ObjectGroup\" missing; expected string " +
                                                      placedKindNames());
        return nullptr;
    }
    if (groupProperty->type != PropertyType::String) {
        report("objects without \"ObjectGroup\"", describe(object) +
                                                      ": property \"ObjectGroup\": expected string, found " +
                                                      tiled::typeName(groupProperty->type));
        return nullptr;
    }
    const std::string& group = groupProperty->stringValue;
    const std::vector<const schema::ObjectKind*> placed = schema::placedKinds();
    // An exact match wins. Failing that, a match ignoring case and blanks is suggested, e.g.
    // "Boss" for "boss "; the object is skipped either way.
    for (const schema::ObjectKind* kind : placed)
        if (group == kind->name)
            return kind;
    auto near = std::find_if(placed.begin(), placed.end(), [&](const schema::ObjectKind* kind) {
        return normalised(group) == normalised(kind->name);
    });
    if (near != placed.end())
        report("objects of an unknown \"ObjectGroup\"", describe(object) + ": \"ObjectGroup\" is " + quoted(group) +
                                                            ", expected exactly " + quoted((*near)->name) +
                                                            " (letter case and blanks count); the object is skipped");
    else
        report("objects of an unknown \"ObjectGroup\"", describe(object) + ": unknown \"ObjectGroup\" " +
                                                            quoted(group) + "; expected " + placedKindNames() +
                                                            "; the object is skipped");
    return nullptr;
}

void MapChecker::tally(const tiled::Object& object, const schema::ObjectKind& kind)
{
    // Pointers into the map are kept for the later checks, so the map must outlive this checker's
    // use of them.
    const std::string& group = kind.name;
    if (group == "Player") {
        ++players;
        heroes.push_back(&object);
    } else if (group == "Boss")
        ++bosses;
    else if (group == "Boundary")
        boundaries.push_back(&object);
}

// Only some characters have frames the game knows how to play.
void MapChecker::checkAnimationTable(const tiled::Object& object, const schema::ObjectKind& kind)
{
    const auto& p = object.properties;
    // PlayerNr is made into a name by digitName and compared with the one animated player. The
    // message shows the part of that name after the kind's name.
    if (kind.name == "Player" && digitName("Player", p.getInt("PlayerNr")) != kind.animatedName)
        report("characters without an animation table",
               describe(object) + ": property \"PlayerNr\": expected " + kind.animatedName.substr(kind.name.size()) +
                   " (the only player with an animation table), found " + std::to_string(p.getInt("PlayerNr")));
    else if (kind.name == "Spawner" && p.has("EnemyName")) {
        // A Spawner is checked only when it names an enemy. The wording depends on whether one or
        // several enemy kinds have frames.
        std::vector<std::string> animated;
        for (const auto* enemy : schema::enemyKinds())
            if (!enemy->frames.empty())
                animated.push_back(enemy->name);
        if (std::find(animated.begin(), animated.end(), p.getString("EnemyName")) == animated.end())
            report("characters without an animation table",
                   describe(object) + ": property \"EnemyName\": expected " +
                       (animated.size() == 1 ? alternatives(animated, "or") + " (the only enemy kind"
                                             : "one of " + alternatives(animated, "or") + " (the enemy kinds") +
                       " with an animation table), found " + quoted(p.getString("EnemyName")));
    } else if (kind.name == "Boss" && p.has("BossName") && p.getString("BossName") != kind.animatedName)
        report("characters without an animation table",
               describe(object) + ": property \"BossName\": expected " + quoted(kind.animatedName) +
                   " (the only boss with an animation table), found " + quoted(p.getString("BossName")));
}

void MapChecker::checkProperties(const tiled::Object& object, const schema::ObjectKind& kind)
{
    const std::string& group = kind.name;
    for (const auto& listed : kind.properties) {
        // The builders do without an optional property; a gamepad's is asked for on every map,
        // since the device is chosen after the map is made.
        if (listed.need == schema::Need::Optional)
            continue;
        // Missing and mistyped properties are told apart. The message names the value the game
        // reads instead: "" for strings, false for bools and 0 otherwise.
        const tiled::Property& want = listed.property;
        const tiled::Property* found = object.properties.find(want.name);
        if (!found) {
            report("missing properties", describe(object) + " (" + group + "): property " + quoted(want.name) +
                                             " missing; expected " + tiled::typeName(want.type));
        } else if (found->type != want.type) {
            report("properties of the wrong type", describe(object) + " (" + group + "): property " +
                                                       quoted(want.name) + ": expected " + tiled::typeName(want.type) +
                                                       ", found " + tiled::typeName(found->type) +
                                                       " (the game reads it as " +
                                                       (want.type == PropertyType::String ? "\"\""
                                                        : want.type == PropertyType::Bool ? "false"
                                                                                          : "0") +
                                                       ")");
        }
    }
}

void MapChecker::checkIds(const tiled::Object& object, const std::string& group)
{
    const auto& p = object.properties;
    // The ids the builders will form from this object, and which kind marks each may carry.
    std::vector<std::pair<std::string, std::string>> ids; // (id, the one mark it must carry or "")
    if (group == "Player")
        ids.push_back({digitName("Player", p.getInt("PlayerNr")), "Player"});
    else if (group == "Boundary")
        ids.push_back({"Boundary" + p.getString("Name"), ""});
    else if (group == "Spawner") {
        ids.push_back({"Spawner" + p.getString("SpawnerNr"), ""});
        const std::string enemyNr = p.getString("EnemyNr");
        // A kind the game knows marks its own enemies; any other is built as a skeleton would be.
        const schema::ObjectKind* enemy = schema::find(p.getString("EnemyName"));
        // A name the game does not know falls back to enemyMark, so its ids must carry "Skeleton".
        const std::string mark = enemy && enemy->enemy ? enemy->name : enemyMark;
        // For example, EnemyName "Skeleton" with EnemyNr "3" forms "Skeleton3" and "Skeleton33".
        ids.push_back({p.getString("EnemyName") + enemyNr, mark});
        ids.push_back({p.getString("EnemyName") + enemyNr + enemyNr, mark});
    } else if (group == "Boss")
        ids.push_back({digitName(p.getString("BossName"), p.getInt("BossNr")), "Boss"});

    for (const auto& [id, own] : ids) {
        // An id lacking its own mark is reported; Boundary and Spawner ids have no mark they must
        // carry.
        if (!own.empty() && !contains(id, own.c_str()))
            report("ids that mark the wrong kind",
                   describe(object) + " (" + group + "): id " + quoted(id) + " must contain " + quoted(own));
        // Any other kind's mark is reported, one line per mark. A Boundary named "Boss door" forms
        // "BoundaryBoss door", which carries "Boss".
        for (const char* mark : kindMarks)
            if (own != mark && contains(id, mark))
                report("ids that mark the wrong kind", describe(object) + " (" + group + "): id " + quoted(id) +
                                                           " contains " + quoted(mark) +
                                                           ", which would make the game treat it as a " + mark);
    }
}

void MapChecker::checkTexture(const tiled::Object& object, const std::string& property)
{
    const std::string value = object.properties.getString(property);
    if (value.empty())
        return; // reported as missing or mistyped already
    const std::filesystem::path folder = mapPath.parent_path();
    // Resolved from the map's folder and the texture root. When that is not a regular file,
    // mapTexturePlaces lists where it was looked for.
    const std::filesystem::path file = mapTextureFile(value, folder, textureRoot);
    if (isRegularFile(file)) {
        checkWithinFolders(describe(object) + ": property " + quoted(property) + ": texture " + quoted(value), file);
        return;
    }
    report("missing textures", describe(object) + ": property " + quoted(property) + ": texture " + quoted(value) +
                                   " not found (looked for " +
                                   placesText(mapTexturePlaces(value, folder, textureRoot)) + ")");
}

// A map that reaches out of its own folder and the game's (an absolute name, or "../../etc/passwd")
// is a map that reads the player's files when it is shared.
void MapChecker::checkWithinFolders(const std::string& what, const std::filesystem::path& file)
{
    // A map path with no folder part means the current folder.
    const std::filesystem::path folder = mapPath.parent_path().empty() ? "." : mapPath.parent_path();
    // Lying within either the map's folder or the texture root is enough.
    if (liesWithin(file, folder) || liesWithin(file, textureRoot.empty() ? "." : textureRoot))
        return;
    report("files outside the map's folder and the data folder",
           what + ": read from " + quoted(file.lexically_normal().string()) +
               ", outside the map's folder and the game's data folder; keep the files a map uses beside it");
}

// Walls (tiles of layers with "LayerNr" 2) against "Boundary" rectangles, in time proportional to
// the number of walls and boundaries: two sweeps down the rows over the columns that hold walls.
void MapChecker::checkWallsAgainstBoundaries()
{
    // Tile sizes divide in boundaryAreas, so nothing is checked unless both are positive.
    if (map.tileWidth <= 0 || map.tileHeight <= 0)
        return;
    const WallGrid grid = findWalls(map);
    const std::vector<Area> areas = boundaryAreas(boundaries, grid, map.tileWidth, map.tileHeight);

    const std::vector<long long> inside = wallsInside(grid, areas);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Cells minus walled cells: a 3 by 2 area over 4 walled cells leaves 2 cells of floor.
        const long long emptyCells = areas[i].cells() - inside[i];
        if (emptyCells > 0)
            report("boundaries over floor", describe(*boundaries[i]) + " (Boundary): covers " +
                                                std::to_string(emptyCells) +
                                                " cell(s) with no wall tile; expected a boundary only over walls "
                                                "(layer with \"LayerNr\" 2)");
    }

    // There is one tally per layer, indexed like map.layers, so non-wall layers stay at 0 and give
    // no line.
    const std::vector<Uncovered> uncovered = uncoveredWalls(grid, areas, map.layers.size());
    for (std::size_t l = 0; l < uncovered.size(); ++l) {
        const Uncovered& tally = uncovered[l];
        const std::string where = "layer " + quoted(tiled::layerPath(map.layers[l])) + ": ";
        // One wall gets its cell; several get a count and the first, in row then column order.
        if (tally.count == 1)
            report("layers with walls no boundary covers",
                   where + "wall tile at " + cell(tally.column, tally.row) +
                       " has no boundary over it: the player would walk through it");
        else if (tally.count > 1)
            report("layers with walls no boundary covers",
                   where + std::to_string(tally.count) + " wall tiles have no boundary over them, the first at " +
                       cell(tally.column, tally.row) + ": the player would walk through them");
    }
}
