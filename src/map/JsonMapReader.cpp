// The JSON side of the map reader: .tmj maps, .tsj tilesets and .tj templates.

#include "map/MapLimits.hpp"
#include "map/MapReading.hpp"
#include "map/TileData.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <cctype>

namespace tiled::reading {

namespace {

using nlohmann::json;

// Tells an integer apart from other numbers in error messages, so a field given 2.5 where an
// integer is wanted reads "should be an integer, not a number". Any other value is named by the
// library's own type name.
const char* jsonTypeName(const json& value)
{
    if (value.is_number_integer())
        return "an integer";
    if (value.is_number())
        return "a number";
    return value.type_name();
}

// Returns a pointer into the object, or null when the key is absent. Callers can therefore tell a
// missing field from one that is present with any value, JSON null included.
const json* field(const json& object, const char* key)
{
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Never returns. Every message takes the form "map: field "width" should be an integer, not a
// string", with the caller's place first.
[[noreturn]] void failType(const std::string& where, const char* key, const char* wanted, const json& value)
{
    fail(ParseStatus::WrongType,
         where + ": field " + inQuotes(key) + " should be " + wanted + ", not " + jsonTypeName(value));
}

// Accepts only JSON integers, so 2.0 fails with WrongType even though it is whole. An integer
// outside int's range fails with InvalidValue instead of being cut.
int toInt(const json& value, const std::string& where, const char* key)
{
    if (!value.is_number_integer())
        failType(where, key, "an integer", value);
    // nlohmann keeps non-negative literals as unsigned, and these are checked before any signed
    // read. Read as int64, 18446744073709551615 would come out as -1 and pass the range test
    // below.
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

// A missing key fails with MissingField; a present key of the wrong type fails in toInt with
// WrongType.
int requireInt(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        fail(ParseStatus::MissingField, where + ": required field " + inQuotes(key) + " is missing");
    return toInt(*value, where, key);
}

// Only an absent key yields the fallback; a key present with null or a string fails like any other
// wrong type.
int optionalInt(const json& object, const char* key, const std::string& where, int fallback = 0)
{
    const json* value = field(object, key);
    return value ? toInt(*value, where, key) : fallback;
}

// Zero passes; only negative values fail, e.g. "width": -1.
int requireCount(const json& object, const char* key, const std::string& where)
{
    const int value = requireInt(object, key, where);
    if (value < 0)
        fail(ParseStatus::InvalidValue, where + ": field " + inQuotes(key) + " is negative");
    return value;
}

// An absent key reads as 0, which passes; a present negative value fails.
int optionalCount(const json& object, const char* key, const std::string& where)
{
    const int value = optionalInt(object, key, where);
    if (value < 0)
        fail(ParseStatus::InvalidValue, where + ": field " + inQuotes(key) + " is negative");
    return value;
}

// Integers are accepted as well and widened to double.
double optionalNumber(const json& object, const char* key, const std::string& where, double fallback = 0.0)
{
    const json* value = field(object, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        failType(where, key, "a number", *value);
    return value->get<double>();
}

// Object coordinates may be fractional; the game works in whole pixels, truncated toward zero.
int optionalPixels(const json& object, const char* key, const std::string& where)
{
    // Truncation goes toward zero, so -3.7 becomes -3 and 3.7 becomes 3. The clamp keeps the cast
    // to int defined: a coordinate of 1e12 becomes INT_MAX.
    const double number = std::trunc(optionalNumber(object, key, where));
    return static_cast<int>(std::clamp(number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// An absent key yields an empty string, the same as a key given as "", so callers cannot tell the
// two apart.
std::string optionalString(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        return {};
    if (!value->is_string())
        failType(where, key, "a string", *value);
    return value->get<std::string>();
}

// Only JSON true and false pass; 0, 1 and "true" fail with WrongType.
bool optionalBool(const json& object, const char* key, const std::string& where, bool fallback = false)
{
    const json* value = field(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        failType(where, key, "true or false", *value);
    return value->get<bool>();
}

// The reference points into `object`, so it stays valid only while the parsed document lives.
const json& requireArray(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        fail(ParseStatus::MissingField, where + ": required field " + inQuotes(key) + " is missing");
    if (!value->is_array())
        failType(where, key, "an array", *value);
    return *value;
}

// Null means absent; a present value that is not an array fails rather than being ignored.
const json* optionalArray(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (value && !value->is_array())
        failType(where, key, "an array", *value);
    return value;
}

void requireObject(const json& value, const std::string& where)
{
    if (!value.is_object())
        fail(ParseStatus::WrongType, where + " should be a JSON object, not " + jsonTypeName(value));
}

// Infers a type for old-style properties that declare none. Integers are tested before numbers
// because is_number holds for both. Arrays, objects and null all fall to Class, whose members are
// not kept.
PropertyType propertyTypeFromValue(const json& value)
{
    if (value.is_boolean())
        return PropertyType::Bool;
    if (value.is_number_integer())
        return PropertyType::Int;
    if (value.is_number())
        return PropertyType::Float;
    return value.is_string() ? PropertyType::String : PropertyType::Class;
}

// Checks the JSON value against the declared type and stores it in the matching member; a mismatch
// fails with the property's name in the message.
Property readPropertyValue(std::string name, PropertyType type, const json& value, const std::string& where)
{
    Property property;
    property.name = std::move(name);
    property.type = type;
    // The message place names the property, e.g. layer 2, property "Speed".
    const std::string context = where + ", property " + inQuotes(property.name);
    switch (type) {
    case PropertyType::Int:
    // Object properties hold an object id, so they are read as integers, just as Int is.
    case PropertyType::Object:
        if (!value.is_number_integer())
            failType(context, "value", "an integer", value);
        // get<long long> would wrap an unsigned value above LLONG_MAX, so such values are capped
        // first. The next line then clamps into int's range, so 5000000000 is kept as 2147483647
        // and -5000000000 as INT_MIN.
        property.intValue =
            value.is_number_unsigned() && value.get<std::uint64_t>() > LLONG_MAX ? LLONG_MAX : value.get<long long>();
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
    // Every other declared type, String among them, must hold a JSON string.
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
    // A missing "properties" key gives an empty list, not a failure.
    TiledProperties properties;
    const json* list = field(owner, "properties");
    if (!list)
        return properties;
    // List form: each entry must be an object with a string "name" and a "value". A missing "type"
    // means String, so {"name":"a","value":3} fails because 3 is not a string.
    if (list->is_array()) {
        for (const json& entry : *list) {
            requireObject(entry, where + ", a property");
            const json* name = field(entry, "name");
            if (!name || !name->is_string())
                fail(ParseStatus::MissingField, where + ": a property has no name");
            const std::string propertyName = name->get<std::string>();
            // A "type" that is present must be a string.
            const std::string typeName = optionalString(entry, "type", where + ", property " + inQuotes(propertyName));
            const json* value = field(entry, "value");
            if (!value)
                fail(ParseStatus::MissingField,
                     where + ", property " + inQuotes(propertyName) + ": required field \"value\" is missing");
            const PropertyType type = typeName.empty() ? PropertyType::String : propertyTypeFromName(typeName);
            // Entries keep file order, and a name given twice is kept twice.
            properties.list.push_back(readPropertyValue(propertyName, type, *value, where));
        }
        return properties;
    }
    // Object form: nlohmann keeps object keys sorted, so these properties come out in key order,
    // not file order. A type declared in "propertytypes" overrides the one inferred from the
    // value. A declaration that is not a string is ignored, as is a "propertytypes" that is not an
    // object.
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
    // Any other value (a string, number or null) fails, naming the list form as the expected one.
    failType(where, "properties", "an array", *list);
}

// The library names a number too large for a double by its text only; find where it stands.
std::string whereNumberStands(const std::string& text, const std::string& message)
{
    // The number's text is taken to be whatever stands between the first and last single quote of
    // the library message.
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    // No quotes, one quote, or nothing between them leaves no token to look for, and nothing is
    // added to the message.
    if (open == std::string::npos || close <= open + 1)
        return "";
    const std::string token = message.substr(open + 1, close - open - 1);
    auto partOfNumber = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    };
    // Each occurrence must stand alone: for the token "1e400", a match inside "21e4005" is skipped
    // because a digit touches it. The first standalone match is reported with its line and column.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
        const std::size_t end = at + token.size();
        if ((at == 0 || !partOfNumber(text[at - 1])) && (end == text.size() || !partOfNumber(text[end])))
            return " at " + lineAndColumn(text, at) + ": " + token;
    }
    return "";
}

// An upper bound of the bytes the parser would spend on the text, found in one pass before
// parsing: every value needs a bracket, brace, comma or colon outside a string, every string its
// opening quote, every key its colon. (nlohmann's own parse callback cannot serve: it rescans an
// array at every object's end.)
long long parseBytesAtMost(const std::string& text)
{
    // One value is counted up front for the document's root.
    long long bytes = limits::parseBytesPerValue;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the escaped character, so \" inside a string does not end it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            // Only the opening quote charges a string; brackets, commas and colons inside strings
            // charge nothing.
            inString = true;
            bytes += limits::parseBytesPerString;
        } else if (c == '[') {
            // An opening bracket is charged two values plus an array.
            bytes += 2 * limits::parseBytesPerValue + limits::parseBytesPerArray;
        } else if (c == '{') {
            bytes += limits::parseBytesPerValue + limits::parseBytesPerObject;
        } else if (c == ':') {
            // Each colon charges a key and the value after it; each comma charges one more value.
            bytes += limits::parseBytesPerValue + limits::parseBytesPerKey;
        } else if (c == ',') {
            bytes += limits::parseBytesPerValue;
        }
    }
    return bytes;
}

// `what` prefixes every message: "" for the map itself, "tileset file \"a.tsj\": " for others.
json parseJson(const std::string& text, const std::string& what, Load& load)
{
    // The estimate is charged to the load before json::parse runs, so the charge comes before any
    // memory is spent on parsing.
    spendParseBytes(load, parseBytesAtMost(text), what, "JSON values");
    try {
        return json::parse(text);
    } catch (const json::parse_error& error) {
        // nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 7: ...".
        std::string message = error.what();
        // Drops the library's "[json.exception.parse_error.101] " tag.
        const std::size_t tag = message.find("] ");
        if (tag != std::string::npos)
            message.erase(0, tag + 2);
        const std::string prefix = "parse error";
        if (message.compare(0, prefix.size(), prefix) == 0)
            message.erase(0, prefix.size());
        else
            message = ": " + message;
        // Keep what went wrong, not the parser's name for where it was: "syntax error while
        // parsing object - unexpected end of input" becomes "unexpected end of input".
        const std::size_t detail = message.find(" - ");
        const std::size_t colon = message.find(": ");
        if (detail != std::string::npos && colon != std::string::npos && colon < detail)
            message.erase(colon + 2, detail + 3 - colon - 2);
        fail(ParseStatus::ParseError, what + "JSON syntax error" + message);
    } catch (const json::out_of_range& error) {
        // The library raises out_of_range for a number it cannot hold, e.g. 1e400. The message
        // points at that number in the text when it can be found.
        fail(ParseStatus::InvalidValue, what + "a number too large to read" + whereNumberStands(text, error.what()));
    } catch (const json::exception&) {
        // Any other library exception is reported without detail.
        fail(ParseStatus::ParseError, what + "JSON the reader cannot take");
    }
}

// A tileset whose tiles each name a picture of their own, and that has no image of its own.
bool isImageCollection(const json& source)
{
    // Any "image" key, even an empty one, rules the tileset out as an image collection.
    if (field(source, "image"))
        return false;
    const json* tiles = field(source, "tiles");
    if (!tiles || !tiles->is_array())
        return false;
    // One tile object with its own "image" is enough; tiles that are not objects are passed over.
    return std::any_of(tiles->begin(), tiles->end(),
                       [](const json& tile) { return tile.is_object() && tile.contains("image"); });
}

// Reads the fields shared by embedded and external tilesets; absent sizes read 0 and negative ones
// fail. The image path is left to the callers, which resolve it against different folders.
void readTilesetFields(const json& source, const std::string& where, Tileset& tileset)
{
    tileset.name = optionalString(source, "name", where);
    // The image collection test comes before any size field is read.
    if (isImageCollection(source))
        refuseImageCollection(where, tileset.name);
    tileset.imageWidth = optionalCount(source, "imagewidth", where);
    tileset.imageHeight = optionalCount(source, "imageheight", where);
    tileset.tileWidth = optionalCount(source, "tilewidth", where);
    tileset.tileHeight = optionalCount(source, "tileheight", where);
    tileset.tileCount = optionalCount(source, "tilecount", where);
    tileset.columns = optionalCount(source, "columns", where);
    tileset.margin = optionalCount(source, "margin", where);
    tileset.spacing = optionalCount(source, "spacing", where);
}

Tileset readTileset(const json& entry, Load& load, std::size_t index)
{
    // Places are numbered from 1, so the first entry is "tileset 1".
    const std::string where = "tileset " + std::to_string(index + 1);
    requireObject(entry, where);
    Tileset tileset;
    // firstgid must be present and at least 1; the checker treats id 0 as an empty cell.
    tileset.firstId = requireInt(entry, "firstgid", where);
    if (tileset.firstId < 1)
        fail(ParseStatus::InvalidValue, where + ": field \"firstgid\" should be at least 1");

    // A tileset with a "source" is read from that file, and any fields beside it in the map are
    // not read.
    const std::string source = withForwardSlashes(optionalString(entry, "source", where));
    if (!source.empty()) {
        readTilesetFile(load, source, tileset);
        return tileset;
    }
    // An embedded tileset adds an empty entry to load.tilesetFiles before its fields are read.
    load.tilesetFiles.emplace_back();
    readTilesetFields(entry, where, tileset);
    // The embedded image path is kept as the map wrote it, only with '/' separators and
    // normalised.
    tileset.image = normalPath(withForwardSlashes(optionalString(entry, "image", where)));
    return tileset;
}

std::vector<std::uint32_t> readTileData(const json& layerJson, std::size_t count, const std::string& where)
{
    // Both keys are optional; absent means plain JSON ids and no compression.
    const std::string encoding = optionalString(layerJson, "encoding", where);
    const std::string compression = optionalString(layerJson, "compression", where);
    const json* data = field(layerJson, "data");
    if (!data)
        fail(ParseStatus::MissingField, where + ": required field \"data\" is missing");

    // An absent or "csv" encoding means a JSON array with exactly one id per cell, so a 10 by 5
    // layer needs 50.
    if (encoding.empty() || encoding == "csv") {
        if (!data->is_array())
            failType(where, "data", "an array", *data);
        if (data->size() != count)
            fail(ParseStatus::InvalidValue, where + ": tile data holds " + std::to_string(data->size()) +
                                                " ids, expected " + std::to_string(count));
        std::vector<std::uint32_t> ids;
        ids.reserve(count);
        for (const json& id : *data) {
            // nlohmann stores every non-negative integer literal as unsigned, so negative ids and
            // fractions fail here. The full 32-bit range stays open for ids with flag bits set.
            if (!id.is_number_unsigned() || id.get<std::uint64_t>() > UINT32_MAX)
                fail(ParseStatus::WrongType, where + ": tile ids should be whole numbers from 0 to 4294967295");
            ids.push_back(static_cast<std::uint32_t>(id.get<std::uint64_t>()));
        }
        return ids;
    }
    // Any encoding but base64 is refused before the data is looked at; compression is checked only
    // for base64.
    if (encoding != "base64")
        fail(ParseStatus::Unsupported, where + ": unknown encoding " + inQuotes(encoding));
    if (!compression.empty() && compression != "zlib" && compression != "gzip" && compression != "zstd")
        fail(ParseStatus::Unsupported, where + ": unsupported compression " + inQuotes(compression));
    if (!data->is_string())
        failType(where, "data", "a base64 string", *data);
    std::vector<std::uint32_t> ids;
    std::string error;
    // decodeTileData is given the expected count, and its own error text becomes the failure
    // message.
    if (!decodeTileData(data->get<std::string>(), compression, count, ids, error))
        fail(ParseStatus::InvalidValue, where + ": " + error);
    return ids;
}

std::uint32_t optionalGid(const json& object, const std::string& where)
{
    // An absent "gid" reads as 0; a present one must fit in 32 bits unsigned.
    const json* value = field(object, "gid");
    if (!value)
        return 0;
    if (!value->is_number_unsigned() || value->get<std::uint64_t>() > UINT32_MAX)
        fail(ParseStatus::WrongType, where + ": field \"gid\" should be a whole number from 0 to 4294967295");
    return static_cast<std::uint32_t>(value->get<std::uint64_t>());
}

// The fields the object (or template) sets itself.
ObjectFields readFields(const json& entry, const std::string& where)
{
    // Each field is assigned only when its key is present, so an object can leave a field to its
    // template. Properties are always read and come out empty when absent.
    ObjectFields fields;
    if (field(entry, "name"))
        fields.name = optionalString(entry, "name", where);
    if (field(entry, "type"))
        fields.type = optionalString(entry, "type", where);
    if (field(entry, "class"))
        fields.className = optionalString(entry, "class", where);
    if (field(entry, "width"))
        fields.width = optionalPixels(entry, "width", where);
    if (field(entry, "height"))
        fields.height = optionalPixels(entry, "height", where);
    if (field(entry, "gid"))
        fields.gid = optionalGid(entry, where);
    fields.properties = readProperties(entry, where);
    return fields;
}

// Reads one object. When it names a template, the template is loaded first and takeFields combines
// it with the object's own fields. id, x and y come only from the object itself.
Object readObject(const json& entry, const std::string& layerWhere, std::size_t index, Load& load)
{
    const std::string where = layerWhere + ", object " + std::to_string(index + 1);
    requireObject(entry, where);
    Object object;
    object.templateFile = withForwardSlashes(optionalString(entry, "template", where));
    const TemplateObject* file =
        object.templateFile.empty() ? nullptr : &loadTemplate(load, object.templateFile, where);
    object.id = optionalInt(entry, "id", where);
    object.x = optionalPixels(entry, "x", where);
    object.y = optionalPixels(entry, "y", where);
    // The place given for template problems names both the object and the template file.
    takeFields(load, readFields(entry, where), file, object, where + ": template " + inQuotes(object.templateFile));
    // Properties are charged after takeFields, so the count covers what the object ends up with.
    spendProperties(load, object.properties.list.size(), where);
    return object;
}

// Declared ahead because readLayer reads a group's children through it.
void readLayers(const json& list, Load& load, const Group& group, std::vector<Layer>& layers);

// Reads one layer into `layers`, carrying the enclosing group's offset, opacity and visibility. A
// group layer adds no entry of its own, only its children, in file order and depth first.
void readLayer(const json& entry, std::size_t index, Load& load, const Group& group, std::vector<Layer>& layers)
{
    std::string where =
        "layer " + std::to_string(index + 1) + (group.path.empty() ? "" : " of group " + inQuotes(group.path));
    requireObject(entry, where);
    // The layer is counted before any of its fields are read.
    countLayer(load, where);
    Layer layer;
    layer.group = group.path;
    layer.name = optionalString(entry, "name", where);
    // Once a name is known, messages use the layer's path instead of its index.
    if (!layer.name.empty())
        where = "layer " + inQuotes(layerPath(layer));
    layer.id = optionalInt(entry, "id", where);
    const json* type = field(entry, "type");
    if (!type)
        fail(ParseStatus::MissingField, where + ": required field \"type\" is missing");
    if (!type->is_string())
        failType(where, "type", "a string", *type);
    layer.type = type->get<std::string>();
    // Offsets add up through groups, summed in double: a group at 16 with a layer at 8 gives 24.
    layer.offsetX = toFloat(static_cast<double>(group.offsetX) + optionalNumber(entry, "offsetx", where));
    layer.offsetY = toFloat(static_cast<double>(group.offsetY) + optionalNumber(entry, "offsety", where));
    // Opacity multiplies down the groups after clamping to [0, 1]. A group at 0.5 with a layer at
    // 0.8 gives 0.4, and a layer's 1.7 counts as 1.
    layer.opacity =
        group.opacity * static_cast<float>(std::clamp(optionalNumber(entry, "opacity", where, 1.0), 0.0, 1.0));
    // A layer inside a hidden group is hidden, whatever its own flag says.
    layer.visible = group.visible && optionalBool(entry, "visible", where, true);
    layer.properties = readProperties(entry, where);
    spendProperties(load, layer.properties.list.size(), where);
    LayerLooks looks;
    looks.parallaxX = optionalNumber(entry, "parallaxx", where, 1.0);
    looks.parallaxY = optionalNumber(entry, "parallaxy", where, 1.0);
    looks.tint = optionalString(entry, "tintcolor", where);
    noteUndrawn(load, where, layer.type, looks);

    if (layer.type == "group") {
        // Depth is checked before the group's children are read.
        checkGroupDepth(group.depth + 1, where);
        const Group inner{layerPath(layer), group.depth + 1, layer.offsetX,
                          layer.offsetY,    layer.opacity,   layer.visible};
        readLayers(requireArray(entry, "layers", where), load, inner, layers);
        return;
    }
    if (layer.type == "tilelayer") {
        // Width and height are required for tile layers and charged as cells before the data is
        // read. Their product is taken in size_t.
        layer.width = requireCount(entry, "width", where);
        layer.height = requireCount(entry, "height", where);
        spendCells(load, layer.width, layer.height, where);
        layer.data =
            readTileData(entry, static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height), where);
    } else if (layer.type == "objectgroup") {
        const json& objects = requireArray(entry, "objects", where);
        // Objects are charged by their count before any of them is read.
        spendObjects(load, objects.size(), where);
        layer.objects.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            layer.objects.push_back(readObject(objects[i], where, i, load));
            countCharacter(load, layer.objects.back(), where + ", object " + std::to_string(i + 1));
        }
    }
    // Layers of types other than group, tile and object are still kept, with no cells or objects.
    layers.push_back(std::move(layer));
}

void readLayers(const json& list, Load& load, const Group& group, std::vector<Layer>& layers)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        readLayer(list[i], i, load, group, layers);
}

} // namespace

// Reads a whole map. The root must be an object, infinite maps are refused, and orientation and
// tile size are checked. Tilesets (at most maxTilesets) are read before layers, and finishMap runs
// last.
TiledMap readJsonMap(const std::string& text, Load& load)
{
    const json root = parseJson(text, "", load);
    requireObject(root, "the map");
    const std::string where = "map";
    TiledMap map;
    map.infinite = optionalBool(root, "infinite", where);
    if (map.infinite)
        refuseInfinite();
    checkOrientation(optionalString(root, "orientation", where));
    map.width = requireCount(root, "width", where);
    map.height = requireCount(root, "height", where);
    // Tile width and height are read as plain ints; checkTileSize judges them after the properties
    // are read.
    map.tileWidth = requireInt(root, "tilewidth", where);
    map.tileHeight = requireInt(root, "tileheight", where);
    map.properties = readProperties(root, where);
    spendProperties(load, map.properties.list.size(), where);
    checkTileSize(map.tileWidth, map.tileHeight);

    if (const json* tilesets = optionalArray(root, "tilesets", where)) {
        // The tileset count is checked before any tileset is read.
        if (tilesets->size() > limits::maxTilesets)
            fail(ParseStatus::OverLimit,
                 "map: more than " + std::to_string(limits::maxTilesets) + " tilesets, the limit for one map");
        for (std::size_t i = 0; i < tilesets->size(); ++i)
            map.tilesets.push_back(readTileset((*tilesets)[i], load, i));
    }
    // Layers are read after this, with the tilesets reachable through `load`.
    load.tilesets = &map.tilesets;

    readLayers(requireArray(root, "layers", where), load, Group{}, map.layers);
    finishMap(map, load);
    return map;
}

void readJsonTileset(const std::string& text, const std::string& what, const std::string& key, Load& load,
                     Tileset& tileset)
{
    // `what` names the file in messages; parse errors get it followed by ": ".
    const json external = parseJson(text, what + ": ", load);
    requireObject(external, what);
    readTilesetFields(external, what, tileset);
    // The image is relative to the tileset file; fold the tileset's folder in.
    const std::string image = withForwardSlashes(optionalString(external, "image", what));
    if (!image.empty())
        tileset.image = normalPath(std::filesystem::path(key).parent_path() / image);
}

TemplateObject readJsonTemplate(const std::string& text, const std::string& what, const std::string& key, Load& load)
{
    const json root = parseJson(text, what + ": ", load);
    requireObject(root, what);
    // A missing "type" reads as empty and fails the same way as a wrong one.
    if (optionalString(root, "type", what) != "template")
        fail(ParseStatus::InvalidValue, what + " is no object template (its \"type\" should be \"template\")");
    const json* object = field(root, "object");
    if (!object)
        fail(ParseStatus::MissingField, what + ": required field \"object\" is missing");
    requireObject(*object, what + ", its object");
    TemplateObject loaded;
    // The tileset is optional. When it is present its firstgid is required, and its source is
    // taken relative to the template's folder.
    if (const json* tileset = field(root, "tileset")) {
        requireObject(*tileset, what + ", its tileset");
        loaded.tilesetFirstId = requireInt(*tileset, "firstgid", what + ", its tileset");
        const std::string source = withForwardSlashes(optionalString(*tileset, "source", what + ", its tileset"));
        loaded.tilesetFile = normalPath(std::filesystem::path(key).parent_path() / source);
    }
    // The template's object is read by the same rules as a map object's own fields; x, y and id
    // are not read from it.
    loaded.fields = readFields(*object, what);
    return loaded;
}

} // namespace tiled::reading
