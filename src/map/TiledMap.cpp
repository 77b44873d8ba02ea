/*
 * Reads a Tiled JSON map, and the external tileset and template files it names, into a TiledMap,
 * turning each failure it catches into a status and a message. parseMapText is the entry point: it
 * checks the text's size, creates a Load that carries the running budgets and shared caches,
 * parses the JSON and hands the root to readMap. readMap reads the map fields and tilesets first,
 * then the layers, recursing through groups into objects and their templates. Every check calls
 * fail, which throws a MapFailure that only parseMapText catches. Tilesets must be read before any
 * layer, because tile ids in templates are renumbered through the map's tilesets.
 */
#include "map/TiledMap.hpp"

#include "map/MapLimits.hpp"
#include "map/TileData.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <cctype>

namespace tiled {

namespace {

using nlohmann::json;

// Raised inside this file only; parseMapText turns it into the map's status and error.
struct MapFailure {
    // The status and message copied into the returned TiledMap by failedMap.
    ParseStatus status;
    std::string message;
};

// Unwinds out of any depth of reading in one step, so no reader has to pass failures back by hand;
// parseMapText is the one place that catches it.
[[noreturn]] void fail(ParseStatus status, const std::string& message) { throw MapFailure{status, message}; }

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// nlohmann's type_name calls integers and fractions both "number"; this keeps them apart, so a
// message can say "should be an integer, not a number" for 1.5. Other kinds fall through to
// type_name, such as "string" or "array".
const char* jsonTypeName(const json& value)
{
    if (value.is_number_integer())
        return "an integer";
    if (value.is_number())
        return "a number";
    return value.type_name();
}

// Returns a pointer to the member, or nullptr when the key is absent, so optional fields can tell
// "missing" apart from a wrong type.
const json* field(const json& object, const char* key)
{
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// All type mismatches share one wording, e.g. `tileset 2: field "columns" should be an integer,
// not a string`.
[[noreturn]] void failType(const std::string& where, const char* key, const char* wanted, const json& value)
{
    fail(ParseStatus::WrongType,
         where + ": field " + inQuotes(key) + " should be " + wanted + ", not " + jsonTypeName(value));
}

// Accepts only JSON integers that fit in an int; fractions fail as WrongType and out-of-range
// values fail as InvalidValue.
int toInt(const json& value, const std::string& where, const char* key)
{
    if (!value.is_number_integer())
        failType(where, key, "an integer", value);
    // An unsigned value is checked in its own 64-bit unsigned type, so a huge value is compared
    // before it is narrowed to anything signed.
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

// A missing key is MissingField; a present key of the wrong type goes through toInt's checks.
int requireInt(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        fail(ParseStatus::MissingField, where + ": required field " + inQuotes(key) + " is missing");
    return toInt(*value, where, key);
}

// Only an absent key yields fallback; a present key that is null or fractional still fails.
int optionalInt(const json& object, const char* key, const std::string& where, int fallback = 0)
{
    const json* value = field(object, key);
    return value ? toInt(*value, where, key) : fallback;
}

// Like requireInt, but also rejects negatives, for sizes and counts such as a map's width.
int requireCount(const json& object, const char* key, const std::string& where)
{
    const int value = requireInt(object, key, where);
    if (value < 0)
        fail(ParseStatus::InvalidValue, where + ": field " + inQuotes(key) + " is negative");
    return value;
}

// An absent key yields 0, which passes the negativity check.
int optionalCount(const json& object, const char* key, const std::string& where)
{
    const int value = optionalInt(object, key, where);
    if (value < 0)
        fail(ParseStatus::InvalidValue, where + ": field " + inQuotes(key) + " is negative");
    return value;
}

// Any JSON number is accepted, integer or fraction, and is returned as a double.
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
    // Truncation toward zero turns 3.7 into 3 and -2.5 into -2; the result is clamped to int's
    // range before the cast, so a value such as 1e300 becomes INT_MAX.
    const double number = std::trunc(optionalNumber(object, key, where));
    return static_cast<int>(std::clamp(number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// An absent key gives an empty string, which callers treat the same as "not set".
std::string optionalString(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        return {};
    if (!value->is_string())
        failType(where, key, "a string", *value);
    return value->get<std::string>();
}

// Only true JSON booleans pass; 0, 1 or "true" fail as WrongType.
bool optionalBool(const json& object, const char* key, const std::string& where, bool fallback = false)
{
    const json* value = field(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        failType(where, key, "true or false", *value);
    return value->get<bool>();
}

// Returns a reference into the parsed document, so it is valid only while that json lives.
const json& requireArray(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (!value)
        fail(ParseStatus::MissingField, where + ": required field " + inQuotes(key) + " is missing");
    if (!value->is_array())
        failType(where, key, "an array", *value);
    return *value;
}

// nullptr means the key is absent; an empty array is returned as is.
const json* optionalArray(const json& object, const char* key, const std::string& where)
{
    const json* value = field(object, key);
    if (value && !value->is_array())
        failType(where, key, "an array", *value);
    return value;
}

// Called before field() on every value that is read as an object, so fields are only looked up in
// objects.
void requireObject(const json& value, const std::string& where)
{
    if (!value.is_object())
        fail(ParseStatus::WrongType, where + " should be a JSON object, not " + jsonTypeName(value));
}

// Maps a property's "type" text to its enum. An unknown name falls back to String, so that
// property's value must then be a string.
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
    return PropertyType::String;
}

// Guesses a type from the value alone, for properties that declare no type. Arrays, objects and
// null come out as Class, whose value is never read.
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

// Checks the value against the declared type and stores it in the one matching member; the other
// members keep their defaults.
Property readPropertyValue(std::string name, PropertyType type, const json& value, const std::string& where)
{
    Property property;
    property.name = std::move(name);
    property.type = type;
    // Errors name the owner and the property, e.g. `layer "walls", property "speed": field "value"
    // should be a number, not a string`.
    const std::string context = where + ", property " + inQuotes(property.name);
    switch (type) {
    case PropertyType::Int:
    case PropertyType::Object:
        if (!value.is_number_integer())
            failType(context, "value", "an integer", value);
        // Unsigned values above LLONG_MAX are pinned first, so get<long long> never sees them; the
        // clamp below then narrows everything to int's range, e.g. 5000000000 becomes INT_MAX.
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
    // String, Color and File all land here and are kept as text.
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
    // An owner with no "properties" key gets an empty list, which is not an error.
    TiledProperties properties;
    const json* list = field(owner, "properties");
    if (!list)
        return properties;
    if (list->is_array()) {
        for (const json& entry : *list) {
            requireObject(entry, where + ", a property");
            const json* name = field(entry, "name");
            // A missing name, or one that is not a string, is reported as MissingField either way.
            if (!name || !name->is_string())
                fail(ParseStatus::MissingField, where + ": a property has no name");
            const std::string propertyName = name->get<std::string>();
            const std::string typeName = optionalString(entry, "type", where + ", property " + inQuotes(propertyName));
            const json* value = field(entry, "value");
            if (!value)
                fail(ParseStatus::MissingField,
                     where + ", property " + inQuotes(propertyName) + ": required field \"value\" is missing");
            // An empty or absent "type" means String, so the value must then be a string.
            const PropertyType type = typeName.empty() ? PropertyType::String : propertyTypeFromName(typeName);
            properties.list.push_back(readPropertyValue(propertyName, type, *value, where));
        }
        return properties;
    }
    // Object form: each key is a property name. Its type is guessed from the value unless
    // "propertytypes" names one for that key as a string.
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
    // Any other kind of "properties" value fails here. failType never returns, so the function
    // needs no return after it.
    failType(where, "properties", "an array", *list);
}

// Tiled files may hold Windows separators; each backslash becomes '/' before the text is used as a
// path.
std::string withForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Folds "." and ".." and uses '/' separators, e.g. "tiles/../img/a.png" becomes "img/a.png"; paths
// compared against each other go through this first.
std::string normalPath(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }

// Rounds down to whole mebibytes: 3145728 bytes give "3 MiB", 1572864 give "1 MiB".
std::string inMebibytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// A template file read once per map and shared by every object that names it.
struct TemplateFile {
    json object;
    std::string tilesetFile; // from the map's folder; "" when the template is no tile object
    // The template's own first id for its tileset; gidInMap subtracts it to get the tile's index
    // within that tileset.
    int tilesetFirstId = 0;
};

// What one map load has spent of its budgets (MapLimits.hpp), and what its files share.
struct Load {
    // Keeps a reference to source, so the FileSource must outlive the Load; parseMapText creates
    // both within one call.
    Load(const FileSource& source, std::filesystem::path folder) : files(source), mapFolder(std::move(folder)) {}

    const FileSource& files;
    std::filesystem::path mapFolder;
    // Bytes of the map text and every named file read so far, held against maxLoadBytes.
    std::size_t bytes = 0;
    // Sum of parseBytesAtMost over every parsed text, held against maxParseBytes.
    long long parseBytes = 0;
    // Tile-layer cells summed over all tile layers, held against maxTotalCells.
    long long cells = 0;
    std::size_t layers = 0;
    std::size_t objects = 0;
    std::size_t properties = 0;
    std::map<std::string, std::size_t> characters; // objects by their "ObjectGroup"
    // Caching by normalized path means a template used by many objects is read, parsed and
    // budgeted only once.
    std::map<std::string, TemplateFile> templates; // by path from the map's folder
    // Index i matches map.tilesets[i], because readTileset pushes exactly one entry per tileset;
    // gidInMap relies on this to find a template's tileset.
    std::vector<std::string> tilesetFiles;         // per tileset of the map, "" when embedded
    // Set by readMap once all tilesets are read; only object reading, which comes after,
    // dereferences it.
    const std::vector<Tileset>* tilesets = nullptr;
};

void spendBytes(Load& load, std::size_t bytes, const std::string& what)
{
    // The running total is checked after each addition, so the file that crosses the limit is the
    // one named in the message.
    load.bytes += bytes;
    if (load.bytes > limits::maxLoadBytes)
        fail(ParseStatus::OverLimit, what + ": the map and the files it names hold more than " +
                                         inMebibytes(limits::maxLoadBytes) + " together, the limit for one map");
}

void spendProperties(Load& load, std::size_t count, const std::string& where)
{
    // Counts each owner's properties after they are read, so the map, every layer and every object
    // draw on one shared budget.
    load.properties += count;
    if (load.properties > limits::maxProperties)
        fail(ParseStatus::OverLimit, where + ": the map holds more than " + std::to_string(limits::maxProperties) +
                                         " custom properties, the limit for one map");
}

std::string tooLargeFile(const std::string& what)
{
    return what + " is larger than " + inMebibytes(limits::maxFileBytes) + " (" + std::to_string(limits::maxFileBytes) +
           " bytes), the limit for one file";
}

// A file the map names, looked up from the map's folder.
std::string readNamedFile(Load& load, const std::string& relative, const std::string& what)
{
    // Paths are joined to the map's folder even for templates, so template keys must already be
    // relative to that folder.
    std::string text;
    // The size cap is passed to the read, so an oversized file is refused as TooLarge rather than
    // read whole.
    switch (load.files.read(load.mapFolder / relative, limits::maxFileBytes, text)) {
    case FileRead::NotFound:
        fail(ParseStatus::FileNotFound, what + " not found");
    case FileRead::TooLarge:
        fail(ParseStatus::OverLimit, tooLargeFile(what));
    case FileRead::OK:
        break;
    }
    // Only a file that was read in full is counted against the total budget.
    spendBytes(load, text.size(), what);
    return text;
}

// "line 3, column 7" of a byte offset, both counted from 1.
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

// The library names a number too large for a double by its text only; find where it stands.
std::string whereNumberStands(const std::string& text, const std::string& message)
{
    // The number's text is taken between the first and last single quotes of the library's
    // message; with fewer than one character between them, no position is given.
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    if (open == std::string::npos || close <= open + 1)
        return "";
    const std::string token = message.substr(open + 1, close - open - 1);
    auto partOfNumber = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    };
    // A match counts only when no digit, '.', 'e', 'E', '+' or '-' touches it on either side, so
    // the token "12" is not found inside "3123" or "1.12".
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
    // The starting value covers the single top-level value. For `[1,2]` the sum is perValue +
    // (2*perValue + perArray) + perValue, which is 4*perValue + perArray.
    long long bytes = limits::parseBytesPerValue;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so `\"` does not end the string and the quote is not
            // counted as a new string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            bytes += limits::parseBytesPerString;
        } else if (c == '[') {
            bytes += 2 * limits::parseBytesPerValue + limits::parseBytesPerArray;
        } else if (c == '{') {
            bytes += limits::parseBytesPerValue + limits::parseBytesPerObject;
        } else if (c == ':') {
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
    // The budget is spent and checked before json::parse runs, so a text that would cost too much
    // is refused without ever being parsed.
    load.parseBytes += parseBytesAtMost(text);
    if (load.parseBytes > limits::maxParseBytes)
        fail(ParseStatus::OverLimit, (what.empty() ? std::string("the map: ") : what) +
                                         "the map and its files hold too many JSON values: reading them would take " +
                                         "more than " + inMebibytes(static_cast<std::size_t>(limits::maxParseBytes)) +
                                         ", the limit for one map");
    try {
        // Any other exception type leaves this function and is caught by parseMapText.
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
        // Keep what went wrong, not the parser's name for where it was: "syntax error while
        // parsing object - unexpected end of input" becomes "unexpected end of input".
        const std::size_t detail = message.find(" - ");
        const std::size_t colon = message.find(": ");
        if (detail != std::string::npos && colon != std::string::npos && colon < detail)
            message.erase(colon + 2, detail + 3 - colon - 2);
        fail(ParseStatus::ParseError, what + "JSON syntax error" + message);
    } catch (const json::out_of_range& error) {
        // nlohmann's out_of_range here names the number but gives no position, so the position is
        // recovered from the text.
        fail(ParseStatus::InvalidValue, what + "a number too large to read" + whereNumberStands(text, error.what()));
    } catch (const json::exception&) {
        fail(ParseStatus::ParseError, what + "JSON the reader cannot take");
    }
}

// Shared by embedded and external tilesets; each size field is optional, counts as 0 when absent,
// and must not be negative.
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

bool isXml(const std::filesystem::path& path)
{
    const auto extension = path.extension();
    return extension == ".tsx" || extension == ".tx" || extension == ".xml";
}

Tileset readTileset(const json& entry, Load& load, std::size_t index)
{
    // Tilesets are numbered from 1 in messages.
    const std::string where = "tileset " + std::to_string(index + 1);
    requireObject(entry, where);
    Tileset tileset;
    tileset.firstId = requireInt(entry, "firstgid", where);
    // 0 is never a first id; this also means the start of a tileset's range always comes after
    // tile id 0.
    if (tileset.firstId < 1)
        fail(ParseStatus::InvalidValue, where + ": field \"firstgid\" should be at least 1");

    const std::string source = withForwardSlashes(optionalString(entry, "source", where));
    if (source.empty()) {
        // An empty entry keeps tilesetFiles aligned with map.tilesets even for embedded tilesets.
        load.tilesetFiles.emplace_back();
        readTilesetFields(entry, where, tileset);
        // An embedded tileset's image is relative to the map's folder, so it only needs
        // normalizing.
        tileset.image = normalPath(withForwardSlashes(optionalString(entry, "image", where)));
        return tileset;
    }

    const std::filesystem::path sourcePath(source);
    // The recorded path is normalized the same way template tileset paths are, so gidInMap can
    // compare them as strings.
    load.tilesetFiles.push_back(normalPath(sourcePath));
    tileset.source = sourcePath.lexically_normal().generic_string();
    const std::string sourceWhere = "tileset file " + inQuotes(source);
    // The extension is checked before reading, so an XML tileset costs neither file bytes nor
    // parse budget.
    if (isXml(sourcePath))
        fail(ParseStatus::Unsupported, sourceWhere + " is in XML; save it as a JSON tileset (.tsj)");
    // External tilesets take "firstgid" from the map's entry; the fields read below come from the
    // file.
    const json external = parseJson(readNamedFile(load, source, sourceWhere), sourceWhere + ": ", load);
    requireObject(external, sourceWhere);
    readTilesetFields(external, sourceWhere, tileset);
    // The image is relative to the tileset file; fold the tileset's folder in.
    const std::string image = withForwardSlashes(optionalString(external, "image", sourceWhere));
    if (!image.empty())
        tileset.image = normalPath(sourcePath.parent_path() / image);
    return tileset;
}

// Tiled hands out first ids that never overlap; a hand-edited file can, and then the game takes
// each id from the first tileset in map order that holds it.
void warnAboutOverlappingTilesets(TiledMap& map)
{
    // The last id, computed in long long so that firstId + tileCount cannot overflow; a tileCount
    // of 0 gives a range that ends before it starts, so it overlaps nothing.
    auto lastId = [](const Tileset& t) { return static_cast<long long>(t.firstId) + t.tileCount - 1; };
    for (std::size_t later = 1; later < map.tilesets.size(); ++later) {
        const Tileset& b = map.tilesets[later];
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const Tileset& a = map.tilesets[earlier];
            const long long from = std::max<long long>(a.firstId, b.firstId);
            const long long to = std::min(lastId(a), lastId(b));
            // Ranges [1,10] and [5,14] give from 5 and to 10, so a warning is made; [1,10] and
            // [11,20] give from 11 and to 10, so they are skipped.
            if (from > to)
                continue;
            map.warnings.push_back("tileset " + inQuotes(b.name) + " (ids " + std::to_string(b.firstId) + " to " +
                                   std::to_string(lastId(b)) + ") overlaps tileset " + inQuotes(a.name) + " (ids " +
                                   std::to_string(a.firstId) + " to " + std::to_string(lastId(a)) + "): ids " +
                                   std::to_string(from) + " to " + std::to_string(to) + " are taken from " +
                                   inQuotes(a.name) + "; give \"firstgid\" values that leave room for each tileset");
            // Each later tileset is reported at most once, against the earliest tileset it
            // overlaps.
            break;
        }
    }
}

// Returns exactly count ids or fails. An absent encoding is treated as csv, meaning a plain JSON
// array.
std::vector<std::uint32_t> readTileData(const json& layerJson, std::size_t count, const std::string& where)
{
    const std::string encoding = optionalString(layerJson, "encoding", where);
    const std::string compression = optionalString(layerJson, "compression", where);
    const json* data = field(layerJson, "data");
    if (!data)
        fail(ParseStatus::MissingField, where + ": required field \"data\" is missing");

    if (encoding.empty() || encoding == "csv") {
        if (!data->is_array())
            failType(where, "data", "an array", *data);
        if (data->size() != count)
            fail(ParseStatus::InvalidValue, where + ": tile data holds " + std::to_string(data->size()) +
                                                " ids, expected " + std::to_string(count));
        std::vector<std::uint32_t> ids;
        ids.reserve(count);
        for (const json& id : *data) {
            // Negative numbers and fractions are not unsigned integers and fail here, as do
            // strings; 0, the empty tile, passes.
            if (!id.is_number_unsigned() || id.get<std::uint64_t>() > UINT32_MAX)
                fail(ParseStatus::WrongType, where + ": tile ids should be whole numbers from 0 to 4294967295");
            ids.push_back(static_cast<std::uint32_t>(id.get<std::uint64_t>()));
        }
        return ids;
    }
    // Compression is checked only for base64 data; a csv layer with a "compression" field has it
    // ignored.
    if (encoding != "base64")
        fail(ParseStatus::Unsupported, where + ": unknown encoding " + inQuotes(encoding));
    if (!compression.empty() && compression != "zlib" && compression != "gzip" && compression != "zstd")
        fail(ParseStatus::Unsupported, where + ": unsupported compression " + inQuotes(compression));
    if (!data->is_string())
        failType(where, "data", "a base64 string", *data);
    std::vector<std::uint32_t> ids;
    std::string error;
    // decodeTileData also checks that the decoded ids number exactly count.
    if (!decodeTileData(data->get<std::string>(), compression, count, ids, error))
        fail(ParseStatus::InvalidValue, where + ": " + error);
    return ids;
}

// 0 means "no tile": an absent key and an explicit 0 give the same result.
std::uint32_t optionalGid(const json& object, const std::string& where)
{
    const json* value = field(object, "gid");
    if (!value)
        return 0;
    if (!value->is_number_unsigned() || value->get<std::uint64_t>() > UINT32_MAX)
        fail(ParseStatus::WrongType, where + ": field \"gid\" should be a whole number from 0 to 4294967295");
    return static_cast<std::uint32_t>(value->get<std::uint64_t>());
}

const TemplateFile& loadTemplate(Load& load, const std::string& file, const std::string& objectWhere)
{
    // Template paths are relative to the map's folder; normalizing first lets "a/../t.tj" and
    // "t.tj" share one cache entry.
    const std::string key = normalPath(file);
    if (auto found = load.templates.find(key); found != load.templates.end())
        return found->second;
    const std::string what = objectWhere + ": template " + inQuotes(file);
    // Only new templates are counted, so the limit caps distinct template files, not objects that
    // use templates.
    if (load.templates.size() >= limits::maxTemplates)
        fail(ParseStatus::OverLimit, what + ": the map uses more than " + std::to_string(limits::maxTemplates) +
                                         " template files, the limit for one map");
    if (isXml(file))
        fail(ParseStatus::Unsupported, what + " is in XML; save it as a JSON template (.tj)");
    json root = parseJson(readNamedFile(load, key, what), what + ": ", load);
    requireObject(root, what);
    if (optionalString(root, "type", what) != "template")
        fail(ParseStatus::InvalidValue, what + " is no object template (its \"type\" should be \"template\")");
    // The object is taken by pointer into root so that it can be moved out below instead of
    // copied.
    json* object = root.contains("object") ? &root["object"] : nullptr;
    if (!object)
        fail(ParseStatus::MissingField, what + ": required field \"object\" is missing");
    requireObject(*object, what + ", its object");
    TemplateFile loaded;
    if (const json* tileset = field(root, "tileset")) {
        requireObject(*tileset, what + ", its tileset");
        loaded.tilesetFirstId = requireInt(*tileset, "firstgid", what + ", its tileset");
        const std::string source = withForwardSlashes(optionalString(*tileset, "source", what + ", its tileset"));
        // The tileset source is relative to the template's own folder, then normalized: template
        // "tpl/enemy.tj" with source "../tiles/a.tsj" gives "tiles/a.tsj", comparable with the
        // map's tilesetFiles.
        loaded.tilesetFile = normalPath(std::filesystem::path(key).parent_path() / source);
    }
    loaded.object = std::move(*object);
    // std::map nodes do not move when later templates are added, so the returned reference stays
    // valid while the Load lives.
    return load.templates.emplace(key, std::move(loaded)).first->second;
}

// A template's tile id counts from its own tileset's first id; the map may number that tileset
// differently.
std::uint32_t gidInMap(const Load& load, const TemplateFile& file, std::uint32_t gid, const std::string& what)
{
    // A template with no "tileset" leaves tilesetFile empty, which cannot name a tileset of the
    // map.
    if (file.tilesetFile.empty())
        fail(ParseStatus::MissingField, what + ": a tile object template needs its \"tileset\"");
    // The first tileset of the map with that file wins, matching index for index with
    // load.tilesets.
    const auto found = std::find(load.tilesetFiles.begin(), load.tilesetFiles.end(), file.tilesetFile);
    if (found == load.tilesetFiles.end())
        fail(ParseStatus::InvalidValue,
             what + ": its tileset " + inQuotes(file.tilesetFile) + " is not one of the map's tilesets");
    // Dereferences load.tilesets, which readMap sets before any layer is read.
    const Tileset& tileset = (*load.tilesets)[static_cast<std::size_t>(found - load.tilesetFiles.begin())];
    // With a template tileset starting at 1 and gid 5, local is 4; if the map numbers that tileset
    // from 101, mapped is 105.
    const long long local = static_cast<long long>(plainId(gid)) - file.tilesetFirstId;
    const long long mapped = tileset.firstId + local;
    // The renumbered id must not be negative and must fit in the bits outside flagMask, so it
    // cannot bleed into the flag bits.
    if (local < 0 || mapped > static_cast<long long>(~flagMask))
        fail(ParseStatus::InvalidValue, what + ": tile id " + std::to_string(plainId(gid)) + " is outside its tileset");
    // The flag bits of the template's gid are kept as they were; only the id part is replaced.
    return (gid & flagMask) | static_cast<std::uint32_t>(mapped);
}

// The template's properties, each replaced by the object's own of the same name, then the
// object's others.
TiledProperties mergedProperties(TiledProperties base, TiledProperties own)
{
    // Base [a=1, b=2] and own [b=3, c=4] give [a=1, b=3, c=4]. If base repeats a name, emplace
    // keeps the first index, so only that copy is replaced.
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < base.list.size(); ++i)
        index.emplace(base.list[i].name, i);
    for (auto& property : own.list) {
        const auto found = index.find(property.name);
        if (found != index.end()) {
            base.list[found->second] = std::move(property);
        } else {
            // A name the object gives twice is indexed on first sight, so its later copy replaces
            // the earlier one.
            index.emplace(property.name, base.list.size());
            base.list.push_back(std::move(property));
        }
    }
    return base;
}

Object readObject(const json& entry, const std::string& layerWhere, std::size_t index, Load& load)
{
    const std::string where = layerWhere + ", object " + std::to_string(index + 1);
    requireObject(entry, where);
    Object object;
    object.templateFile = withForwardSlashes(optionalString(entry, "template", where));
    // The template is loaded, or taken from the cache, before any field is read, so a bad template
    // fails even when the object overrides every field.
    const TemplateFile* file = object.templateFile.empty() ? nullptr : &loadTemplate(load, object.templateFile, where);
    const std::string templateWhere = where + ": template " + inQuotes(object.templateFile);
    // A field the object leaves out comes from its template.
    auto fromTemplate = [&](const char* key) { return file && !field(entry, key); };
    auto text = [&](const char* key) {
        return fromTemplate(key) ? optionalString(file->object, key, templateWhere) : optionalString(entry, key, where);
    };
    auto pixels = [&](const char* key) {
        return fromTemplate(key) ? optionalPixels(file->object, key, templateWhere) : optionalPixels(entry, key, where);
    };

    // The id is always the object's own.
    object.id = optionalInt(entry, "id", where);
    object.name = text("name");
    object.type = text("type");
    // An empty "type" falls back to "class", which may itself come from the template.
    if (object.type.empty())
        object.type = text("class");
    // Position is always the object's own, never the template's.
    object.x = optionalPixels(entry, "x", where);
    object.y = optionalPixels(entry, "y", where);
    object.width = pixels("width");
    object.height = pixels("height");
    if (fromTemplate("gid")) {
        const std::uint32_t gid = optionalGid(file->object, templateWhere);
        // Only a gid from the template is renumbered; a gid on the object itself already counts in
        // the map's numbering.
        object.gid = gid == 0 ? 0 : gidInMap(load, *file, gid, templateWhere);
    } else {
        object.gid = optionalGid(entry, where);
    }
    object.properties =
        file ? mergedProperties(readProperties(file->object, templateWhere), readProperties(entry, where))
             : readProperties(entry, where);
    // The merged list is what is counted, so template properties count again for every object that
    // uses the template.
    spendProperties(load, object.properties.list.size(), where);
    return object;
}

// Characters cost the game far more than their objects cost the reader: each is counted against
// its kind's limit as it is read.
void countCharacter(Load& load, const Object& object, const std::string& where)
{
    // Kinds of character with their own cap; objects of any other group are not counted.
    struct Limit {
        const char* group;
        std::size_t most;
        const char* plural;
    };
    static const Limit limitsByGroup[] = {{"Player", limits::maxPlayers, "players"},
                                          {"Boss", limits::maxBosses, "bosses"},
                                          {"Spawner", limits::maxSpawners, "spawners"}};
    // Only a String "ObjectGroup" property counts; a missing one, or one of another type, means
    // the object is no character.
    const Property* group = object.properties.find("ObjectGroup");
    if (!group || group->type != PropertyType::String)
        return;
    for (const Limit& limit : limitsByGroup)
        if (group->stringValue == limit.group && ++load.characters[limit.group] > limit.most)
            fail(ParseStatus::OverLimit, where + ": the map has more than " + std::to_string(limit.most) + " " +
                                             limit.plural + ", the limit for one map");
}

// The navigation grid is the size of the last tile layer numbered 0, and every spawner's
// skeletons search it: spawners times its cells are bounded together.
void checkSpawnersAgainstGrid(const TiledMap& map, const Load& load)
{
    // Stays 0 when no layer qualifies, and then any number of spawners passes.
    long long gridCells = 0;
    for (const auto& layer : map.layers) {
        const Property* number = layer.properties.find("LayerNr");
        // Later matches overwrite earlier ones, so the last tile layer whose "LayerNr" is the Int
        // 0 sets the grid.
        if (layer.type == "tilelayer" && number && number->type == PropertyType::Int && number->intValue == 0)
            gridCells = static_cast<long long>(layer.width) * layer.height;
    }
    const auto found = load.characters.find("Spawner");
    const long long spawners = found == load.characters.end() ? 0 : static_cast<long long>(found->second);
    // Dividing instead of multiplying keeps the test from overflowing. With 4 spawners, the grid
    // may hold at most a quarter of maxSpawnerCells (rounded down).
    if (spawners > 0 && gridCells > limits::maxSpawnerCells / spawners)
        fail(ParseStatus::OverLimit, "map: " + std::to_string(spawners) + " spawners on a navigation grid of " +
                                         std::to_string(gridCells) +
                                         " cells are too many; spawners times cells may be " +
                                         std::to_string(limits::maxSpawnerCells) + " at most, the limit for one map");
}

// What a group layer hands down to the layers inside it.
struct Group {
    // The slash-joined names of the enclosing groups, e.g. "outer/inner"; empty at the top level.
    std::string path;
    int depth = 0;
    // Offsets add up from group to group, opacity multiplies and visibility is ANDed.
    float offsetX = 0.f;
    float offsetY = 0.f;
    float opacity = 1.f;
    bool visible = true;
};

// Clamps before narrowing, so a sum such as 1e300 becomes FLT_MAX instead of overflowing the float
// conversion.
float toFloat(double value)
{
    return static_cast<float>(std::clamp(value, static_cast<double>(-FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Declared early because readLayer and readLayers call each other for group layers.
void readLayers(const json& list, Load& load, const Group& group, std::vector<Layer>& layers);

void readLayer(const json& entry, std::size_t index, Load& load, const Group& group, std::vector<Layer>& layers)
{
    // Until the name is known, the message names the layer by its place, e.g. `layer 2 of group
    // "outer"`.
    std::string where =
        "layer " + std::to_string(index + 1) + (group.path.empty() ? "" : " of group " + inQuotes(group.path));
    requireObject(entry, where);
    // Group layers also count, since every layer read passes through here.
    if (++load.layers > limits::maxLayers)
        fail(ParseStatus::OverLimit,
             where + ": the map has more than " + std::to_string(limits::maxLayers) + " layers, the limit for one map");
    Layer layer;
    layer.group = group.path;
    layer.name = optionalString(entry, "name", where);
    // From here on, messages name the layer by its full path, e.g. `layer "outer/walls"`.
    if (!layer.name.empty())
        where = "layer " + inQuotes(layerPath(layer));
    layer.id = optionalInt(entry, "id", where);
    const json* type = field(entry, "type");
    if (!type)
        fail(ParseStatus::MissingField, where + ": required field \"type\" is missing");
    if (!type->is_string())
        failType(where, "type", "a string", *type);
    layer.type = type->get<std::string>();
    // A group at x 16 holding a layer at x 8 gives the layer an offset of 24.
    layer.offsetX = toFloat(static_cast<double>(group.offsetX) + optionalNumber(entry, "offsetx", where));
    layer.offsetY = toFloat(static_cast<double>(group.offsetY) + optionalNumber(entry, "offsety", where));
    // The layer's own opacity is clamped to [0, 1], then multiplied by the group's: 0.5 inside 0.5
    // gives 0.25.
    layer.opacity =
        group.opacity * static_cast<float>(std::clamp(optionalNumber(entry, "opacity", where, 1.0), 0.0, 1.0));
    layer.visible = group.visible && optionalBool(entry, "visible", where, true);
    layer.properties = readProperties(entry, where);
    spendProperties(load, layer.properties.list.size(), where);

    if (layer.type == "group") {
        // The top level is depth 0, so groups may nest maxGroupDepth deep.
        if (group.depth + 1 > limits::maxGroupDepth)
            fail(ParseStatus::OverLimit, where + ": group layers nest more than " +
                                             std::to_string(limits::maxGroupDepth) + " deep, the limit for one map");
        const Group inner{layerPath(layer), group.depth + 1, layer.offsetX,
                          layer.offsetY,    layer.opacity,   layer.visible};
        // Children are appended to the same flat vector, each carrying its group path; the group
        // layer itself is never stored.
        readLayers(requireArray(entry, "layers", where), load, inner, layers);
        return;
    }
    if (layer.type == "tilelayer") {
        layer.width = requireCount(entry, "width", where);
        layer.height = requireCount(entry, "height", where);
        // Computed in long long, so the product of two int counts cannot overflow.
        const long long cells = static_cast<long long>(layer.width) * layer.height;
        // Subtracting the cells already used, instead of adding to them, keeps the comparison from
        // overflowing; load.cells grows only once the layer passes.
        if (cells > limits::maxTotalCells - load.cells)
            fail(ParseStatus::OverLimit, where + ": " + std::to_string(layer.width) + " x " +
                                             std::to_string(layer.height) +
                                             " tiles are too many; the tile layers of a "
                                             "map may hold " +
                                             std::to_string(limits::maxTotalCells) + " cells together (1024 x 1024)");
        load.cells += cells;
        // Both width and height are non-negative here, so the cast to size_t keeps the value; a
        // 0-wide layer expects no ids.
        layer.data = readTileData(entry, static_cast<std::size_t>(cells), where);
    } else if (layer.type == "objectgroup") {
        const json& objects = requireArray(entry, "objects", where);
        // Checked in one step before any object is read, so an oversized layer fails at once.
        if (objects.size() > limits::maxObjects - load.objects)
            fail(ParseStatus::OverLimit, where + ": the map has more than " + std::to_string(limits::maxObjects) +
                                             " objects, the limit for one map");
        load.objects += objects.size();
        layer.objects.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            layer.objects.push_back(readObject(objects[i], where, i, load));
            // Counted right after each object is read, so a map fails at the first character over
            // its cap.
            countCharacter(load, layer.objects.back(), where + ", object " + std::to_string(i + 1));
        }
    }
    // Layers of any other type, such as image layers, are kept with only their common fields.
    layers.push_back(std::move(layer));
}

void readLayers(const json& list, Load& load, const Group& group, std::vector<Layer>& layers)
{
    // Children are numbered from 0 within their own list, so messages restart at "layer 1" in each
    // group.
    for (std::size_t i = 0; i < list.size(); ++i)
        readLayer(list[i], i, load, group, layers);
}

TiledMap readMap(const json& root, Load& load)
{
    requireObject(root, "the map");
    const std::string where = "map";
    TiledMap map;
    // Checked first, since nothing else in an infinite map is read.
    map.infinite = optionalBool(root, "infinite", where);
    if (map.infinite)
        fail(ParseStatus::Unsupported, "infinite maps are not supported; untick \"Infinite\" in the map properties");
    map.width = requireCount(root, "width", where);
    map.height = requireCount(root, "height", where);
    map.tileWidth = requireInt(root, "tilewidth", where);
    map.tileHeight = requireInt(root, "tileheight", where);
    map.properties = readProperties(root, where);
    spendProperties(load, map.properties.list.size(), where);
    // Width and height may be 0, but the tile size must be positive.
    if (map.tileWidth <= 0 || map.tileHeight <= 0)
        fail(ParseStatus::InvalidValue, "map: the tile size " + std::to_string(map.tileWidth) + " x " +
                                            std::to_string(map.tileHeight) + " is not positive");

    if (const json* tilesets = optionalArray(root, "tilesets", where)) {
        // The count is checked before any tileset is read, so no external file is opened for a map
        // that has too many.
        if (tilesets->size() > limits::maxTilesets)
            fail(ParseStatus::OverLimit,
                 "map: more than " + std::to_string(limits::maxTilesets) + " tilesets, the limit for one map");
        for (std::size_t i = 0; i < tilesets->size(); ++i)
            map.tilesets.push_back(readTileset((*tilesets)[i], load, i));
    }
    // Points into this local map; only the reading of layers and objects below uses it.
    load.tilesets = &map.tilesets;
    warnAboutOverlappingTilesets(map);

    readLayers(requireArray(root, "layers", where), load, Group{}, map.layers);
    // Runs after all layers are read, because the grid layer and the number of spawners are known
    // only then.
    checkSpawnersAgainstGrid(map, load);
    map.status = ParseStatus::OK;
    return map;
}

// The other fields keep their defaults, so a failed map has no tilesets or layers.
TiledMap failedMap(ParseStatus status, std::string message)
{
    TiledMap map;
    map.status = status;
    map.error = std::move(message);
    return map;
}

} // namespace

// Nested groups join with '/': layer "b" in group "a" inside "outer" gives "outer/a/b"; a
// top-level layer gives just its name.
std::string layerPath(const Layer& layer) { return layer.group.empty() ? layer.name : layer.group + "/" + layer.name; }

TiledMap parseMapText(const std::string& text, const std::filesystem::path& baseFolder, const FileSource& files)
{
    try {
        // Checked before any budget is spent, so an oversized map gets the same message whether
        // its text came from disk or elsewhere.
        if (text.size() > limits::maxFileBytes)
            fail(ParseStatus::OverLimit, tooLargeFile("the map file"));
        Load load{files, baseFolder};
        // The map text counts toward the same total as the files it names.
        spendBytes(load, text.size(), "the map file");
        return readMap(parseJson(text, "", load), load);
    } catch (const MapFailure& failure) {
        return failedMap(failure.status, failure.message);
    } catch (const std::bad_alloc&) {
        return failedMap(ParseStatus::OverLimit, "the machine ran out of memory reading the map");
    } catch (const std::exception&) {
        // Nothing above should let one through; a map must never take the game down.
        return failedMap(ParseStatus::ParseError, "the map could not be read");
    }
}

TiledMap parseMapFile(const std::filesystem::path& path)
{
    std::string text;
    // The same per-file cap applies here as in parseMapText.
    switch (diskFiles().read(path, limits::maxFileBytes, text)) {
    case FileRead::NotFound:
        return failedMap(ParseStatus::FileNotFound, "file not found");
    case FileRead::TooLarge:
        return failedMap(ParseStatus::OverLimit, tooLargeFile("the map file"));
    case FileRead::OK:
        break;
    }
    // The map's own folder becomes the base, so the tilesets and templates it names are looked up
    // beside it.
    return parseMapText(text, path.parent_path());
}

} // namespace tiled
