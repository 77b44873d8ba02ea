#pragma once

#include "map/FileSource.hpp"
#include "map/TiledMap.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the map's two readers (JSON: JsonMapReader, XML: XmlMapReader) share: the budgets one map
// load spends (MapLimits.hpp), the files a map names in either format, and the rules that do not
// depend on how the map was written. Only the map reader's own files include this.
namespace tiled::reading {

// Raised by the readers only; parseMapText turns it into the map's status and error.
struct MapFailure {
    ParseStatus status;
    std::string message;
};

[[noreturn]] void fail(ParseStatus status, const std::string& message);

std::string inQuotes(const std::string& text);
std::string withForwardSlashes(std::string path);
std::string normalPath(const std::filesystem::path& path);
std::string inMebibytes(std::size_t bytes);
std::string tooLargeFile(const std::string& what);
// "line 3, column 7" of a byte offset, both counted from 1.
std::string lineAndColumn(const std::string& text, std::size_t offset);
float toFloat(double value);
PropertyType propertyTypeFromName(const std::string& name);

// Whether a file's text is XML (a .tmx, .tsx or .tx file) rather than JSON: its first character
// past white space and a byte order mark is '<'. The text decides, not the file's name.
bool isXmlText(const std::string& text);

// The fields of a map object, or of its template, as the file sets them: a template sets some, an
// object placed from one sets those it changes.
struct ObjectFields {
    std::optional<std::string> name;
    std::optional<std::string> type;
    std::optional<std::string> className;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<std::uint32_t> gid; // in a template, numbered from the template's own tileset
    TiledProperties properties;
};

// An object template (.tj or .tx).
struct TemplateObject {
    ObjectFields fields;
    std::string tilesetFile; // from the map's folder; "" when the template is no tile object
    int tilesetFirstId = 0;
};

// What one map load has spent of its budgets, and what its files share.
struct Load {
    Load(const FileSource& source, std::filesystem::path folder) : files(source), mapFolder(std::move(folder)) {}

    const FileSource& files;
    std::filesystem::path mapFolder;
    std::size_t bytes = 0;
    long long parseBytes = 0;
    long long cells = 0;
    std::size_t layers = 0;
    std::size_t objects = 0;
    std::size_t properties = 0;
    std::map<std::string, std::size_t> characters;   // objects by their "ObjectGroup"
    std::map<std::string, TemplateObject> templates; // by path from the map's folder
    std::vector<std::string> tilesetFiles;           // per tileset of the map, "" when embedded
    std::vector<std::string> undrawn;                // becomes TiledMap::undrawn
    const std::vector<Tileset>* tilesets = nullptr;
};

void spendBytes(Load& load, std::size_t bytes, const std::string& what);
void spendProperties(Load& load, std::size_t count, const std::string& where);
[[noreturn]] void failOverPropertyLimit(const std::string& where);
// What a parser may spend, estimated before it runs (`what` prefixes the message, "" for the map).
// `values` names what the parser makes, in the plural ("JSON values").
void spendParseBytes(Load& load, long long bytes, const std::string& what, const char* values);
// A file the map names, looked up from the map's folder.
std::string readNamedFile(Load& load, const std::string& relative, const std::string& what);

// The checks every layer passes whatever the format: the count of layers, the depth of groups,
// the cells of tile layers and the count of objects.
void countLayer(Load& load, const std::string& where);
void checkGroupDepth(int depth, const std::string& where);
void spendCells(Load& load, int width, int height, const std::string& where);
void spendObjects(Load& load, std::size_t count, const std::string& where);
// Characters cost the game far more than their objects cost the reader: each is counted against
// its kind's limit as it is read.
void countCharacter(Load& load, const Object& object, const std::string& where);

// The refusals of a map's header and tilesets, with the words a designer needs.
[[noreturn]] void refuseInfinite();
// "" (older files write none) and "orthogonal" pass.
void checkOrientation(const std::string& orientation);
[[noreturn]] void refuseImageCollection(const std::string& where, const std::string& name);
void checkTileSize(int width, int height);

// The features of a layer (or a group) the game reads past without drawing, noted by name.
struct LayerLooks {
    double parallaxX = 1.0;
    double parallaxY = 1.0;
    std::string tint; // "" or Tiled's "#AARRGGBB"/"#RRGGBB"
};
void noteUndrawn(Load& load, const std::string& layerWhere, const std::string& type, const LayerLooks& looks);

// An object template, read once per map from whichever format its file is in.
const TemplateObject& loadTemplate(Load& load, const std::string& file, const std::string& objectWhere);
// An external tileset file's fields, from whichever format it is in; `source` is from the map's folder.
void readTilesetFile(Load& load, const std::string& source, Tileset& tileset);

// The object's name, type, size, picture and properties: its own fields, and where it leaves
// one out, its template's (`file` may be null).
void takeFields(Load& load, ObjectFields own, const TemplateObject* file, Object& object,
                const std::string& templateWhere);

// What a group layer hands down to the layers inside it.
struct Group {
    std::string path;
    int depth = 0;
    float offsetX = 0.f;
    float offsetY = 0.f;
    float opacity = 1.f;
    bool visible = true;
};

// Once every layer is read: the overlapping tilesets, the spawners against the grid, what the
// game does not draw.
void finishMap(TiledMap& map, Load& load);

// The two formats' own readers. Each fills what the other does from its own kind of file;
// `what` names the file in messages ("tileset file \"a.tsx\""), `key` is its path from the map's
// folder.
TiledMap readJsonMap(const std::string& text, Load& load);
void readJsonTileset(const std::string& text, const std::string& what, const std::string& key, Load& load,
                     Tileset& tileset);
TemplateObject readJsonTemplate(const std::string& text, const std::string& what, const std::string& key, Load& load);
TiledMap readXmlMap(const std::string& text, Load& load);
void readXmlTileset(const std::string& text, const std::string& what, const std::string& key, Load& load,
                    Tileset& tileset);
TemplateObject readXmlTemplate(const std::string& text, const std::string& what, const std::string& key, Load& load);

} // namespace tiled::reading
