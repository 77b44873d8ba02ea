// The XML side of the map reader: .tmx maps, .tsx tilesets and .tx templates, as Tiled saves
// them by default. They fill the same map as the JSON files do, with the same limits and words;
// where a JSON message names a "field", this one names an "attribute".

#include "map/MapLimits.hpp"
#include "map/MapReading.hpp"
#include "map/TileData.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tiled::reading {

namespace {

using pugi::xml_node;

// A value as a message shows it: on one line, and short.
std::string shown(const char* value)
{
    // Values are cut at 24 characters with "..." after them, and control characters such as line
    // breaks become spaces so the message stays on one line; a 30-character value shows its first
    // 24.
    constexpr std::size_t longestShown = 24;
    std::string text;
    for (const char* c = value; *c && text.size() < longestShown; ++c)
        text += static_cast<unsigned char>(*c) < ' ' ? ' ' : *c;
    if (std::strlen(value) > longestShown)
        text += "...";
    return inQuotes(text);
}

// Declared noreturn, so a caller may end on it without a return statement, as optionalBool does.
[[noreturn]] void failAttribute(const std::string& where, const char* key, const char* wanted, const char* value)
{
    fail(ParseStatus::WrongType,
         where + ": attribute " + inQuotes(key) + " should be " + wanted + ", not " + shown(value));
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A whole decimal integer with an optional sign and nothing else but surrounding white space.
bool parseInteger(const char* text, long long& value, bool& outOfRange)
{
    while (isSpace(*text))
        ++text;
    // After the skipped space the first character must be a digit or a sign; strtoll would
    // otherwise skip other white space itself, such as form feeds, which isSpace does not take.
    if (!*text || !(std::isdigit(static_cast<unsigned char>(*text)) || *text == '-' || *text == '+'))
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    // On overflow strtoll still consumes the digits and returns LLONG_MAX or LLONG_MIN, so the
    // text counts as whole and each caller decides what out of range means.
    outOfRange = errno == ERANGE;
    if (end == text)
        return false;
    while (isSpace(*end))
        ++end;
    // Trailing space is allowed, but anything else, as in "12px", makes the whole value fail.
    return *end == '\0';
}

bool parseNumber(const char* text, double& value)
{
    while (isSpace(*text))
        ++text;
    // strtod reads "nan", "inf" and hexadecimal too; Tiled writes none of them.
    if (!*text || !(std::isdigit(static_cast<unsigned char>(*text)) || *text == '-' || *text == '+' || *text == '.'))
        return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    // isfinite also catches overflow: "1e400" reads as infinity and is refused.
    if (end == text || !std::isfinite(value))
        return false;
    // Hexadecimal such as "0x1A" begins with a digit and so passes the first test; any x in the
    // consumed span rejects it here.
    for (const char* c = text; c != end; ++c)
        if (*c == 'x' || *c == 'X')
            return false;
    while (isSpace(*end))
        ++end;
    return *end == '\0';
}

int toInt(const pugi::xml_attribute& value, const std::string& where, const char* key)
{
    long long number = 0;
    bool outOfRange = false;
    if (!parseInteger(value.value(), number, outOfRange))
        failAttribute(where, key, "an integer", value.value());
    // The range is that of int: "3000000000" parses as a long long but is refused here as
    // InvalidValue, apart from the WrongType of text that is no number.
    if (outOfRange || number > INT_MAX || number < INT_MIN)
        fail(ParseStatus::InvalidValue, where + ": attribute " + inQuotes(key) + " is out of range");
    return static_cast<int>(number);
}

int requireInt(const xml_node& node, const char* key, const std::string& where)
{
    const pugi::xml_attribute value = node.attribute(key);
    if (!value)
        fail(ParseStatus::MissingField, where + ": required attribute " + inQuotes(key) + " is missing");
    return toInt(value, where, key);
}

int optionalInt(const xml_node& node, const char* key, const std::string& where, int fallback = 0)
{
    const pugi::xml_attribute value = node.attribute(key);
    return value ? toInt(value, where, key) : fallback;
}

int requireCount(const xml_node& node, const char* key, const std::string& where)
{
    const int value = requireInt(node, key, where);
    if (value < 0)
        fail(ParseStatus::InvalidValue, where + ": attribute " + inQuotes(key) + " is negative");
    return value;
}

int optionalCount(const xml_node& node, const char* key, const std::string& where)
{
    const int value = optionalInt(node, key, where);
    if (value < 0)
        fail(ParseStatus::InvalidValue, where + ": attribute " + inQuotes(key) + " is negative");
    return value;
}

double optionalNumber(const xml_node& node, const char* key, const std::string& where, double fallback = 0.0)
{
    const pugi::xml_attribute value = node.attribute(key);
    if (!value)
        return fallback;
    double number = 0.0;
    if (!parseNumber(value.value(), number))
        failAttribute(where, key, "a number", value.value());
    return number;
}

// Object coordinates may be fractional; the game works in whole pixels, truncated toward zero.
int optionalPixels(const xml_node& node, const char* key, const std::string& where)
{
    // For example, 12.9 becomes 12 and -3.7 becomes -3; values past int's range are clamped rather
    // than refused, so 1e12 gives INT_MAX.
    const double number = std::trunc(optionalNumber(node, key, where));
    return static_cast<int>(std::clamp(number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A missing attribute reads as "", since pugixml gives an empty value for an absent attribute,
// even on a null node.
std::string optionalString(const xml_node& node, const char* key) { return node.attribute(key).value(); }

// Tiled writes "1" and "0"; "true" and "false" are taken too.
bool optionalBool(const xml_node& node, const char* key, const std::string& where, bool fallback)
{
    const pugi::xml_attribute value = node.attribute(key);
    if (!value)
        return fallback;
    const std::string text = value.value();
    if (text == "1" || text == "true")
        return true;
    if (text == "0" || text == "false")
        return false;
    failAttribute(where, key, "1 or 0", value.value());
}

std::uint32_t toGid(const char* text, const std::string& where, const char* message)
{
    long long number = 0;
    bool outOfRange = false;
    // The flags sit in the top bits, so the whole unsigned 32-bit range is valid; a negative or
    // larger number is refused as WrongType with the caller's message.
    if (!parseInteger(text, number, outOfRange) || outOfRange || number < 0 || number > UINT32_MAX)
        fail(ParseStatus::WrongType, where + ": " + message);
    return static_cast<std::uint32_t>(number);
}

std::uint32_t optionalGid(const xml_node& node, const std::string& where)
{
    const pugi::xml_attribute value = node.attribute("gid");
    return value ? toGid(value.value(), where, "attribute \"gid\" should be a whole number from 0 to 4294967295") : 0;
}

Property readProperty(const xml_node& entry, const std::string& where)
{
    const pugi::xml_attribute name = entry.attribute("name");
    if (!name)
        fail(ParseStatus::MissingField, where + ": a property has no name");
    Property property;
    property.name = name.value();
    const std::string context = where + ", property " + inQuotes(property.name);
    const std::string typeName = optionalString(entry, "type");
    property.type = typeName.empty() ? PropertyType::String : propertyTypeFromName(typeName);
    if (property.type == PropertyType::Class)
        return property; // its members are not read by the game
    const pugi::xml_attribute value = entry.attribute("value");
    // A string of several lines is written as the element's text instead.
    if (!value && (property.type == PropertyType::String || property.type == PropertyType::File)) {
        // Gives "" when the element has no text, as pugixml's text().get() does.
        property.stringValue = entry.text().get();
        return property;
    }
    if (!value)
        fail(ParseStatus::MissingField, context + ": required attribute \"value\" is missing");
    switch (property.type) {
    case PropertyType::Int:
    case PropertyType::Object: {
        long long number = 0;
        bool outOfRange = false;
        if (!parseInteger(value.value(), number, outOfRange))
            failAttribute(context, "value", "an integer", value.value());
        // An out-of-range value is clamped rather than refused: "5000000000" stores 2147483647.
        property.intValue = std::clamp<long long>(number, INT_MIN, INT_MAX);
        break;
    }
    case PropertyType::Float:
        if (!parseNumber(value.value(), property.floatValue))
            failAttribute(context, "value", "a number", value.value());
        break;
    case PropertyType::Bool: {
        const std::string text = value.value();
        // Unlike attributes read by optionalBool, property booleans take only "true" and "false";
        // "1" is refused.
        if (text != "true" && text != "false")
            failAttribute(context, "value", "true or false", value.value());
        property.boolValue = text == "true";
        break;
    }
    // String, Color and File keep the attribute's raw text.
    default:
        property.stringValue = value.value();
        break;
    }
    return property;
}

// Counted as they are read: a list past the map's limit is refused at its first property over.
TiledProperties readProperties(const xml_node& owner, const std::string& where, const Load& load)
{
    TiledProperties properties;
    for (const xml_node& list : owner.children("properties"))
        for (const xml_node& entry : list.children("property")) {
            // The test comes before the push and adds the properties already spent in load, so a
            // map may hold exactly maxProperties in all and the next one fails.
            if (load.properties + properties.list.size() == limits::maxProperties)
                failOverPropertyLimit(where);
            properties.list.push_back(readProperty(entry, where));
        }
    return properties;
}

// What the parser spends is estimated from the text before it runs: the text itself, an element
// (and the text beside it) for every '<', an attribute for every '='.
long long parseBytesAtMost(const std::string& text)
{
    // For example, `<a b="1"/>` counts its 10 bytes plus one element allowance and one attribute
    // allowance.
    long long bytes = static_cast<long long>(text.size());
    for (const char c : text) {
        if (c == '<')
            bytes += limits::parseBytesPerElement;
        else if (c == '=')
            bytes += limits::parseBytesPerAttribute;
    }
    return bytes;
}

// Parses a whole file; `root` is the element it must hold ("map", "tileset", "template").
// External entities are never fetched and none but XML's own five are expanded; a file that
// declares its own is refused rather than read with its references left as text.
std::unique_ptr<pugi::xml_document> parseXml(const std::string& text, const std::string& what, Load& load)
{
    // The bytes are spent before parsing, so an oversized file fails before pugixml builds any
    // tree.
    spendParseBytes(load, parseBytesAtMost(text), what, "XML elements and attributes");
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    // Running out of memory is passed on as bad_alloc rather than reported as a syntax error in
    // the file.
    if (result.status == pugi::status_out_of_memory)
        throw std::bad_alloc();
    if (!result) {
        std::string description = result.description();
        // pugixml's description starts with a capital letter; lowering it fits it after the colon
        // of the message.
        if (!description.empty())
            description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
        fail(ParseStatus::ParseError, what + "XML syntax error at " +
                                          lineAndColumn(text, static_cast<std::size_t>(result.offset)) + ": " +
                                          description);
    }
    for (const xml_node& node : document->children())
        if (node.type() == pugi::node_doctype && std::strchr(node.value(), '['))
            fail(ParseStatus::Unsupported,
                 what + "the file declares entities of its own (a DOCTYPE with \"[...]\"), which the reader does not "
                        "take");
    return document;
}

xml_node requireRoot(const pugi::xml_document& document, const char* name, const std::string& what)
{
    const xml_node root = document.document_element();
    // The message names both elements, so a tileset file given as a map reads "should be a <map>
    // element, not <tileset>".
    if (std::strcmp(root.name(), name) != 0)
        fail(ParseStatus::WrongType, what + " should be a <" + name + "> element, not <" + root.name() + ">");
    return root;
}

bool isImageCollection(const xml_node& tileset)
{
    // A tileset with its own <image> is one sheet even if some of its tiles also carry images;
    // only one without it whose tiles have images counts as a collection.
    if (tileset.child("image"))
        return false;
    for (const xml_node& tile : tileset.children("tile"))
        if (tile.child("image"))
            return true;
    return false;
}

// The fields of a tileset and its image's name as the file writes it.
std::string readTilesetFields(const xml_node& node, const std::string& where, Tileset& tileset)
{
    tileset.name = optionalString(node, "name");
    if (isImageCollection(node))
        refuseImageCollection(where, tileset.name);
    tileset.tileWidth = optionalCount(node, "tilewidth", where);
    tileset.tileHeight = optionalCount(node, "tileheight", where);
    tileset.tileCount = optionalCount(node, "tilecount", where);
    tileset.columns = optionalCount(node, "columns", where);
    tileset.margin = optionalCount(node, "margin", where);
    tileset.spacing = optionalCount(node, "spacing", where);
    // A tileset without <image> yields a null node, whose attributes read as absent, giving sizes
    // of 0 and an empty source.
    const xml_node image = node.child("image");
    const std::string imageWhere = where + ", its image";
    tileset.imageWidth = optionalCount(image, "width", imageWhere);
    tileset.imageHeight = optionalCount(image, "height", imageWhere);
    return withForwardSlashes(optionalString(image, "source"));
}

Tileset readTileset(const xml_node& node, Load& load, std::size_t index)
{
    const std::string where = "tileset " + std::to_string(index + 1);
    Tileset tileset;
    tileset.firstId = requireInt(node, "firstgid", where);
    // Global ids start at 1, because 0 marks an empty cell in tile data.
    if (tileset.firstId < 1)
        fail(ParseStatus::InvalidValue, where + ": attribute \"firstgid\" should be at least 1");
    const std::string source = withForwardSlashes(optionalString(node, "source"));
    // An external tileset takes its fields from the file named by source; the element's other
    // attributes, apart from firstgid, are not read.
    if (!source.empty()) {
        readTilesetFile(load, source, tileset);
        return tileset;
    }
    // An embedded tileset still adds an entry to load.tilesetFiles, left empty.
    load.tilesetFiles.emplace_back();
    // The image of an embedded tileset is already relative to the map's folder, so it is only
    // normalised.
    tileset.image = normalPath(readTilesetFields(node, where, tileset));
    return tileset;
}

// Tiled's CSV: ids parted by commas, with line breaks after some of them.
std::vector<std::uint32_t> readCsv(const char* text, std::size_t count, const std::string& where)
{
    std::vector<std::uint32_t> ids;
    ids.reserve(count);
    const char* c = text;
    while (isSpace(*c))
        ++c;
    std::size_t found = 0;
    while (*c) {
        std::uint64_t id = 0;
        const char* start = c;
        // Digits stop adding up once the value passes UINT32_MAX, so a long run such as
        // "99999999999999999999" cannot overflow the 64-bit sum before it is refused.
        while (std::isdigit(static_cast<unsigned char>(*c)) && id <= UINT32_MAX)
            id = id * 10 + static_cast<std::uint64_t>(*c++ - '0');
        if (c == start || id > UINT32_MAX)
            fail(ParseStatus::WrongType, where + ": tile ids should be whole numbers from 0 to 4294967295");
        // Ids past the expected count are counted but not kept, so the message can give the true
        // total while memory stays at count.
        if (++found <= count)
            ids.push_back(static_cast<std::uint32_t>(id));
        while (isSpace(*c))
            ++c;
        if (*c == ',') {
            ++c;
            while (isSpace(*c))
                ++c;
            // A comma must be followed by another id, so "1,2," is refused.
            if (!*c)
                fail(ParseStatus::WrongType, where + ": tile ids should be whole numbers from 0 to 4294967295");
        } else if (*c) {
            fail(ParseStatus::WrongType, where + ": tile ids should be whole numbers from 0 to 4294967295");
        }
    }
    // For example, "1,2,3" read for a 2 x 2 layer fails with "tile data holds 3 ids, expected 4".
    if (found != count)
        fail(ParseStatus::InvalidValue,
             where + ": tile data holds " + std::to_string(found) + " ids, expected " + std::to_string(count));
    return ids;
}

std::vector<std::uint32_t> readTileData(const xml_node& layer, std::size_t count, const std::string& where)
{
    const xml_node data = layer.child("data");
    if (!data)
        fail(ParseStatus::MissingField, where + ": required element <data> is missing");
    const std::string encoding = optionalString(data, "encoding");
    const std::string compression = optionalString(data, "compression");
    if (encoding == "csv")
        return readCsv(data.text().get(), count, where);
    if (encoding.empty()) {
        // The oldest layout: one <tile gid="..."/> per cell.
        std::vector<std::uint32_t> ids;
        ids.reserve(count);
        std::size_t found = 0;
        for (const xml_node& tile : data.children("tile"))
            if (++found <= count)
                ids.push_back(optionalGid(tile, where));
        if (found != count)
            fail(ParseStatus::InvalidValue,
                 where + ": tile data holds " + std::to_string(found) + " ids, expected " + std::to_string(count));
        return ids;
    }
    if (encoding != "base64")
        fail(ParseStatus::Unsupported, where + ": unknown encoding " + inQuotes(encoding));
    // Only the compression's name is checked here; decoding and matching the ids against count are
    // left to decodeTileData.
    if (!compression.empty() && compression != "zlib" && compression != "gzip" && compression != "zstd")
        fail(ParseStatus::Unsupported, where + ": unsupported compression " + inQuotes(compression));
    std::vector<std::uint32_t> ids;
    std::string error;
    if (!decodeTileData(data.text().get(), compression, count, ids, error))
        fail(ParseStatus::InvalidValue, where + ": " + error);
    return ids;
}

ObjectFields readFields(const xml_node& node, const std::string& where, const Load& load)
{
    ObjectFields fields;
    // Each field is set only when its attribute is present and is otherwise left at ObjectFields'
    // default, before takeFields combines it with the template.
    if (node.attribute("name"))
        fields.name = optionalString(node, "name");
    if (node.attribute("type"))
        fields.type = optionalString(node, "type");
    if (node.attribute("class"))
        fields.className = optionalString(node, "class");
    if (node.attribute("width"))
        fields.width = optionalPixels(node, "width", where);
    if (node.attribute("height"))
        fields.height = optionalPixels(node, "height", where);
    if (node.attribute("gid"))
        fields.gid = optionalGid(node, where);
    fields.properties = readProperties(node, where, load);
    return fields;
}

Object readObject(const xml_node& node, const std::string& layerWhere, std::size_t index, Load& load)
{
    const std::string where = layerWhere + ", object " + std::to_string(index + 1);
    Object object;
    object.templateFile = withForwardSlashes(optionalString(node, "template"));
    // The template is loaded before any attribute of the object is read; the pointer is null when
    // the object names no template.
    const TemplateObject* file =
        object.templateFile.empty() ? nullptr : &loadTemplate(load, object.templateFile, where);
    object.id = optionalInt(node, "id", where);
    // x and y come only from the element, never from a template.
    object.x = optionalPixels(node, "x", where);
    object.y = optionalPixels(node, "y", where);
    takeFields(load, readFields(node, where, load), file, object,
               where + ": template " + inQuotes(object.templateFile));
    // The properties are spent only after takeFields, so the count is that of the finished object.
    spendProperties(load, object.properties.list.size(), where);
    return object;
}

// The layer type, as the JSON files name it, of an element; "" for an element that is no layer.
const char* layerType(const xml_node& node)
{
    // Maps XML element names to the JSON type names, so "layer" becomes "tilelayer" and the rest
    // keep their names.
    static const std::pair<const char*, const char*> types[] = {
        {"layer", "tilelayer"}, {"objectgroup", "objectgroup"}, {"imagelayer", "imagelayer"}, {"group", "group"}};
    for (const auto& [element, type] : types)
        if (std::strcmp(node.name(), element) == 0)
            return type;
    return "";
}

void readLayers(const xml_node& parent, Load& load, const Group& group, std::vector<Layer>& layers);

void readLayer(const xml_node& node, std::size_t index, Load& load, const Group& group, std::vector<Layer>& layers)
{
    // A layer is first named by its position, counted from 1 within its parent, as in "layer 2 of
    // group "Dungeon""; once its name is read, messages use its full path instead.
    std::string where =
        "layer " + std::to_string(index + 1) + (group.path.empty() ? "" : " of group " + inQuotes(group.path));
    // The layer is counted before anything else is read, so group layers count toward the layer
    // budget too.
    countLayer(load, where);
    Layer layer;
    layer.group = group.path;
    layer.name = optionalString(node, "name");
    if (!layer.name.empty())
        where = "layer " + inQuotes(layerPath(layer));
    layer.id = optionalInt(node, "id", where);
    layer.type = layerType(node);
    // Offsets add up through nested groups; they are summed in double, then narrowed by toFloat.
    layer.offsetX = toFloat(static_cast<double>(group.offsetX) + optionalNumber(node, "offsetx", where));
    layer.offsetY = toFloat(static_cast<double>(group.offsetY) + optionalNumber(node, "offsety", where));
    // Opacity is clamped to 0..1 and multiplied down the groups: 0.8 inside a group at 0.5 gives
    // 0.4.
    layer.opacity =
        group.opacity * static_cast<float>(std::clamp(optionalNumber(node, "opacity", where, 1.0), 0.0, 1.0));
    // A layer is hidden whenever any group around it is hidden.
    layer.visible = group.visible && optionalBool(node, "visible", where, true);
    layer.properties = readProperties(node, where, load);
    spendProperties(load, layer.properties.list.size(), where);
    LayerLooks looks;
    // Parallax and tint are read only to be passed to noteUndrawn, with 1.0 and "" when they are
    // absent.
    looks.parallaxX = optionalNumber(node, "parallaxx", where, 1.0);
    looks.parallaxY = optionalNumber(node, "parallaxy", where, 1.0);
    looks.tint = optionalString(node, "tintcolor");
    noteUndrawn(load, where, layer.type, looks);

    if (layer.type == "group") {
        // The depth is checked before descending, so nesting is refused at the limit instead of
        // recursing further; a group returns without being pushed.
        checkGroupDepth(group.depth + 1, where);
        const Group inner{layerPath(layer), group.depth + 1, layer.offsetX,
                          layer.offsetY,    layer.opacity,   layer.visible};
        readLayers(node, load, inner, layers);
        return;
    }
    if (layer.type == "tilelayer") {
        // Cells are spent before readTileData reserves width x height ids, so an oversized layer
        // fails before that allocation; the product is taken in size_t so that 50000 x 50000 does
        // not overflow int.
        layer.width = requireCount(node, "width", where);
        layer.height = requireCount(node, "height", where);
        spendCells(load, layer.width, layer.height, where);
        layer.data =
            readTileData(node, static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height), where);
    } else if (layer.type == "objectgroup") {
        const auto objects = node.children("object");
        // The objects are counted and spent before any of them is read, so an oversized list fails
        // at once.
        const auto count = static_cast<std::size_t>(std::distance(objects.begin(), objects.end()));
        spendObjects(load, count, where);
        layer.objects.reserve(count);
        std::size_t i = 0;
        for (const xml_node& object : objects) {
            layer.objects.push_back(readObject(object, where, i, load));
            countCharacter(load, layer.objects.back(), where + ", object " + std::to_string(i + 1));
            ++i;
        }
    }
    // Image layers are pushed with no data and no objects; their looks were only noted.
    layers.push_back(std::move(layer));
}

void readLayers(const xml_node& parent, Load& load, const Group& group, std::vector<Layer>& layers)
{
    std::size_t index = 0;
    // Elements that are no layer, such as <properties> or <tileset>, are skipped and take no
    // index, so layers are numbered among their own kind.
    for (const xml_node& node : parent.children())
        if (*layerType(node))
            readLayer(node, index++, load, group, layers);
}

} // namespace

TiledMap readXmlMap(const std::string& text, Load& load)
{
    const auto document = parseXml(text, "", load);
    const xml_node root = requireRoot(*document, "map", "the map");
    const std::string where = "map";
    TiledMap map;
    // An infinite map is refused before its size or any layer is read.
    map.infinite = optionalBool(root, "infinite", where, false);
    if (map.infinite)
        refuseInfinite();
    checkOrientation(optionalString(root, "orientation"));
    map.width = requireCount(root, "width", where);
    map.height = requireCount(root, "height", where);
    // Tile sizes are read as plain integers; checkTileSize judges their values once the properties
    // are read.
    map.tileWidth = requireInt(root, "tilewidth", where);
    map.tileHeight = requireInt(root, "tileheight", where);
    map.properties = readProperties(root, where, load);
    spendProperties(load, map.properties.list.size(), where);
    checkTileSize(map.tileWidth, map.tileHeight);

    for (const xml_node& tileset : root.children("tileset")) {
        // The limit is tested before the push, so a map holds at most maxTilesets, and the size
        // before the push is the new tileset's index.
        if (map.tilesets.size() == limits::maxTilesets)
            fail(ParseStatus::OverLimit,
                 "map: more than " + std::to_string(limits::maxTilesets) + " tilesets, the limit for one map");
        map.tilesets.push_back(readTileset(tileset, load, map.tilesets.size()));
    }
    // Set only after the last push: pushing may reallocate the vector and would leave an earlier
    // pointer dangling. Layers are read after this point.
    load.tilesets = &map.tilesets;

    // A default Group stands for the top level.
    readLayers(root, load, Group{}, map.layers);
    finishMap(map, load);
    return map;
}

void readXmlTileset(const std::string& text, const std::string& what, const std::string& key, Load& load,
                    Tileset& tileset)
{
    // `what` is made the prefix of each message, where the map passes "".
    const auto document = parseXml(text, what + ": ", load);
    const xml_node root = requireRoot(*document, "tileset", what);
    // The image is relative to the tileset file; fold the tileset's folder in.
    const std::string image = readTilesetFields(root, what, tileset);
    if (!image.empty())
        tileset.image = normalPath(std::filesystem::path(key).parent_path() / image);
}

TemplateObject readXmlTemplate(const std::string& text, const std::string& what, const std::string& key, Load& load)
{
    const auto document = parseXml(text, what + ": ", load);
    const xml_node root = document->document_element();
    // The root is checked here by hand rather than with requireRoot, and a wrong element fails as
    // InvalidValue with its own wording.
    if (std::strcmp(root.name(), "template") != 0)
        fail(ParseStatus::InvalidValue,
             what + " is no object template (its element should be <template>, not <" + root.name() + ">)");
    const xml_node object = root.child("object");
    if (!object)
        fail(ParseStatus::MissingField, what + ": required element <object> is missing");
    TemplateObject loaded;
    // A template for a tile object carries its own tileset: firstgid and a source path that is
    // folded into the template's folder, as a tileset image is.
    if (const xml_node tileset = root.child("tileset")) {
        loaded.tilesetFirstId = requireInt(tileset, "firstgid", what + ", its tileset");
        const std::string source = withForwardSlashes(optionalString(tileset, "source"));
        loaded.tilesetFile = normalPath(std::filesystem::path(key).parent_path() / source);
    }
    loaded.fields = readFields(object, what, load);
    return loaded;
}

} // namespace tiled::reading
