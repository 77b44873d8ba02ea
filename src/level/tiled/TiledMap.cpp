/*
 * Reads a Tiled map saved as JSON into a TiledMap, along with any external JSON tilesets it names.
 * parseMapFile reads the file and passes its folder on. parseMapText parses the JSON, and readMap
 * walks it through readTileset, readLayer, readTileData and readObject. Every check fails by
 * throwing MapFailure through fail. parseMapText catches that, and any other exception, and
 * returns a map holding only a status and a message naming the place, such as layer "Ground",
 * object 3: field "x" should be a number, not a string. Only a map that passes every check gets
 * status OK.
 */
#include "level/tiled/TiledMap.hpp"

#include "level/tiled/TileData.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tiled {

namespace {

using nlohmann::json;

// Larger layers are refused before anything of their size is allocated (64 MiB of ids).
constexpr long long maxCellsPerLayer = 1LL << 24;

// Raised inside this file only; parseMapText turns it into the map's status and error.
struct MapFailure {
    // Set by the failing check, so a caller can tell a missing file from a badly typed or
    // out-of-range field.
    ParseStatus status;
    std::string message;
};

// Throwing lets each reader stop at the first problem without checking results at every level of
// nesting.
[[noreturn]] void fail(ParseStatus status, const std::string& message) { throw MapFailure{status, message}; }

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// Integers are tested before numbers so an integer is not reported as "a number"; other values use
// nlohmann's own type name, such as string or array.
const char* jsonTypeName(const json& value)
{
    if (value.is_number_integer())
        return "an integer";
    if (value.is_number())
        return "a number";
    return value.type_name();
}

// Null when the key is absent; the caller decides between a fallback and a failure.
const json* field(const json& object, const char* key)
{
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

[[noreturn]] void failType(const std::string& where, const char* key, const char* wanted, const json& value)
{
    fail(ParseStatus::WrongType,
         where + ": field " + inQuotes(key) + " should be " + wanted + ", not " + jsonTypeName(value));
}

int toInt(const json& value, const std::string& where, const char* key)
{
    // A value written with a fraction, such as 3.5, is not an integer in nlohmann and is rejected
    // here as WrongType.
    if (!value.is_number_integer())
        failType(where, key, "an integer", value);
    // Unsigned values are checked before any signed read, because a value above INT64_MAX cannot
    // be read as int64. Example: 3000000000 exceeds INT_MAX and fails as InvalidValue instead of
    // wrapping.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX))
            fail(ParseStatus::InvalidValue, where + ": field " + inQuotes(key) + " is out of range");
        return static_cast<int>(value.get<std::uint64_t>());
    }
    const std::int64_t number = value.get<std::int64_t>();
    if (number > INT_MAX || number < INT_MIN)
        fail(ParseStatus::InvalidValue, where + ": field " + inQuotes(key) + " is out of range");
    return static_cast<int>(number);
}

int requireInt(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        fail(ParseStatus::MissingField, where + ": required field " + inQuotes(key) + " is missing");
    return toInt(*value, where, key);
}

// Only an absent field gets the fallback; a field that is present but mistyped still fails.
int optionalInt(const json& object, const char* key, const std::string& where, int fallback = 0)
{
    const json* value = field(object, key);
    return value ? toInt(*value, where, key) : fallback;
}

int requireCount(const json& object, const char* key, const std::string& where)
{
    // Zero is allowed; only negative values are refused.
    const int value = requireInt(object, key, where);
    if (value < 0)
        fail(ParseStatus::InvalidValue, where + ": field " + inQuotes(key) + " is negative");
    return value;
}

int optionalCount(const json& object, const char* key, const std::string& where)
{
    const int value = optionalInt(object, key, where);
    if (value < 0)
        fail(ParseStatus::InvalidValue, where + ": field " + inQuotes(key) + " is negative");
    return value;
}

// Object coordinates may be fractional; the game works in whole pixels, truncated toward zero.
int optionalPixels(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        return 0;
    if (!value->is_number())
        failType(where, key, "a number", *value);
    // Truncates toward zero, then clamps: 12.7 becomes 12, -3.5 becomes -3, and 1e12 becomes
    // INT_MAX.
    const double number = std::trunc(value->get<double>());
    return static_cast<int>(std::clamp(number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

std::string optionalString(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    // An absent field reads the same as an empty string in the file.
    if (!value)
        return {};
    if (!value->is_string())
        failType(where, key, "a string", *value);
    return value->get<std::string>();
}

bool optionalBool(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    // An absent field reads as false.
    if (!value)
        return false;
    if (!value->is_boolean())
        failType(where, key, "true or false", *value);
    return value->get<bool>();
}

const json& requireArray(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        fail(ParseStatus::MissingField, where + ": required field " + inQuotes(key) + " is missing");
    if (!value->is_array())
        failType(where, key, "an array", *value);
    return *value;
}

const json* optionalArray(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    // Unlike requireArray, returns null when the field is absent and fails only on a present
    // non-array.
    if (value && !value->is_array())
        failType(where, key, "an array", *value);
    return value;
}

void requireObject(const json& value, const std::string& where)
{
    if (!value.is_object())
        fail(ParseStatus::WrongType, where + " should be a JSON object, not " + jsonTypeName(value));
}

// Unknown type names fall back to String, so their value must then be a string.
PropertyType propertyTypeFromName(const std::string& name)
{
    static const std::pair<const char*, PropertyType> names[] = {
        {"string", PropertyType::String}, {"int", PropertyType::Int},       {"float", PropertyType::Float},
        {"bool", PropertyType::Bool},     {"color", PropertyType::Color},   {"file", PropertyType::File},
        {"object", PropertyType::Object}, {"class", PropertyType::Class},
    };
    for (const auto& entry : names)
        if (name == entry.first)
            return entry.second;
    return PropertyType::String;
}

PropertyType propertyTypeFromValue(const json& value)
{
    // Used for the older name-to-value form; arrays, objects and null become Class, and their
    // contents are not read.
    if (value.is_boolean())
        return PropertyType::Bool;
    if (value.is_number_integer())
        return PropertyType::Int;
    if (value.is_number())
        return PropertyType::Float;
    return value.is_string() ? PropertyType::String : PropertyType::Class;
}

Property readPropertyValue(std::string name, PropertyType type, const json& value, const std::string& where)
{
    Property property;
    property.name = std::move(name);
    property.type = type;
    const std::string context = where + ", property " + inQuotes(property.name);
    switch (type) {
    case PropertyType::Int:
    case PropertyType::Object:
        if (!value.is_number_integer())
            failType(context, "value", "an integer", value);
        // An unsigned value above LLONG_MAX is pinned first, because reading it as long long would
        // wrap. The result is then clamped to int range: 5000000000 becomes INT_MAX and
        // -5000000000 becomes INT_MIN.
        property.intValue = value.is_number_unsigned() && value.get<std::uint64_t>() > LLONG_MAX
                                ? LLONG_MAX
                                : value.get<long long>();
        property.intValue = std::clamp<long long>(property.intValue, INT_MIN, INT_MAX);
        break;
    case PropertyType::Float:
        if (!value.is_number())
            failType(context, "value", "a number", value);
        property.floatValue = value.get<double>();
        break;
    case PropertyType::Bool:
        if (!value.is_boolean())
            failType(context, "value", "true or false", value);
        property.boolValue = value.get<bool>();
        break;
    case PropertyType::Class:
        // The members of a class value are not read by the game; keeping none also spares
        // walking a value nested arbitrarily deep.
        break;
    // Covers String, Color and File, which are all read from a JSON string.
    default:
        if (!value.is_string())
            failType(context, "value", "a string", value);
        property.stringValue = value.get<std::string>();
        break;
    }
    return property;
}

// Tiled writes a list of {name, type, value}; maps from before Tiled 1.2 wrote one object of
// name: value pairs with the types beside it in "propertytypes".
TiledProperties readProperties(const json& owner, const std::string& where)
{
    TiledProperties properties;
    const json* list = field(owner, "properties");
    if (!list)
        return properties;
    // List form: each entry must be an object with a string name and a value.
    if (list->is_array()) {
        for (const json& entry : *list) {
            requireObject(entry, where + ", a property");
            const json* name = field(entry, "name");
            if (!name || !name->is_string())
                fail(ParseStatus::MissingField, where + ": a property has no name");
            const std::string propertyName = name->get<std::string>();
            const std::string typeName = optionalString(entry, "type", where + ", property " + inQuotes(propertyName));
            const json* value = field(entry, "value");
            if (!value)
                fail(ParseStatus::MissingField,
                     where + ", property " + inQuotes(propertyName) + ": required field \"value\" is missing");
            // A missing or empty type reads as a string property.
            const PropertyType type = typeName.empty() ? PropertyType::String : propertyTypeFromName(typeName);
            properties.list.push_back(readPropertyValue(propertyName, type, *value, where));
        }
        return properties;
    }
    // Name-to-value form: each value's JSON type picks the property type unless "propertytypes"
    // names one. For example, {"Health": 3} reads as an int, but with "propertytypes": {"Health":
    // "float"} it reads as a float.
    if (list->is_object()) {
        const json* types = field(owner, "propertytypes");
        for (auto entry = list->begin(); entry != list->end(); ++entry) {
            PropertyType type = propertyTypeFromValue(entry.value());
            if (types && types->is_object()) {
                const json* declared = field(*types, entry.key().c_str());
                if (declared && declared->is_string())
                    type = propertyTypeFromName(declared->get<std::string>());
            }
            properties.list.push_back(readPropertyValue(entry.key(), type, entry.value(), where));
        }
        return properties;
    }
    // Any other JSON type for "properties" fails, and the message names the list form.
    failType(where, "properties", "an array", *list);
}

std::string withForwardSlashes(std::string path)
{
    // Paths written with either separator end up joined and compared the same way.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

json parseJson(const std::string& text, const std::string& what)
{
    try {
        return json::parse(text);
    } catch (const json::parse_error& error) {
        // nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 7: ...".
        std::string message = error.what();
        const std::size_t tag = message.find("] ");
        if (tag != std::string::npos)
            message.erase(0, tag + 2);
        const std::string prefix = "parse error";
        if (message.compare(0, prefix.size(), prefix) == 0)
            message.erase(0, prefix.size());
        else
            message = ": " + message;
        fail(ParseStatus::ParseError, what + "JSON syntax error" + message);
    }
}

bool readWholeFile(const std::filesystem::path& path, std::string& text)
{
    std::error_code code;
    // The error_code overload makes a missing or unreadable path return false instead of throwing;
    // a folder also returns false.
    if (!std::filesystem::is_regular_file(path, code))
        return false;
    // Binary mode passes the bytes to the JSON parser exactly as stored.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    text = buffer.str();
    return true;
}

void readTilesetFields(const json& source, const std::string& where, Tileset& tileset)
{
    tileset.name = optionalString(source, "name", where);
    tileset.imageWidth = optionalCount(source, "imagewidth", where);
    tileset.imageHeight = optionalCount(source, "imageheight", where);
    tileset.tileWidth = optionalCount(source, "tilewidth", where);
    tileset.tileHeight = optionalCount(source, "tileheight", where);
    tileset.tileCount = optionalCount(source, "tilecount", where);
    tileset.columns = optionalCount(source, "columns", where);
}

Tileset readTileset(const json& entry, const std::filesystem::path& mapFolder, std::size_t index)
{
    const std::string where = "tileset " + std::to_string(index + 1);
    requireObject(entry, where);
    Tileset tileset;
    tileset.firstId = requireInt(entry, "firstgid", where);
    // Rejected before any tileset file is opened.
    if (tileset.firstId < 1)
        fail(ParseStatus::InvalidValue, where + ": field \"firstgid\" should be at least 1");

    const std::string source = withForwardSlashes(optionalString(entry, "source", where));
    // Embedded tileset: the fields and image come from the map entry itself. The image path is
    // normalised but joined to no folder, so it stays relative to the map.
    if (source.empty()) {
        readTilesetFields(entry, where, tileset);
        tileset.image = std::filesystem::path(withForwardSlashes(optionalString(entry, "image", where)))
                            .lexically_normal()
                            .generic_string();
        return tileset;
    }

    const std::filesystem::path sourcePath(source);
    // Kept normalised, so "./sets/a.tsj" is stored as "sets/a.tsj".
    tileset.source = sourcePath.lexically_normal().generic_string();
    const std::string sourceWhere = "tileset file " + inQuotes(source);
    // XML tilesets are refused by extension, before any reading.
    if (sourcePath.extension() == ".tsx" || sourcePath.extension() == ".xml")
        fail(ParseStatus::Unsupported, sourceWhere + " is in XML; save it as a JSON tileset (.tsj)");
    std::string text;
    // The source path is taken relative to the map's folder.
    if (!readWholeFile(mapFolder / sourcePath, text))
        fail(ParseStatus::FileNotFound, sourceWhere + " not found");
    const json external = parseJson(text, sourceWhere + ": ");
    requireObject(external, sourceWhere);
    readTilesetFields(external, sourceWhere, tileset);
    // The image is relative to the tileset file; fold the tileset's folder in.
    const std::string image = withForwardSlashes(optionalString(external, "image", sourceWhere));
    // Example: source "sets/a.tsj" with image "../art/t.png" becomes "art/t.png". An external
    // tileset without an image leaves the image empty.
    if (!image.empty())
        tileset.image = (sourcePath.parent_path() / image).lexically_normal().generic_string();
    return tileset;
}

std::vector<std::uint32_t> readTileData(const json& layerJson, std::size_t count, const std::string& where)
{
    const std::string encoding = optionalString(layerJson, "encoding", where);
    const std::string compression = optionalString(layerJson, "compression", where);
    const json* data = field(layerJson, "data");
    if (!data)
        fail(ParseStatus::MissingField, where + ": required field \"data\" is missing");

    // CSV form: a JSON array of exactly count numbers. Negative, fractional and oversized ids all
    // fail, since only unsigned integers pass is_number_unsigned.
    if (encoding.empty() || encoding == "csv") {
        if (!data->is_array())
            failType(where, "data", "an array", *data);
        if (data->size() != count)
            fail(ParseStatus::InvalidValue, where + ": tile data holds " + std::to_string(data->size()) +
                                                " ids, expected " + std::to_string(count));
        std::vector<std::uint32_t> ids;
        ids.reserve(count);
        for (const json& id : *data) {
            if (!id.is_number_unsigned() || id.get<std::uint64_t>() > UINT32_MAX)
                fail(ParseStatus::WrongType, where + ": tile ids should be whole numbers from 0 to 4294967295");
            ids.push_back(static_cast<std::uint32_t>(id.get<std::uint64_t>()));
        }
        return ids;
    }
    // Anything other than CSV or base64 is Unsupported.
    if (encoding != "base64")
        fail(ParseStatus::Unsupported, where + ": unknown encoding " + inQuotes(encoding));
    // Checked before decoding, so an unknown compression fails as Unsupported instead of as
    // InvalidValue from decodeTileData.
    if (!compression.empty() && compression != "zlib" && compression != "gzip")
        fail(ParseStatus::Unsupported, where + ": unsupported compression " + inQuotes(compression));
    if (!data->is_string())
        failType(where, "data", "a base64 string", *data);
    std::vector<std::uint32_t> ids;
    std::string error;
    if (!decodeTileData(data->get<std::string>(), compression, count, ids, error))
        fail(ParseStatus::InvalidValue, where + ": " + error);
    return ids;
}

Object readObject(const json& entry, const std::string& layerWhere, std::size_t index)
{
    const std::string where = layerWhere + ", object " + std::to_string(index + 1);
    requireObject(entry, where);
    Object object;
    object.id = optionalInt(entry, "id", where);
    object.name = optionalString(entry, "name", where);
    object.type = optionalString(entry, "type", where);
    // The "class" field is used when "type" is absent or empty.
    if (object.type.empty())
        object.type = optionalString(entry, "class", where);
    object.x = optionalPixels(entry, "x", where);
    object.y = optionalPixels(entry, "y", where);
    object.width = optionalPixels(entry, "width", where);
    object.height = optionalPixels(entry, "height", where);
    object.properties = readProperties(entry, where);
    return object;
}

Layer readLayer(const json& entry, std::size_t index)
{
    std::string where = "layer " + std::to_string(index + 1);
    requireObject(entry, where);
    Layer layer;
    layer.name = optionalString(entry, "name", where);
    // Named layers are reported by name and unnamed ones by their position counted from 1, such as
    // layer 2.
    if (!layer.name.empty())
        where = "layer " + inQuotes(layer.name);
    layer.id = optionalInt(entry, "id", where);
    const json* type = field(entry, "type");
    if (!type)
        fail(ParseStatus::MissingField, where + ": required field \"type\" is missing");
    if (!type->is_string())
        failType(where, "type", "a string", *type);
    layer.type = type->get<std::string>();
    layer.properties = readProperties(entry, where);

    if (layer.type == "tilelayer") {
        layer.width = requireCount(entry, "width", where);
        layer.height = requireCount(entry, "height", where);
        // Multiplied in 64 bits. 4096 x 4096 is exactly 1 << 24 and is accepted; 4097 x 4096 is
        // refused before any data is read.
        const long long cells = static_cast<long long>(layer.width) * layer.height;
        if (cells > maxCellsPerLayer)
            fail(ParseStatus::InvalidValue, where + ": " + std::to_string(layer.width) + " x " +
                                                std::to_string(layer.height) + " tiles are too many");
        // The cell count is also the exact number of ids the data must hold.
        layer.data = readTileData(entry, static_cast<std::size_t>(cells), where);
    } else if (layer.type == "objectgroup") {
        const json& objects = requireArray(entry, "objects", where);
        layer.objects.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i)
            layer.objects.push_back(readObject(objects[i], where, i));
    }
    return layer;
}

TiledMap readMap(const json& root, const std::filesystem::path& baseFolder)
{
    requireObject(root, "the map");
    const std::string where = "map";
    TiledMap map;
    map.infinite = optionalBool(root, "infinite", where);
    // Infinite maps are refused first, before their width and height are looked at.
    if (map.infinite)
        fail(ParseStatus::Unsupported, "infinite maps are not supported; untick \"Infinite\" in the map properties");
    map.width = requireCount(root, "width", where);
    map.height = requireCount(root, "height", where);
    map.tileWidth = requireInt(root, "tilewidth", where);
    map.tileHeight = requireInt(root, "tileheight", where);
    // The tile size must be positive, while the map's width and height may be zero.
    if (map.tileWidth <= 0 || map.tileHeight <= 0)
        fail(ParseStatus::InvalidValue, "map: the tile size " + std::to_string(map.tileWidth) + " x " +
                                            std::to_string(map.tileHeight) + " is not positive");

    // Tilesets are optional and keep their file order; messages number them from 1.
    if (const json* tilesets = optionalArray(root, "tilesets", where))
        for (std::size_t i = 0; i < tilesets->size(); ++i)
            map.tilesets.push_back(readTileset((*tilesets)[i], baseFolder, i));

    // Layers are required and keep their order in the file.
    const json& layers = requireArray(root, "layers", where);
    for (std::size_t i = 0; i < layers.size(); ++i)
        map.layers.push_back(readLayer(layers[i], i));
    // Reached only when no check threw.
    map.status = ParseStatus::OK;
    return map;
}

// Only the status and message are set; every other field keeps its default.
TiledMap failedMap(ParseStatus status, std::string message)
{
    TiledMap map;
    map.status = status;
    map.error = std::move(message);
    return map;
}

} // namespace

TiledMap parseMapText(const std::string& text, const std::filesystem::path& baseFolder)
{
    try {
        // An empty prefix, since the map is the file being read. MapFailure keeps its own status;
        // any other std::exception becomes ParseError carrying the exception's text.
        return readMap(parseJson(text, ""), baseFolder);
    } catch (const MapFailure& failure) {
        return failedMap(failure.status, failure.message);
    } catch (const std::exception& error) {
        // Nothing above should let one through; a map must never take the game down.
        return failedMap(ParseStatus::ParseError, error.what());
    }
}

TiledMap parseMapFile(const std::filesystem::path& path)
{
    std::string text;
    // A missing path, or one that is not a regular file, fails as FileNotFound before any parsing.
    if (!readWholeFile(path, text))
        return failedMap(ParseStatus::FileNotFound, "file not found");
    // The map's folder becomes the base, so tileset sources resolve next to the map.
    return parseMapText(text, path.parent_path());
}

} // namespace tiled
