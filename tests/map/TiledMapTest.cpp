/*
 * Tests the Tiled JSON map reader, parseMapText and parseMapFile: tile data in each encoding and
 * compression, map, tileset, layer and object fields, typed property reads, group layers, object
 * templates, tileset overlap warnings and the status and message given for each kind of malformed
 * input. Most cases build map text with mapWithLayer and parse it with the fixture folder as the
 * folder that names of external files are taken from; the rest read fixture maps. Failure cases
 * check four things each: the status, a piece of the message, that the message is one line, and
 * that no layers or tilesets are left behind.
 */
#include "map/TiledMap.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tiled;

namespace {

// Comes from the build as QUILLMERE_FIXTURE_DIR; parseMapText takes it as the map's folder, so
// names such as "templates/wall.tj" or "none.tsj" in text maps are looked up under it.
const std::filesystem::path fixtures = QUILLMERE_FIXTURE_DIR;

// A 2 x 2 map with one tile layer whose fields are given; everything else as Tiled writes it.
std::string mapWithLayer(const std::string& layerFields, const std::string& mapFields = "",
                         const std::string& layerSize = R"("width":2,"height":2)")
{
    // mapFields lands between "orientation" and "tilesets", so it must end in a comma. layerFields
    // lands last in the layer, and the closing "}]}" is appended after it, so a caller may close
    // the layer early and open more (validLayer + "},{...group...") to get several layers. The
    // "infinite" case repeats "infinite" after the built-in false one and expects Unsupported, so
    // the reader has to take the later of two equal keys.
    return R"({"type":"map","version":"1.10","width":2,"height":2,"tilewidth":32,"tileheight":32,)"
           R"("infinite":false,"orientation":"orthogonal",)" +
           mapFields + R"("tilesets":[],"layers":[{"type":"tilelayer","name":"Ground",)" + layerSize + "," +
           layerFields + "}]}";
}

// Four ids fill the 2 x 2 layer; the third carries the flipHorizontal flag over tile 3, which is
// how 2147483651 appears in the JSON array cases.
const std::vector<std::uint32_t> expectedIds = {1, 2, flipHorizontal | 3, 4};

// Every spelling of the same four ids must read to expectedIds: a plain array, an array marked
// "csv", base64 with no compression or an empty compression name, base64 with no padding and a
// line break in it, and base64 over zlib, gzip and zstd.
TEST(TiledMapReader, ReadsTileDataInEveryEncoding)
{
    struct Case {
        const char* name;
        std::string fields;
    };
    const Case cases[] = {
        {"json array", R"("data":[1,2,2147483651,4])"},
        {"csv named", R"("encoding":"csv","data":[1,2,2147483651,4])"},
        {"base64", R"("encoding":"base64","data":"AQAAAAIAAAADAACABAAAAA==")"},
        {"base64 empty compression", R"("encoding":"base64","compression":"","data":"AQAAAAIAAAADAACABAAAAA==")"},
        {"base64 unpadded, wrapped", R"("encoding":"base64","data":"AQAAAAIAAAAD\nAACABAAAAA")"},
        {"zlib", R"("encoding":"base64","compression":"zlib","data":"eJxjZGBgYAJiZgaGBhYgDQAC4ACL")"},
        {"gzip", R"("encoding":"base64","compression":"gzip","data":"H4sIAAAAAAACA2NkYGBgAmJmBoYGFiANAH1k4x4QAAAA")"},
        {"zstd", R"("encoding":"base64","compression":"zstd","data":"KLUv/QRYgQAAAQAAAAIAAAADAACABAAAANU+CCQ=")"},
    };
    for (const auto& c : cases) {
        const TiledMap map = parseMapText(mapWithLayer(c.fields), fixtures);
        ASSERT_EQ(map.status, ParseStatus::OK) << c.name << ": " << map.error;
        ASSERT_EQ(map.layers.size(), 1u) << c.name;
        EXPECT_EQ(map.layers[0].data, expectedIds) << c.name;
        // plainId drops the flag bits, so the flipped third id reads as bare tile 3.
        EXPECT_EQ(plainId(map.layers[0].data[2]), 3u) << c.name;
    }
}

// The text keeps fields the reader has no use for (tiledversion, compressionlevel, nextobjectid,
// wangsets, draworder) and gives "version" as a number, where mapWithLayer gives it as a string;
// the parse must still succeed with an empty error.
TEST(TiledMapReader, ReadsAMapAsTiledWritesIt)
{
    const std::string text = R"({
      "type":"map", "version":1.2, "tiledversion":"1.2.1", "compressionlevel":-1, "nextobjectid":4,
      "width":3, "height":1, "tilewidth":16, "tileheight":24, "infinite":false,
      "tilesets":[{"firstgid":1, "name":"dungeon", "image":"Textures\\tiles.png", "imagewidth":64,
                   "imageheight":48, "tilewidth":16, "tileheight":24, "tilecount":8, "columns":4,
                   "margin":0, "spacing":0, "wangsets":[]}],
      "layers":[
        {"type":"tilelayer", "id":1, "name":"Floor", "width":3, "height":1, "data":[1,0,8], "opacity":1,
         "properties":[{"name":"LayerNr", "type":"int", "value":2}]},
        {"type":"objectgroup", "id":2, "name":"Things", "draworder":"topdown",
         "properties":[{"name":"LayerNr", "type":"int", "value":5}],
         "objects":[
           {"id":7, "name":"hero", "class":"Hero", "x":10.7, "y":-3.9, "width":48, "height":47.5,
            "rotation":0, "visible":true,
            "properties":[{"name":"ObjectGroup", "type":"string", "value":"Player"},
                          {"name":"Health", "type":"int", "value":200},
                          {"name":"Mass", "type":"float", "value":1},
                          {"name":"isTrigger", "type":"bool", "value":true},
                          {"name":"Tint", "type":"color", "value":"#ff00ff00"},
                          {"name":"Note", "value":"untyped reads as a string"}]},
           {"id":8, "name":"", "type":"Crate", "x":0, "y":0, "point":true}]}]})";
    const TiledMap map = parseMapText(text, fixtures);
    ASSERT_EQ(map.status, ParseStatus::OK) << map.error;
    EXPECT_EQ(map.error, "");
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 1);
    EXPECT_EQ(map.tileWidth, 16);
    EXPECT_EQ(map.tileHeight, 24);
    EXPECT_FALSE(map.infinite);

    ASSERT_EQ(map.tilesets.size(), 1u);
    const Tileset& tileset = map.tilesets[0];
    EXPECT_EQ(tileset.name, "dungeon");
    // The backslash in "Textures\\tiles.png" comes back as a forward slash.
    EXPECT_EQ(tileset.image, "Textures/tiles.png");
    EXPECT_EQ(tileset.firstId, 1);
    EXPECT_EQ(tileset.tileCount, 8);
    EXPECT_EQ(tileset.columns, 4);

    ASSERT_EQ(map.layers.size(), 2u);
    EXPECT_EQ(map.layers[0].name, "Floor");
    EXPECT_EQ(map.layers[0].data, (std::vector<std::uint32_t>{1, 0, 8}));
    EXPECT_EQ(map.layers[0].properties.getInt("LayerNr"), 2);
    const Layer& things = map.layers[1];
    EXPECT_EQ(things.type, "objectgroup");
    // An object group has no size or tile data of its own, so width and height read 0 and data
    // stays empty.
    EXPECT_EQ(things.width, 0);
    EXPECT_EQ(things.height, 0);
    EXPECT_TRUE(things.data.empty());
    ASSERT_EQ(things.objects.size(), 2u);

    const Object& hero = things.objects[0];
    EXPECT_EQ(hero.id, 7);
    EXPECT_EQ(hero.name, "hero");
    // The object gives its kind as "class", yet it lands in type; the crate at 186 uses the older
    // "type" field, and both fill the same member.
    EXPECT_EQ(hero.type, "Hero");
    // Fractional positions and sizes are cut toward zero: 10.7 gives 10 and -3.9 gives -3, not -4,
    // and 47.5 gives 47.
    EXPECT_EQ(hero.x, 10);
    EXPECT_EQ(hero.y, -3);
    EXPECT_EQ(hero.width, 48);
    EXPECT_EQ(hero.height, 47);
    EXPECT_EQ(things.objects[1].type, "Crate");

    // Each value read as its own type and as every other: the wrong type gives the neutral value.
    const TiledProperties& p = hero.properties;
    // One row per property: the value expected from each of the four typed getters.
    struct Read {
        const char* name;
        int asInt;
        float asFloat;
        bool asBool;
        std::string asString;
    };
    // Only the getter matching a property's type returns its value; every other gives 0, 0.f,
    // false or "". So the float Mass reads 0 as an int, the color Tint reads "" even as a string,
    // a property written without a type reads as a string, and a missing name gives neutral values
    // everywhere.
    const Read reads[] = {
        {"ObjectGroup", 0, 0.f, false, "Player"},
        {"Health", 200, 0.f, false, ""},
        {"Mass", 0, 1.f, false, ""},
        {"isTrigger", 0, 0.f, true, ""},
        {"Tint", 0, 0.f, false, ""},
        {"Note", 0, 0.f, false, "untyped reads as a string"},
        {"Missing", 0, 0.f, false, ""},
    };
    for (const auto& r : reads) {
        EXPECT_EQ(p.getInt(r.name), r.asInt) << r.name;
        EXPECT_EQ(p.getFloat(r.name), r.asFloat) << r.name;
        EXPECT_EQ(p.getBool(r.name), r.asBool) << r.name;
        EXPECT_EQ(p.getString(r.name), r.asString) << r.name;
    }
    // has is true for Tint although no getter returns its value, and names must match exactly:
    // "objectgroup" does not find "ObjectGroup".
    EXPECT_TRUE(p.has("Tint"));
    EXPECT_FALSE(p.has("objectgroup"));
}

// Older maps give properties as one object of name to value, with the types in a separate
// "propertytypes" object; both must be read together to type the values.
TEST(TiledMapReader, ReadsPropertiesOfOldMapsWrittenAsOneObject)
{
    const TiledMap map =
        parseMapText(mapWithLayer(R"("data":[0,0,0,0],"properties":{"LayerNr":2,"Speed":1.5,"Name":"x"},)"
                                  R"("propertytypes":{"LayerNr":"int","Speed":"float","Name":"string"})"),
                     fixtures);
    ASSERT_EQ(map.status, ParseStatus::OK) << map.error;
    const TiledProperties& p = map.layers[0].properties;
    EXPECT_EQ(p.getInt("LayerNr"), 2);
    EXPECT_FLOAT_EQ(p.getFloat("Speed"), 1.5f);
    EXPECT_EQ(p.getString("Name"), "x");
}

TEST(TiledMapReader, ExternalTilesetImageIsNamedFromTheMapsFolder)
{
    // The tileset's fields come from the fixture file it points to, and its image name is
    // rewritten so that it is taken from the map's folder, which the exists check at 238 confirms.
    const TiledMap map = parseMapFile(fixtures / "external_tileset.tmj");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.error;
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].name, "outdoor");
    EXPECT_EQ(map.tilesets[0].firstId, 1);
    EXPECT_EQ(map.tilesets[0].tileCount, 16);
    EXPECT_EQ(map.tilesets[0].image, "test_tiles.png");
    EXPECT_TRUE(std::filesystem::exists(fixtures / map.tilesets[0].image));
}

// Each malformed input must give a specific status and a message naming the fault and where it is.
TEST(TiledMapReader, SaysWhyAMalformedMapIsRejected)
{
    // errorPart only has to appear somewhere in the message, so the message may carry more context
    // around it.
    struct Case {
        const char* name;
        std::string text;
        ParseStatus status;
        const char* errorPart;
    };
    // Exactly four ids for the 2 x 2 layer, so cases built on it fail only for the fault they add.
    const std::string validLayer = R"("data":[1,2,3,4])";
    // Worked positions: in "truncated" the third line, ` "height": `, is 11 characters, so column
    // 12 is just past its end; in "number too large" column 12 is where 1e400 begins. "layer too
    // big" asks for 100000 x 100000 tiles and must fail on the count before the empty data is
    // measured. "zlib of five ids" exceeds the 16 bytes four 32-bit ids need. 4294967296 is 2^32,
    // one past the largest 32-bit id. 100000 nested brackets must still give WrongType, as a
    // shallow array does.
    const Case cases[] = {
        {"empty text", "", ParseStatus::ParseError, "JSON syntax error at line 1, column 1"},
        {"truncated", "{\n \"width\": 2,\n \"height\": ", ParseStatus::ParseError, "at line 3, column 12"},
        {"not an object", "[1, 2]", ParseStatus::WrongType, "the map should be a JSON object"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), ParseStatus::WrongType,
         "the map should be a JSON object"},
        {"missing width", R"({"height":2,"tilewidth":32,"tileheight":32,"layers":[]})", ParseStatus::MissingField,
         "required field \"width\" is missing"},
        {"missing layers", R"({"width":2,"height":2,"tilewidth":32,"tileheight":32})", ParseStatus::MissingField,
         "\"layers\""},
        {"width as text", R"({"width":"2","height":2,"tilewidth":32,"tileheight":32,"layers":[]})",
         ParseStatus::WrongType, "\"width\" should be an integer, not string"},
        {"fractional width", R"({"width":2.5,"height":2,"tilewidth":32,"tileheight":32,"layers":[]})",
         ParseStatus::WrongType, "\"width\" should be an integer"},
        {"negative height", R"({"width":2,"height":-2,"tilewidth":32,"tileheight":32,"layers":[]})",
         ParseStatus::InvalidValue, "\"height\" is negative"},
        {"huge width", R"({"width":99999999999,"height":2,"tilewidth":32,"tileheight":32,"layers":[]})",
         ParseStatus::InvalidValue, "\"width\" is out of range"},
        {"zero tile width", R"({"width":2,"height":2,"tilewidth":0,"tileheight":32,"layers":[]})",
         ParseStatus::InvalidValue, "tile size 0 x 32"},
        {"infinite", mapWithLayer(validLayer, R"("infinite":true,)"), ParseStatus::Unsupported, "infinite"},
        {"layers not a list", R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":{}})",
         ParseStatus::WrongType, "\"layers\" should be an array"},
        {"layer not an object", R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[3]})",
         ParseStatus::WrongType, "layer 1 should be a JSON object"},
        {"layer without type", R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[{"name":"A"}]})",
         ParseStatus::MissingField, "layer \"A\": required field \"type\""},
        {"layer too big", mapWithLayer(R"("data":[])", "", R"("width":100000,"height":100000)"), ParseStatus::OverLimit,
         "100000 x 100000 tiles are too many"},
        {"layer width negative", mapWithLayer(validLayer, "", R"("width":-2,"height":2)"), ParseStatus::InvalidValue,
         "\"width\" is negative"},
        {"data missing", mapWithLayer(R"("opacity":1)"), ParseStatus::MissingField, "\"data\" is missing"},
        {"data short", mapWithLayer(R"("data":[1,2,3])"), ParseStatus::InvalidValue, "holds 3 ids, expected 4"},
        {"data long", mapWithLayer(R"("data":[1,2,3,4,5])"), ParseStatus::InvalidValue, "holds 5 ids, expected 4"},
        {"negative id", mapWithLayer(R"("data":[1,-2,3,4])"), ParseStatus::WrongType, "tile ids"},
        {"id as text", mapWithLayer(R"("data":[1,"2",3,4])"), ParseStatus::WrongType, "tile ids"},
        {"id past 32 bits", mapWithLayer(R"("data":[1,4294967296,3,4])"), ParseStatus::WrongType, "tile ids"},
        {"data as object", mapWithLayer(R"("data":{})"), ParseStatus::WrongType, "\"data\" should be an array"},
        {"bad base64", mapWithLayer(R"("encoding":"base64","data":"AQAA!AIAAAADAACABAAAAA==")"),
         ParseStatus::InvalidValue, "invalid base64 character at position 5"},
        {"base64 broken end", mapWithLayer(R"("encoding":"base64","data":"AQAAAAIAAAADAACABAAAAAA=A")"),
         ParseStatus::InvalidValue, "invalid base64"},
        {"base64 too short", mapWithLayer(R"("encoding":"base64","data":"AQAAAAIAAAADAACA")"),
         ParseStatus::InvalidValue, "holds 3 ids, expected 4"},
        {"base64 as number", mapWithLayer(R"("encoding":"base64","data":12)"), ParseStatus::WrongType,
         "\"data\" should be a base64 string"},
        {"zlib of five ids",
         mapWithLayer(R"("encoding":"base64","compression":"zlib",)"
                      R"("data":"eJxjZGBgYAJiZiBmAWJWIAYAAKAAEA==")"),
         ParseStatus::InvalidValue, "more than 16 bytes"},
        {"zlib cut short", mapWithLayer(R"("encoding":"base64","compression":"zlib","data":"eJxjZGBgYAJiZgaGBhYg")"),
         ParseStatus::InvalidValue, "ends too early"},
        {"gzip that is zlib",
         mapWithLayer(R"("encoding":"base64","compression":"gzip",)"
                      R"("data":"eJxjZGBgYAJiZgaGBhYgDQAC4ACL")"),
         ParseStatus::InvalidValue, "corrupt compressed data"},
        {"zlib with bytes after its end",
         mapWithLayer(R"("encoding":"base64","compression":"zlib",)"
                      R"("data":"eJxjZGBgYAJiZgaGBhYgDQAC4ACLAAAA")"),
         ParseStatus::InvalidValue, "data follows the end of the compressed stream"},
        {"zstd with bytes after its end",
         mapWithLayer(R"("encoding":"base64","compression":"zstd",)"
                      R"("data":"KLUv/QRYgQAAAQAAAAIAAAADAACABAAAANU+CCR4eA==")"),
         ParseStatus::InvalidValue, "data follows the end of the compressed stream"},
        {"zstd cut short",
         mapWithLayer(R"("encoding":"base64","compression":"zstd",)"
                      R"("data":"KLUv/QRYgQAAAQAAAAIAAAADAACABAAAANU=")"),
         ParseStatus::InvalidValue, "compressed data"},
        {"zstd that is zlib",
         mapWithLayer(R"("encoding":"base64","compression":"zstd",)"
                      R"("data":"eJxjZGBgYAJiZgaGBhYgDQAC4ACL")"),
         ParseStatus::InvalidValue, "corrupt compressed data"},
        {"number too large", "{\"width\": 2,\n \"height\": 1e400}", ParseStatus::InvalidValue,
         "a number too large to read at line 2, column 12: 1e400"},
        {"group without layers", mapWithLayer(validLayer + R"(},{"type":"group","name":"G")"),
         ParseStatus::MissingField, "layer \"G\": required field \"layers\" is missing"},
        {"missing template",
         R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[{"type":"objectgroup","name":"O",)"
         R"("objects":[{"id":1,"template":"templates/gone.tj","x":0,"y":0}]}]})",
         ParseStatus::FileNotFound, "layer \"O\", object 1: template \"templates/gone.tj\" not found"},
        {"broken template", "@template_broken.tmj", ParseStatus::ParseError,
         "layer \"Things\", object 1: template \"templates/broken.tj\": JSON syntax error"},
        {"a map as template",
         R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[{"type":"objectgroup","name":"O",)"
         R"("objects":[{"id":1,"template":"templates.tmj","x":0,"y":0}]}]})",
         ParseStatus::InvalidValue, "template \"templates.tmj\" is no object template"},
        {"tile template whose tileset the map lacks",
         R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[{"type":"objectgroup","name":"O",)"
         R"("objects":[{"id":1,"template":"templates/crate.tj","x":0,"y":0}]}]})",
         ParseStatus::InvalidValue, "its tileset \"tilesets/outdoor.tsj\" is not one of the map's tilesets"},
        {"unknown compression", mapWithLayer(R"("encoding":"base64","compression":"lzma","data":"")"),
         ParseStatus::Unsupported, "\"lzma\""},
        {"unknown encoding", mapWithLayer(R"("encoding":"xml","data":"")"), ParseStatus::Unsupported,
         "unknown encoding \"xml\""},
        {"property of wrong type",
         mapWithLayer(validLayer + R"(,"properties":[{"name":"LayerNr","type":"int","value":"two"}])"),
         ParseStatus::WrongType, "property \"LayerNr\": field \"value\" should be an integer, not string"},
        {"property without name", mapWithLayer(validLayer + R"(,"properties":[{"type":"int","value":2}])"),
         ParseStatus::MissingField, "a property has no name"},
        {"object x as text",
         R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[{"type":"objectgroup","name":"O",)"
         R"("objects":[{"id":1,"x":"10","y":0}]}]})",
         ParseStatus::WrongType, "layer \"O\", object 1: field \"x\" should be a number"},
        {"tileset without firstgid",
         R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"tilesets":[{"name":"t"}],"layers":[]})",
         ParseStatus::MissingField, "tileset 1: required field \"firstgid\""},
        {"missing external tileset",
         R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"tilesets":[{"firstgid":1,"source":"none.tsj"}],)"
         R"("layers":[]})",
         ParseStatus::FileNotFound, "tileset file \"none.tsj\" not found"},
        {"missing xml tileset",
         R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"tilesets":[{"firstgid":1,"source":"t.tsx"}],)"
         R"("layers":[]})",
         ParseStatus::FileNotFound, "tileset file \"t.tsx\" not found"},
    };
    // A case text starting with "@" names a fixture map instead of holding the map itself.
    for (const auto& c : cases) {
        // "@name" reads a fixture file instead of the text.
        const TiledMap map =
            c.text.rfind('@', 0) == 0 ? parseMapFile(fixtures / c.text.substr(1)) : parseMapText(c.text, fixtures);
        EXPECT_EQ(map.status, c.status) << c.name << ": " << map.error;
        EXPECT_NE(map.error.find(c.errorPart), std::string::npos) << c.name << ": " << map.error;
        // Messages must be one line, even for templates or multi-line text.
        EXPECT_EQ(map.error.find('\n'), std::string::npos) << c.name;
        // A failed parse keeps no layers or tilesets it read before the fault.
        EXPECT_TRUE(map.layers.empty() && map.tilesets.empty()) << c.name;
    }
}

// Every prefix of a valid map, from the empty string up to one character short, must fail with a
// non-empty error; 380 confirms the whole text parses, so each failure comes from the cut.
TEST(TiledMapReader, EveryCutOfAValidMapFailsCleanly)
{
    const std::string text =
        mapWithLayer(R"("data":[1,2,3,4],"properties":[{"name":"LayerNr","type":"int","value":0}])");
    ASSERT_EQ(parseMapText(text, fixtures).status, ParseStatus::OK);
    for (std::size_t length = 0; length < text.size(); ++length) {
        const TiledMap map = parseMapText(text.substr(0, length), fixtures);
        EXPECT_NE(map.status, ParseStatus::OK) << length;
        EXPECT_FALSE(map.error.empty()) << length;
    }
}

// Tiled 1.8 wrote these from the CSV original: one with zstd-compressed layers, one with the
// walls inside a group layer that is shifted, half transparent and visible.
TEST(TiledMapReader, ZstdAndGroupLayersReadToTheSameTilesAsCsv)
{
    // The CSV map is the reference the two other encodings of the same tiles are compared to.
    const TiledMap csv = parseMapFile(fixtures / "layers_csv.tmj");
    ASSERT_EQ(csv.status, ParseStatus::OK) << csv.error;
    ASSERT_EQ(csv.layers.size(), 2u);
    for (const char* name : {"layers_zstd.tmj", "layers_group.tmj"}) {
        const TiledMap map = parseMapFile(fixtures / name);
        ASSERT_EQ(map.status, ParseStatus::OK) << name << ": " << map.error;
        ASSERT_EQ(map.layers.size(), 2u) << name;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(map.layers[i].name, csv.layers[i].name) << name;
            EXPECT_EQ(map.layers[i].data, csv.layers[i].data) << name;
            EXPECT_EQ(map.layers[i].properties.getInt("LayerNr"), csv.layers[i].properties.getInt("LayerNr")) << name;
        }
    }
    // Read a second time to check the fields group layers add.
    const TiledMap grouped = parseMapFile(fixtures / "layers_group.tmj");
    const Layer& walls = grouped.layers[1];
    // A layer inside a group records the group's name; layerPath joins group and layer name with
    // "/".
    EXPECT_EQ(walls.group, "Dungeon");
    EXPECT_EQ(layerPath(walls), "Dungeon/Walls");
    EXPECT_FLOAT_EQ(walls.offsetX, 8.f);
    EXPECT_FLOAT_EQ(walls.offsetY, -4.f);
    EXPECT_FLOAT_EQ(walls.opacity, 0.5f);
    EXPECT_TRUE(walls.visible);
    // A top-level layer has no group and the default opacity of 1.
    EXPECT_EQ(grouped.layers[0].group, "");
    EXPECT_FLOAT_EQ(grouped.layers[0].opacity, 1.f);
}

// Groups are flattened: only tile layers are listed (Ground and Deep, so two). Offsets add along
// the path: x 10 + 2 + 1 = 13, y 5 + 0 + 0 = 5. Opacities multiply: 0.5 x 1 x 0.5 = 0.25, since
// Inner gives none. Deep is hidden because Outer is, though Deep itself says visible.
TEST(TiledMapReader, NestedGroupsCombineOffsetOpacityAndVisibility)
{
    const std::string inner = R"({"type":"tilelayer","name":"Deep","width":2,"height":2,"data":[1,2,3,4],)"
                              R"("offsetx":1,"opacity":0.5,"visible":true,)"
                              R"("properties":[{"name":"LayerNr","type":"int","value":2}]})";
    // The first "}" closes Ground, so Outer is a second top-level layer holding Inner, which holds
    // Deep; the closing "]}]" ends Inner and Outer before mapWithLayer adds its own.
    const std::string text = mapWithLayer(R"("data":[0,0,0,0]},{"type":"group","name":"Outer","offsetx":10,)"
                                          R"("offsety":5,"opacity":0.5,"visible":false,"layers":[{"type":"group",)"
                                          R"("name":"Inner","offsetx":2,"layers":[)" +
                                          inner + "]}]");
    const TiledMap map = parseMapText(text, fixtures);
    ASSERT_EQ(map.status, ParseStatus::OK) << map.error;
    ASSERT_EQ(map.layers.size(), 2u);
    const Layer& deep = map.layers[1];
    EXPECT_EQ(layerPath(deep), "Outer/Inner/Deep");
    EXPECT_FLOAT_EQ(deep.offsetX, 13.f);
    EXPECT_FLOAT_EQ(deep.offsetY, 5.f);
    EXPECT_FLOAT_EQ(deep.opacity, 0.25f);
    EXPECT_FALSE(deep.visible);
    EXPECT_EQ(deep.properties.getInt("LayerNr"), 2);
    EXPECT_EQ(deep.data, (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST(TiledMapReader, ObjectsTakeWhatTheirTemplateHoldsAndOverrideIt)
{
    const TiledMap map = parseMapFile(fixtures / "templates.tmj");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.error;
    ASSERT_EQ(map.layers.size(), 2u);
    const auto& objects = map.layers[1].objects;
    // The first layer is a tile layer; the four objects are in the second.
    ASSERT_EQ(objects.size(), 4u);

    // An object naming a template and overriding nothing takes its name, size and properties from
    // the template.
    const Object& plain = objects[0];
    EXPECT_EQ(plain.templateFile, "templates/wall.tj");
    EXPECT_EQ(plain.name, "Wall");
    EXPECT_EQ(plain.width, 64);
    EXPECT_EQ(plain.height, 32);
    EXPECT_EQ(plain.properties.getString("ObjectGroup"), "Boundary");
    EXPECT_EQ(plain.properties.getString("Name"), "Template");
    EXPECT_TRUE(plain.properties.getBool("isTrigger"));

    // Own fields and properties replace the template's; properties it does not name, such as
    // ObjectGroup, still come from the template.
    const Object& changed = objects[1];
    EXPECT_EQ(changed.y, 64);
    EXPECT_EQ(changed.width, 96);  // its own
    EXPECT_EQ(changed.height, 32); // its own too: Tiled writes a changed size whole
    EXPECT_EQ(changed.properties.getString("Name"), "Override");
    EXPECT_EQ(changed.properties.getInt("Extra"), 7);
    EXPECT_EQ(changed.properties.getString("ObjectGroup"), "Boundary");
    // Four entries: the template's properties plus Extra, with Name replaced in place rather than
    // added again.
    EXPECT_EQ(changed.properties.list.size(), 4u); // a replaced property is not listed twice

    // The template counts tile ids from its own first id (1); the map numbers that tileset from 17.
    const Object& crate = objects[2];
    EXPECT_EQ(crate.name, "Crate");
    // The shift is 17 - 1 = 16 on the template's tile id, and the flip flag passes through
    // unchanged.
    EXPECT_EQ(crate.gid, flipHorizontal | 19u);
    EXPECT_EQ(crate.x, 32);

    // Without a template the object keeps only its own fields and an empty templateFile.
    EXPECT_EQ(objects[3].templateFile, "");
    EXPECT_EQ(objects[3].width, 7);
}

// Tileset a covers ids 1 to 96 (firstgid 1 plus 96 tiles), so b at 50 to 59 lies wholly inside it,
// while c at 200 to 203 is clear; one warning results and the map still reads OK.
TEST(TiledMapReader, WarnsAboutTilesetsWhoseIdsOverlap)
{
    const std::string tilesets =
        R"("tilesets":[{"firstgid":1,"name":"a","tilecount":96},)"
        R"({"firstgid":50,"name":"b","tilecount":10},{"firstgid":200,"name":"c","tilecount":4}],)";
    std::string text = mapWithLayer(R"("data":[1,2,3,4])");
    // Swaps the empty "tilesets" entry mapWithLayer writes for the three overlapping ones.
    text.replace(text.find(R"("tilesets":[],)"), std::string(R"("tilesets":[],)").size(), tilesets);
    const TiledMap map = parseMapText(text, fixtures);
    ASSERT_EQ(map.status, ParseStatus::OK) << map.error;
    ASSERT_EQ(map.warnings.size(), 1u);
    // The earlier tileset keeps the shared ids, and the message suggests the cure.
    EXPECT_EQ(map.warnings[0], "tileset \"b\" (ids 50 to 59) overlaps tileset \"a\" (ids 1 to 96): ids 50 to 59 are "
                               "taken from \"a\"; give \"firstgid\" values that leave room for each tileset");
}

TEST(TiledMapReader, MissingOrEmptyFileSaysSo)
{
    const TiledMap missing = parseMapFile(fixtures / "no_such_map.tmj");
    EXPECT_EQ(missing.status, ParseStatus::FileNotFound);
    EXPECT_EQ(missing.error, "file not found");
    // A folder path is treated as a missing file, not as a read error.
    EXPECT_EQ(parseMapFile(fixtures).status, ParseStatus::FileNotFound); // a folder is no map

    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "quillmere_empty_map.tmj";
    std::ofstream(empty).close();
    const TiledMap blank = parseMapFile(empty);
    // Removed right after parsing, so the file is gone whatever the checks below find.
    std::filesystem::remove(empty);
    EXPECT_EQ(blank.status, ParseStatus::ParseError);
    EXPECT_NE(blank.error.find("line 1, column 1"), std::string::npos) << blank.error;
}

} // namespace
