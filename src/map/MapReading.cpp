/*
 * Carries out the steps and checks that the JSON and XML map readers share while reading one map.
 * Each step spends from the budgets held in a Load, and once a budget is passed it throws a
 * MapFailure through fail with a message naming the limit and the place. Files the map names,
 * tilesets and templates, are read through readNamedFile, which counts their bytes against the
 * same load. Each is then handed to the reader for whichever format its text turns out to be.
 * Objects take each field from their own value, else their template's, and finishMap runs last,
 * after every layer is read, to warn, check spawners against the grid and mark the map OK.
 */
#include "map/MapReading.hpp"

#include "map/MapLimits.hpp"

#include <algorithm>
#include <cfloat>
#include <sstream>

namespace tiled::reading {

// Declared [[noreturn]], so callers such as the switch in readNamedFile need no break or return
// after it.
void fail(ParseStatus status, const std::string& message) { throw MapFailure{status, message}; }

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string withForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string normalPath(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }

// Whole mebibytes, rounded down by the shift: maxFileBytes, 71,451,648 bytes, shows as 68 MiB,
// which is why tooLargeFile also gives the exact byte count.
std::string inMebibytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

std::string tooLargeFile(const std::string& what)
{
    return what + " is larger than " + inMebibytes(limits::maxFileBytes) + " (" + std::to_string(limits::maxFileBytes) +
           " bytes), the limit for one file";
}

std::string lineAndColumn(const std::string& text, std::size_t offset)
{
    long long line = 1;
    long long column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

float toFloat(double value)
{
    // Clamps before narrowing, so a double beyond float's range, such as 1e300, becomes FLT_MAX
    // rather than infinity.
    return static_cast<float>(std::clamp(value, static_cast<double>(-FLT_MAX), static_cast<double>(FLT_MAX)));
}

PropertyType propertyTypeFromName(const std::string& name)
{
    static const std::pair<const char*, PropertyType> names[] = {
        {"string", PropertyType::String}, {"int", PropertyType::Int},     {"float", PropertyType::Float},
        {"bool", PropertyType::Bool},     {"color", PropertyType::Color}, {"file", PropertyType::File},
        {"object", PropertyType::Object}, {"class", PropertyType::Class},
    };
    for (const auto& entry : names)
        if (name == entry.first)
            return entry.second;
    // An unknown type name is read as a String rather than refused.
    return PropertyType::String;
}

bool isXmlText(const std::string& text)
{
    // The UTF-8 byte order mark is skipped only at the very start; on a text shorter than three
    // bytes the comparison simply fails.
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    // An empty or all-blank text is not XML, so its caller hands it to the JSON reader.
    return at < text.size() && text[at] == '<';
}

void spendBytes(Load& load, std::size_t bytes, const std::string& what)
{
    // The total runs across every file of the load, so each file can pass maxFileBytes on its own
    // while all of them together still fail at maxLoadBytes (about 100 MiB): a 68 MiB map and a 40
    // MiB tileset pass one by one but not together. The bytes are added before the check, so the
    // file that crosses the line is the one named.
    load.bytes += bytes;
    if (load.bytes > limits::maxLoadBytes)
        fail(ParseStatus::OverLimit, what + ": the map and the files it names hold more than " +
                                         inMebibytes(limits::maxLoadBytes) + " together, the limit for one map");
}

void spendProperties(Load& load, std::size_t count, const std::string& where)
{
    // Added before the check, so the property that passes maxProperties is the one whose place is
    // named.
    load.properties += count;
    if (load.properties > limits::maxProperties)
        failOverPropertyLimit(where);
}

void failOverPropertyLimit(const std::string& where)
{
    fail(ParseStatus::OverLimit, where + ": the map holds more than " + std::to_string(limits::maxProperties) +
                                     " custom properties, the limit for one map");
}

void spendParseBytes(Load& load, long long bytes, const std::string& what, const char* values)
{
    // An empty `what` becomes "the map: "; any other is put in front as given, so it carries its
    // own separator.
    load.parseBytes += bytes;
    if (load.parseBytes > limits::maxParseBytes)
        fail(ParseStatus::OverLimit,
             (what.empty() ? std::string("the map: ") : what) + "the map and its files hold too many " + values +
                 ": reading them would take more than " + inMebibytes(static_cast<std::size_t>(limits::maxParseBytes)) +
                 ", the limit for one map");
}

std::string readNamedFile(Load& load, const std::string& relative, const std::string& what)
{
    std::string text;
    // The path is taken from the map's folder, not the working directory, and the source is given
    // maxFileBytes to report TooLarge against.
    switch (load.files.read(load.mapFolder / relative, limits::maxFileBytes, text)) {
    case FileRead::NotFound:
        fail(ParseStatus::FileNotFound, what + " not found");
    case FileRead::TooLarge:
        fail(ParseStatus::OverLimit, tooLargeFile(what));
    case FileRead::OK:
        break;
    }
    // Only text that was actually read is spent against the load's total.
    spendBytes(load, text.size(), what);
    return text;
}

void countLayer(Load& load, const std::string& where)
{
    // Incremented before comparing, so the 1001st layer is the one refused.
    if (++load.layers > limits::maxLayers)
        fail(ParseStatus::OverLimit,
             where + ": the map has more than " + std::to_string(limits::maxLayers) + " layers, the limit for one map");
}

void checkGroupDepth(int depth, const std::string& where)
{
    // A depth of exactly 32 passes; 33 fails.
    if (depth > limits::maxGroupDepth)
        fail(ParseStatus::OverLimit, where + ": group layers nest more than " + std::to_string(limits::maxGroupDepth) +
                                         " deep, the limit for one map");
}

void spendCells(Load& load, int width, int height, const std::string& where)
{
    // The product is formed in long long so two large ints cannot overflow it, and the check
    // subtracts what is spent from the limit rather than adding, so the comparison cannot overflow
    // either. With 3,000,000 cells spent, 1,194,304 remain and a 1100 x 1100 layer (1,210,000
    // cells) fails.
    const long long cells = static_cast<long long>(width) * height;
    if (cells > limits::maxTotalCells - load.cells)
        fail(ParseStatus::OverLimit, where + ": " + std::to_string(width) + " x " + std::to_string(height) +
                                         " tiles are too many; the tile layers of a map may hold " +
                                         std::to_string(limits::maxTotalCells) + " cells together (1024 x 1024)");
    load.cells += cells;
}

void spendObjects(Load& load, std::size_t count, const std::string& where)
{
    // The subtraction cannot wrap: load.objects grows only after this check passes, so it never
    // exceeds maxObjects.
    if (count > limits::maxObjects - load.objects)
        fail(ParseStatus::OverLimit, where + ": the map has more than " + std::to_string(limits::maxObjects) +
                                         " objects, the limit for one map");
    load.objects += count;
}

void countCharacter(Load& load, const Object& object, const std::string& where)
{
    struct Limit {
        const char* group;
        std::size_t most;
        const char* plural;
    };
    static const Limit limitsByGroup[] = {{"Player", limits::maxPlayers, "players"},
                                          {"Boss", limits::maxBosses, "bosses"},
                                          {"Spawner", limits::maxSpawners, "spawners"}};
    // Only a String "ObjectGroup" counts; an object with none, another type or another value
    // spends nothing here.
    const Property* group = object.properties.find("ObjectGroup");
    if (!group || group->type != PropertyType::String)
        return;
    // The && increments only the matching group, and counts are kept per group name in the load
    // across all object layers, so players, bosses and spawners are bounded separately: the ninth
    // "Player" object fails, since maxPlayers is 8.
    for (const Limit& limit : limitsByGroup)
        if (group->stringValue == limit.group && ++load.characters[limit.group] > limit.most)
            fail(ParseStatus::OverLimit, where + ": the map has more than " + std::to_string(limit.most) + " " +
                                             limit.plural + ", the limit for one map");
}

void refuseInfinite()
{
    fail(ParseStatus::Unsupported, "infinite maps are not supported; untick \"Infinite\" in the map properties");
}

void checkOrientation(const std::string& orientation)
{
    if (orientation.empty() || orientation == "orthogonal")
        return;
    fail(ParseStatus::Unsupported, "map: orientation " + inQuotes(orientation) +
                                       " is not supported; the game draws orthogonal maps only (pick Orientation "
                                       "\"Orthogonal\" in the map properties)");
}

void refuseImageCollection(const std::string& where, const std::string& name)
{
    fail(ParseStatus::Unsupported,
         where + " " + inQuotes(name) +
             " is a collection of images (a picture per tile), which the game does not draw; it cuts every tile "
             "from one tileset image (make the tileset \"Based on Tileset Image\")");
}

void checkTileSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        fail(ParseStatus::InvalidValue,
             "map: the tile size " + std::to_string(width) + " x " + std::to_string(height) + " is not positive");
}

namespace {

// Default stream formatting, six significant digits, so 0.5 prints as 0.5 and 1.0 as 1.
std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

// Notes only and never fails; finishMap moves the collected notes into the map.
void noteUndrawn(Load& load, const std::string& layerWhere, const std::string& type, const LayerLooks& looks)
{
    if (type == "imagelayer")
        load.undrawn.push_back(layerWhere +
                               " is an image layer, which the game does not draw (lay the picture out as tiles)");
    // Each feature adds its own note, so one layer can add up to three; the exact comparison notes
    // even a factor of 1.0001.
    if (looks.parallaxX != 1.0 || looks.parallaxY != 1.0)
        load.undrawn.push_back(layerWhere + ": parallax factor " + number(looks.parallaxX) + " x " +
                               number(looks.parallaxY) +
                               " is not drawn; the game moves every layer with the camera (set it to 1 x 1)");
    if (!looks.tint.empty())
        load.undrawn.push_back(layerWhere + ": tint colour " + looks.tint +
                               " is not drawn; the game draws tiles in their own colours (clear the Tint Color)");
}

const TemplateObject& loadTemplate(Load& load, const std::string& file, const std::string& objectWhere)
{
    // The key is the lexically normalized path with '/' separators, so "a/../t.tx" and "t.tx"
    // share one entry and the file is read once however many objects name it.
    const std::string key = normalPath(file);
    if (auto found = load.templates.find(key); found != load.templates.end())
        return found->second;
    const std::string what = objectWhere + ": template " + inQuotes(file);
    // Checked only for a file not yet loaded, so repeats never count: 256 distinct files pass and
    // the 257th fails.
    if (load.templates.size() >= limits::maxTemplates)
        fail(ParseStatus::OverLimit, what + ": the map uses more than " + std::to_string(limits::maxTemplates) +
                                         " template files, the limit for one map");
    const std::string text = readNamedFile(load, key, what);
    TemplateObject loaded =
        isXmlText(text) ? readXmlTemplate(text, what, key, load) : readJsonTemplate(text, what, key, load);
    // std::map keeps references to its elements valid across later insertions, so the returned
    // reference stays usable while further templates load.
    return load.templates.emplace(key, std::move(loaded)).first->second;
}

void readTilesetFile(Load& load, const std::string& source, Tileset& tileset)
{
    const std::filesystem::path sourcePath(source);
    // The normalized path is recorded for gidInMap, which finds a template's tileset by matching
    // these entries and takes the tileset at the same index in load.tilesets, so entries must be
    // pushed in the map's tileset order.
    load.tilesetFiles.push_back(normalPath(sourcePath));
    tileset.source = sourcePath.lexically_normal().generic_string();
    const std::string what = "tileset file " + inQuotes(source);
    const std::string text = readNamedFile(load, source, what);
    if (isXmlText(text))
        readXmlTileset(text, what, source, load, tileset);
    else
        readJsonTileset(text, what, source, load, tileset);
}

namespace {

// Renumbers a template's tile id into the map's numbering: the tile's offset in the template's
// tileset is added to that tileset's firstId in the map, and the flip flags are kept. Template
// first id 1, gid 5 and map first id 101 give local 4 and mapped 105. Needs load.tilesets set and
// tilesetFiles in step with it.
std::uint32_t gidInMap(const Load& load, const TemplateObject& file, std::uint32_t gid, const std::string& what)
{
    if (file.tilesetFile.empty())
        fail(ParseStatus::MissingField, what + ": a tile object template needs its \"tileset\"");
    // std::find takes the first match, so when two map tilesets come from the same file the
    // earlier one is used.
    const auto found = std::find(load.tilesetFiles.begin(), load.tilesetFiles.end(), file.tilesetFile);
    if (found == load.tilesetFiles.end())
        fail(ParseStatus::InvalidValue,
             what + ": its tileset " + inQuotes(file.tilesetFile) + " is not one of the map's tilesets");
    const Tileset& tileset = (*load.tilesets)[static_cast<std::size_t>(found - load.tilesetFiles.begin())];
    const long long local = static_cast<long long>(plainId(gid)) - file.tilesetFirstId;
    const long long mapped = tileset.firstId + local;
    if (local < 0 || mapped > static_cast<long long>(~flagMask))
        fail(ParseStatus::InvalidValue, what + ": tile id " + std::to_string(plainId(gid)) + " is outside its tileset");
    return (gid & flagMask) | static_cast<std::uint32_t>(mapped);
}

// Template properties keep their order; an own property of the same name replaces the template's
// in place and a new one is appended. Template [hp=3, speed=1] with own [speed=2, loot=x] gives
// [hp=3, speed=2, loot=x].
TiledProperties mergedProperties(TiledProperties base, TiledProperties own)
{
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < base.list.size(); ++i)
        index.emplace(base.list[i].name, i);
    for (auto& property : own.list) {
        const auto found = index.find(property.name);
        if (found != index.end()) {
            base.list[found->second] = std::move(property);
        } else {
            index.emplace(property.name, base.list.size());
            base.list.push_back(std::move(property));
        }
    }
    return base;
}

// The object's own value, else (only when it has a template) the template's, else the default.
template <typename T>
T either(const std::optional<T>& own, const TemplateObject* file, std::optional<T> ObjectFields::*field, T otherwise)
{
    // `field` picks the same member from the template's fields, so one function serves every
    // optional field.
    if (own)
        return *own;
    if (file && (file->fields.*field))
        return *(file->fields.*field);
    return otherwise;
}

} // namespace

void takeFields(Load& load, ObjectFields own, const TemplateObject* file, Object& object,
                const std::string& templateWhere)
{
    object.name = either(own.name, file, &ObjectFields::name, std::string());
    object.type = either(own.type, file, &ObjectFields::type, std::string());
    // With no type from the object or its template, the class name is used instead, again the
    // object's own before the template's.
    if (object.type.empty())
        object.type = either(own.className, file, &ObjectFields::className, std::string());
    object.width = either(own.width, file, &ObjectFields::width, 0);
    object.height = either(own.height, file, &ObjectFields::height, 0);
    // Only a template's gid is renumbered; an object's own gid is taken as written. A template gid
    // of 0 means no tile and stays 0 without needing a tileset.
    if (!own.gid && file) {
        const std::uint32_t gid = file->fields.gid.value_or(0);
        object.gid = gid == 0 ? 0 : gidInMap(load, *file, gid, templateWhere);
    } else {
        object.gid = own.gid.value_or(0);
    }
    // `own` is taken by value, so its properties can be moved out.
    object.properties =
        file ? mergedProperties(file->fields.properties, std::move(own.properties)) : std::move(own.properties);
}

namespace {

// Tiled hands out first ids that never overlap; a hand-edited file can, and then the game takes
// each id from the first tileset in map order that holds it.
void warnAboutOverlappingTilesets(TiledMap& map)
{
    // In long long so firstId plus tileCount cannot overflow; a tileset of zero tiles ends below
    // its first id and overlaps nothing.
    auto lastId = [](const Tileset& t) { return static_cast<long long>(t.firstId) + t.tileCount - 1; };
    // Each later tileset is compared with every earlier one, and the break reports only its first
    // overlap. Tilesets at 1 with 100 tiles (1 to 100) and at 51 with 100 (51 to 150) give from
    // 51, to 100, and one warning.
    for (std::size_t later = 1; later < map.tilesets.size(); ++later) {
        const Tileset& b = map.tilesets[later];
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const Tileset& a = map.tilesets[earlier];
            const long long from = std::max<long long>(a.firstId, b.firstId);
            const long long to = std::min(lastId(a), lastId(b));
            if (from > to)
                continue;
            map.warnings.push_back("tileset " + inQuotes(b.name) + " (ids " + std::to_string(b.firstId) + " to " +
                                   std::to_string(lastId(b)) + ") overlaps tileset " + inQuotes(a.name) + " (ids " +
                                   std::to_string(a.firstId) + " to " + std::to_string(lastId(a)) + "): ids " +
                                   std::to_string(from) + " to " + std::to_string(to) + " are taken from " +
                                   inQuotes(a.name) + "; give \"firstgid\" values that leave room for each tileset");
            break;
        }
    }
}

// The navigation grid is the size of the last tile layer numbered 0, and every spawner's
// skeletons search it: spawners times its cells are bounded together.
void checkSpawnersAgainstGrid(const TiledMap& map, const Load& load)
{
    // Later matches overwrite earlier ones, so the last matching layer sets the grid; with none,
    // gridCells stays 0 and any number of spawners passes.
    long long gridCells = 0;
    for (const auto& layer : map.layers) {
        const Property* number = layer.properties.find("LayerNr");
        if (layer.type == "tilelayer" && number && number->type == PropertyType::Int && number->intValue == 0)
            gridCells = static_cast<long long>(layer.width) * layer.height;
    }
    const auto found = load.characters.find("Spawner");
    const long long spawners = found == load.characters.end() ? 0 : static_cast<long long>(found->second);
    // Dividing the limit rather than multiplying keeps the product from overflowing. 64 spawners
    // allow 131,072 cells, so a 200 x 640 grid (128,000) passes and a 400 x 400 one (160,000)
    // fails.
    if (spawners > 0 && gridCells > limits::maxSpawnerCells / spawners)
        fail(ParseStatus::OverLimit, "map: " + std::to_string(spawners) + " spawners on a navigation grid of " +
                                         std::to_string(gridCells) +
                                         " cells are too many; spawners times cells may be " +
                                         std::to_string(limits::maxSpawnerCells) + " at most, the limit for one map");
}

} // namespace

void finishMap(TiledMap& map, Load& load)
{
    // Both steps look at the whole map, so this runs after every layer and tileset is read; the
    // status is set only after the spawner check, so a map it refuses never becomes OK.
    warnAboutOverlappingTilesets(map);
    checkSpawnersAgainstGrid(map, load);
    map.undrawn = std::move(load.undrawn);
    map.status = ParseStatus::OK;
}

} // namespace tiled::reading
