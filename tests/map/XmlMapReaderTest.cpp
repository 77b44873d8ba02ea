/*
 * Checks the XML map reader in three ways. Tile data in every encoding Tiled writes must decode to
 * the same ids. Maps exported from JSON fixtures must parse to the same TiledMap as their JSON
 * twins. Every malformed, cut, oversized or unsupported input must fail with a status and a
 * one-line error, leaving no layers or tilesets behind. parseMapText parses text and looks up any
 * tileset or template it names under the fixture directory, while parseMapFile reads a file from
 * disk. expectSameMap is the shared field-by-field comparison, tmxWithData wraps a given <data>
 * element in a 2 x 2 map, and the last test holds both readers to the same undrawn notes and
 * refusals.
 */
#include "map/TiledMap.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tiled;

namespace {

// The directory comes from the QUILLMERE_FIXTURE_DIR macro. Fixture maps are read from it, and
// relative tileset and template paths inside parsed text, such as "none.tsx" or "layers_csv.tmx"
// below, are looked up under it.
const std::filesystem::path fixtures = QUILLMERE_FIXTURE_DIR;

// Everything the reader fills, compared field by field; the files a map names may differ in
// their extensions between the formats.
void expectSameMap(const TiledMap& json, const TiledMap& xml, const std::string& label)
{
    // The label, and below it the layer name and object id, is added to every failure message, so
    // a mismatch deep in a fixture can be traced to its map.
    SCOPED_TRACE(label);
    // An ASSERT here returns from this helper only, so a failed parse skips the comparison but the
    // calling loop goes on to the next fixture.
    ASSERT_EQ(json.status, ParseStatus::OK) << json.error;
    ASSERT_EQ(xml.status, ParseStatus::OK) << xml.error;
    EXPECT_EQ(json.width, xml.width);
    EXPECT_EQ(json.height, xml.height);
    EXPECT_EQ(json.tileWidth, xml.tileWidth);
    EXPECT_EQ(json.tileHeight, xml.tileHeight);
    // Warnings and undrawn notes are compared as whole lists, so both readers must report the same
    // messages in the same order.
    EXPECT_EQ(json.warnings, xml.warnings);
    EXPECT_EQ(json.undrawn, xml.undrawn);
    ASSERT_EQ(json.tilesets.size(), xml.tilesets.size());
    for (std::size_t i = 0; i < json.tilesets.size(); ++i) {
        const Tileset& a = json.tilesets[i];
        const Tileset& b = xml.tilesets[i];
        EXPECT_EQ(a.firstId, b.firstId);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.image, b.image);
        EXPECT_EQ(std::filesystem::path(a.source).stem(), std::filesystem::path(b.source).stem());
        EXPECT_EQ(a.imageWidth, b.imageWidth);
        EXPECT_EQ(a.imageHeight, b.imageHeight);
        EXPECT_EQ(a.tileWidth, b.tileWidth);
        EXPECT_EQ(a.tileHeight, b.tileHeight);
        EXPECT_EQ(a.tileCount, b.tileCount);
        EXPECT_EQ(a.columns, b.columns);
        EXPECT_EQ(a.margin, b.margin);
        EXPECT_EQ(a.spacing, b.spacing);
    }
    // Properties are compared by position, so both readers must keep document order. An ASSERT
    // inside the lambda ends only that call, so the remaining layers and objects are still
    // checked.
    const auto sameProperties = [](const TiledProperties& a, const TiledProperties& b) {
        ASSERT_EQ(a.list.size(), b.list.size());
        for (std::size_t i = 0; i < a.list.size(); ++i) {
            const Property& p = a.list[i];
            const Property& q = b.list[i];
            EXPECT_EQ(p.name, q.name);
            EXPECT_EQ(p.type, q.type) << p.name;
            EXPECT_EQ(p.stringValue, q.stringValue) << p.name;
            EXPECT_EQ(p.intValue, q.intValue) << p.name;
            // Floats are compared exactly, so both readers must turn the same text, such as 1.5,
            // into identical values.
            EXPECT_EQ(p.floatValue, q.floatValue) << p.name;
            EXPECT_EQ(p.boolValue, q.boolValue) << p.name;
        }
    };
    ASSERT_EQ(json.layers.size(), xml.layers.size());
    for (std::size_t i = 0; i < json.layers.size(); ++i) {
        const Layer& a = json.layers[i];
        const Layer& b = xml.layers[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.group, b.group);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.data, b.data);
        EXPECT_EQ(a.offsetX, b.offsetX);
        EXPECT_EQ(a.offsetY, b.offsetY);
        EXPECT_EQ(a.opacity, b.opacity);
        EXPECT_EQ(a.visible, b.visible);
        sameProperties(a.properties, b.properties);
        ASSERT_EQ(a.objects.size(), b.objects.size());
        for (std::size_t o = 0; o < a.objects.size(); ++o) {
            const Object& p = a.objects[o];
            const Object& q = b.objects[o];
            SCOPED_TRACE(p.id);
            EXPECT_EQ(p.id, q.id);
            EXPECT_EQ(p.name, q.name);
            EXPECT_EQ(p.type, q.type);
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.y, q.y);
            EXPECT_EQ(p.width, q.width);
            EXPECT_EQ(p.height, q.height);
            EXPECT_EQ(p.gid, q.gid);
            // Templates are compared by stem, like tileset sources, because the two TMX fixtures
            // name templates with different extensions.
            EXPECT_EQ(std::filesystem::path(p.templateFile).stem(), std::filesystem::path(q.templateFile).stem());
            sameProperties(p.properties, q.properties);
        }
    }
}

// A 2 x 2 map with one tile layer whose <data> is given; everything else as Tiled writes it.
std::string tmxWithData(const std::string& data, const std::string& mapAttributes = "")
{
    // The layer carries no encoding attributes of its own. The data is pasted between its tags,
    // and mapAttributes goes just after infinite="0", before the map's closing '>'. With the 2 x 2
    // size the reader expects 4 ids, and an empty data string leaves the layer with no <data>
    // element at all.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="2" height="2" tilewidth="32" )"
           R"(tileheight="32" infinite="0" )" +
           mapAttributes + R"(>
 <layer id="1" name="Ground" width="2" height="2">
  )" + data +
           R"(
 </layer>
</map>)";
}

// The third id carries the flipHorizontal bit over tile 3, so every encoding must keep the flip
// flags inside the id. The csv case writes that id as the single decimal 2147483651.
const std::vector<std::uint32_t> expectedIds = {1, 2, flipHorizontal | 3, 4};

TEST(XmlMapReader, ReadsTileDataInEveryEncoding)
{
    struct Case {
        const char* name;
        std::string data;
    };
    // These are seven spellings of the same four ids: csv broken over lines with a comma at the
    // line end, one <tile> element per id, plain base64, base64 wrapped and indented as Tiled
    // writes it, and base64 of zlib, gzip or zstd bytes. The wrapped case shows that whitespace
    // inside base64 is skipped.
    const Case cases[] = {
        {"csv", "<data encoding=\"csv\">\n1,2,\n2147483651,4\n</data>"},
        {"an element per tile",
         R"(<data><tile gid="1"/><tile gid="2"/><tile gid="2147483651"/><tile gid="4"/></data>)"},
        {"base64", R"(<data encoding="base64">AQAAAAIAAAADAACABAAAAA==</data>)"},
        {"base64 wrapped as Tiled writes it",
         "<data encoding=\"base64\">\n   AQAAAAIAAAAD\n   AACABAAAAA==\n  </data>"},
        {"zlib", R"(<data encoding="base64" compression="zlib">eJxjZGBgYAJiZgaGBhYgDQAC4ACL</data>)"},
        {"gzip", R"(<data encoding="base64" compression="gzip">H4sIAAAAAAACA2NkYGBgAmJmBoYGFiANAH1k4x4QAAAA</data>)"},
        {"zstd", R"(<data encoding="base64" compression="zstd">KLUv/QRYgQAAAQAAAAIAAAADAACABAAAANU+CCQ=</data>)"},
    };
    for (const auto& c : cases) {
        const TiledMap map = parseMapText(tmxWithData(c.data), fixtures);
        // ASSERT ends the test at the first failing encoding, since the next line would index an
        // empty layer list.
        ASSERT_EQ(map.status, ParseStatus::OK) << c.name << ": " << map.error;
        ASSERT_EQ(map.layers.size(), 1u) << c.name;
        EXPECT_EQ(map.layers[0].data, expectedIds) << c.name;
    }
}

// Tiled 1.8 saved each of these fixtures as TMX from its JSON twin (tiled --export-map); the
// tileset and the templates of the last are the XML twins of the JSON ones.
TEST(XmlMapReader, MapsSavedAsTmxReadAsTheirJsonTwins)
{
    struct Case {
        const char* json;
        const char* xml;
    };
    const Case cases[] = {
        {"layers_csv.tmj", "layers_csv.tmx"},     {"layers_zstd.tmj", "layers_zstd.tmx"},
        {"layers_group.tmj", "layers_group.tmx"}, {"external_tileset.tmj", "external_tileset.tmx"},
        {"templates.tmj", "templates.tmx"},       {"templates.tmj", "templates_xml.tmx"},
    };
    for (const auto& c : cases)
        expectSameMap(parseMapFile(fixtures / c.json), parseMapFile(fixtures / c.xml), c.xml);
    // Besides matching its twin, the all-XML map must keep the tileset source as written, relative
    // to the map. It must report the image named by that tileset and keep the flip bit on the
    // third object's gid. at() turns a missing tileset, layer or object into a test error rather
    // than undefined behaviour.
    const TiledMap allXml = parseMapFile(fixtures / "templates_xml.tmx");
    EXPECT_EQ(allXml.tilesets.at(1).source, "tilesets/outdoor.tsx");
    EXPECT_EQ(allXml.tilesets.at(1).image, "test_tiles.png");
    EXPECT_EQ(allXml.layers.at(1).objects.at(2).gid, flipHorizontal | 19u);
}

TEST(XmlMapReader, ReadsTypedPropertiesAsTheJsonReaderDoes)
{
    // The XML side spells properties the way TMX does. A property with no type attribute must read
    // as the JSON "string". The class property nests its members in <properties> where JSON gives
    // an object. A multi-line value is element text rather than a value attribute.
    const std::string object = R"(<objectgroup id="2" name="Things">
  <object id="7" name="hero" class="Hero" x="10.7" y="-3.9" width="48" height="47.5">
   <properties>
    <property name="ObjectGroup" value="Player"/>
    <property name="Health" type="int" value="200"/>
    <property name="Mass" type="float" value="1.5"/>
    <property name="isTrigger" type="bool" value="true"/>
    <property name="Tint" type="color" value="#ff00ff00"/>
    <property name="Sheet" type="file" value="hero.png"/>
    <property name="Target" type="object" value="3"/>
    <property name="Stats" type="class" propertytype="Stats"><properties><property name="a" value="1"/></properties></property>
    <property name="Note">two
lines</property>
   </properties>
  </object>
 </objectgroup>)";
    // The data argument closes the Ground layer early, inserts the object group and opens a third
    // layer. The template's own "</layer>" then closes that third layer, which gives layers 1, 2
    // and 3 in one text.
    const std::string tmx =
        tmxWithData("<data encoding=\"csv\">1,2,3,4</data>\n </layer>\n " + object +
                    "\n <layer id=\"3\" name=\"Top\" width=\"2\" height=\"2\">\n<data encoding=\"csv\">0,0,0,0</data>");
    // The JSON twin spells out each property's type, including "string" where the XML leaves the
    // attribute off.
    const std::string tmj = R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[
      {"type":"tilelayer","id":1,"name":"Ground","width":2,"height":2,"data":[1,2,3,4]},
      {"type":"objectgroup","id":2,"name":"Things","objects":[
        {"id":7,"name":"hero","class":"Hero","x":10.7,"y":-3.9,"width":48,"height":47.5,"properties":[
          {"name":"ObjectGroup","type":"string","value":"Player"},
          {"name":"Health","type":"int","value":200},
          {"name":"Mass","type":"float","value":1.5},
          {"name":"isTrigger","type":"bool","value":true},
          {"name":"Tint","type":"color","value":"#ff00ff00"},
          {"name":"Sheet","type":"file","value":"hero.png"},
          {"name":"Target","type":"object","value":3},
          {"name":"Stats","type":"class","propertytype":"Stats","value":{"a":"1"}},
          {"name":"Note","type":"string","value":"two\nlines"}]}]},
      {"type":"tilelayer","id":3,"name":"Top","width":2,"height":2,"data":[0,0,0,0]}]})";
    expectSameMap(parseMapText(tmj, fixtures), parseMapText(tmx, fixtures), "typed properties");
}

// Each case names a fault, the status it must give and a phrase from the error. Together they pin
// down which check fires. For example, "two" and "2.5" for width give WrongType, while 99999999999
// is a well-formed integer out of range and gives InvalidValue.
TEST(XmlMapReader, SaysWhyAMalformedMapIsRejected)
{
    // errorPart need only appear somewhere in the error. Tile ids are read as 32-bit unsigned
    // values: -2, an empty field and 4294967296 (2^32) each give WrongType. An id count that
    // differs from width x height, such as 3 or 5 csv ids or 1 <tile> against 4, gives
    // InvalidValue.
    struct Case {
        const char* name;
        std::string text;
        ParseStatus status;
        const char* errorPart;
    };
    // This is a valid 2 x 2 csv block, used where the fault under test lies outside the tile data.
    const std::string csv = R"(<data encoding="csv">1,2,3,4</data>)";
    // Two nested internal entities. Any entity declaration in the DOCTYPE is refused as
    // Unsupported rather than expanded. The SYSTEM entity below gets the same message.
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE map [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<map width="2" height="2" tilewidth="32" tileheight="32"><layer name="&b;"/></map>)";
    const std::string outside = R"(<?xml version="1.0"?>
<!DOCTYPE map [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<map width="2" height="2" tilewidth="32" tileheight="32"><layer name="&secret;"/></map>)";
    // 100000 opening <map> tags are never closed. This must come back as an ordinary syntax error.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<map>";
    // Two cases edit tmxWithData output in place. "infinite" builds the map with infinite="1"
    // added, then cuts 13 characters: infinite="0" and its trailing space. It finds them at the
    // same offset in the shorter text, because the added attribute comes after them. "isometric"
    // replaces the 10 letters of "orthogonal".
    const Case cases[] = {
        {"truncated", "<map width=\"2\"\n height=", ParseStatus::ParseError, "XML syntax error at line 2, column"},
        {"unclosed", "<map width=\"2\" height=\"2\" tilewidth=\"32\" tileheight=\"32\">", ParseStatus::ParseError,
         "XML syntax error"},
        {"deep nesting", deep, ParseStatus::ParseError, "XML syntax error"},
        {"a tileset for a map", R"(<tileset name="t"/>)", ParseStatus::WrongType,
         "the map should be a <map> element, not <tileset>"},
        {"entities of its own", laughs, ParseStatus::Unsupported, "declares entities of its own"},
        {"an external entity", outside, ParseStatus::Unsupported, "declares entities of its own"},
        {"missing width", R"(<map height="2" tilewidth="32" tileheight="32"/>)", ParseStatus::MissingField,
         "required attribute \"width\" is missing"},
        {"width as text", R"(<map width="two" height="2" tilewidth="32" tileheight="32"/>)", ParseStatus::WrongType,
         "attribute \"width\" should be an integer, not \"two\""},
        {"fractional width", R"(<map width="2.5" height="2" tilewidth="32" tileheight="32"/>)", ParseStatus::WrongType,
         "attribute \"width\" should be an integer"},
        {"huge width", R"(<map width="99999999999" height="2" tilewidth="32" tileheight="32"/>)",
         ParseStatus::InvalidValue, "attribute \"width\" is out of range"},
        {"negative height", R"(<map width="2" height="-2" tilewidth="32" tileheight="32"/>)", ParseStatus::InvalidValue,
         "attribute \"height\" is negative"},
        {"zero tile width", R"(<map width="2" height="2" tilewidth="0" tileheight="32"/>)", ParseStatus::InvalidValue,
         "tile size 0 x 32"},
        {"infinite", tmxWithData(csv, R"(infinite="1")").replace(tmxWithData(csv).find("infinite=\"0\""), 13, ""),
         ParseStatus::Unsupported, "infinite"},
        {"isometric", tmxWithData(csv).replace(tmxWithData(csv).find("orthogonal"), 10, "isometric"),
         ParseStatus::Unsupported, "orientation \"isometric\" is not supported; the game draws orthogonal maps only"},
        {"data missing", tmxWithData(""), ParseStatus::MissingField, "required element <data> is missing"},
        {"csv short", tmxWithData(R"(<data encoding="csv">1,2,3</data>)"), ParseStatus::InvalidValue,
         "holds 3 ids, expected 4"},
        {"csv long", tmxWithData(R"(<data encoding="csv">1,2,3,4,5</data>)"), ParseStatus::InvalidValue,
         "holds 5 ids, expected 4"},
        {"csv negative id", tmxWithData(R"(<data encoding="csv">1,-2,3,4</data>)"), ParseStatus::WrongType, "tile ids"},
        {"csv id past 32 bits", tmxWithData(R"(<data encoding="csv">1,4294967296,3,4</data>)"), ParseStatus::WrongType,
         "tile ids"},
        {"csv empty id", tmxWithData(R"(<data encoding="csv">1,,3,4</data>)"), ParseStatus::WrongType, "tile ids"},
        {"too few tile elements", tmxWithData(R"(<data><tile gid="1"/></data>)"), ParseStatus::InvalidValue,
         "holds 1 ids, expected 4"},
        {"bad base64", tmxWithData(R"(<data encoding="base64">AQAA!AIAAAADAACABAAAAA==</data>)"),
         ParseStatus::InvalidValue, "invalid base64 character"},
        {"zlib cut short", tmxWithData(R"(<data encoding="base64" compression="zlib">eJxjZGBgYAJiZgaGBhYg</data>)"),
         ParseStatus::InvalidValue, "ends too early"},
        {"unknown compression", tmxWithData(R"(<data encoding="base64" compression="lzma">AA==</data>)"),
         ParseStatus::Unsupported, "\"lzma\""},
        {"unknown encoding", tmxWithData(R"(<data encoding="xml"/>)"), ParseStatus::Unsupported,
         "unknown encoding \"xml\""},
        {"property of wrong type",
         tmxWithData(csv + R"(<properties><property name="LayerNr" type="int" value="two"/></properties>)"),
         ParseStatus::WrongType, "property \"LayerNr\": attribute \"value\" should be an integer, not \"two\""},
        {"bool property as a number",
         tmxWithData(csv + R"(<properties><property name="On" type="bool" value="1"/></properties>)"),
         ParseStatus::WrongType, "attribute \"value\" should be true or false"},
        {"property without name", tmxWithData(csv + R"(<properties><property type="int" value="2"/></properties>)"),
         ParseStatus::MissingField, "a property has no name"},
        {"tileset without firstgid",
         R"(<map width="2" height="2" tilewidth="32" tileheight="32"><tileset name="t"/></map>)",
         ParseStatus::MissingField, "tileset 1: required attribute \"firstgid\""},
        {"missing external tileset",
         R"(<map width="2" height="2" tilewidth="32" tileheight="32"><tileset firstgid="1" source="none.tsx"/></map>)",
         ParseStatus::FileNotFound, "tileset file \"none.tsx\" not found"},
        {"a map as tileset file",
         R"(<map width="2" height="2" tilewidth="32" tileheight="32"><tileset firstgid="1" source="layers_csv.tmx"/></map>)",
         ParseStatus::WrongType, "tileset file \"layers_csv.tmx\" should be a <tileset> element, not <map>"},
        {"missing template",
         R"(<map width="2" height="2" tilewidth="32" tileheight="32"><objectgroup name="O">)"
         R"(<object id="1" template="templates/gone.tx" x="0" y="0"/></objectgroup></map>)",
         ParseStatus::FileNotFound, "layer \"O\", object 1: template \"templates/gone.tx\" not found"},
        {"a map as template",
         R"(<map width="2" height="2" tilewidth="32" tileheight="32"><objectgroup name="O">)"
         R"(<object id="1" template="layers_csv.tmx" x="0" y="0"/></objectgroup></map>)",
         ParseStatus::InvalidValue, "template \"layers_csv.tmx\" is no object template"},
        {"object x as text",
         R"(<map width="2" height="2" tilewidth="32" tileheight="32"><objectgroup name="O">)"
         R"(<object id="1" x="ten" y="0"/></objectgroup></map>)",
         ParseStatus::WrongType, "layer \"O\", object 1: attribute \"x\" should be a number, not \"ten\""},
        {"object x not a finite number",
         R"(<map width="2" height="2" tilewidth="32" tileheight="32"><objectgroup name="O">)"
         R"(<object id="1" x="1e999" y="0"/></objectgroup></map>)",
         ParseStatus::WrongType, "attribute \"x\" should be a number"},
        {"an image collection",
         R"(<map width="2" height="2" tilewidth="32" tileheight="32"><tileset firstgid="1" name="props" )"
         R"(tilewidth="64" tileheight="64" tilecount="1" columns="0"><grid orientation="orthogonal" width="1" )"
         R"(height="1"/><tile id="0"><image width="64" height="64" source="tree.png"/></tile></tileset></map>)",
         ParseStatus::Unsupported,
         "tileset 1 \"props\" is a collection of images (a picture per tile), which the game does not draw"},
    };
    for (const auto& c : cases) {
        const TiledMap map = parseMapText(c.text, fixtures);
        EXPECT_EQ(map.status, c.status) << c.name << ": " << map.error;
        // Only a substring is required, so location prefixes such as "layer \"O\", object 1: " may
        // be added in front.
        EXPECT_NE(map.error.find(c.errorPart), std::string::npos) << c.name << ": " << map.error;
        // Each error is a single line, however deeply nested the fault.
        EXPECT_EQ(map.error.find('\n'), std::string::npos) << c.name;
        // A failed parse returns no partial map, even when the fault lies after a layer or tileset
        // that was already read correctly.
        EXPECT_TRUE(map.layers.empty() && map.tilesets.empty()) << c.name;
    }
}

// Each prefix of a valid map, from the empty string to one character short, must fail with a
// non-empty error and never read as OK.
TEST(XmlMapReader, EveryCutOfAValidMapFailsCleanly)
{
    // The layer holds a typed property before its data, so the cuts fall inside attribute values,
    // property elements and the csv list.
    const std::string text = tmxWithData(
        R"(<properties><property name="LayerNr" type="int" value="0"/></properties><data encoding="csv">1,2,3,4</data>)");
    // The whole text must parse, so each failure below comes from the cut alone.
    ASSERT_EQ(parseMapText(text, fixtures).status, ParseStatus::OK);
    for (std::size_t length = 0; length < text.size(); ++length) {
        const TiledMap map = parseMapText(text.substr(0, length), fixtures);
        EXPECT_NE(map.status, ParseStatus::OK) << length;
        EXPECT_FALSE(map.error.empty()) << length;
    }
}

// What a parser would spend is weighed before it runs: three million empty elements are refused
// without being parsed.
TEST(XmlMapReader, ElementsPastTheParsersBudgetAreRefusedUnread)
{
    std::string text = R"(<map width="2" height="2" tilewidth="32" tileheight="32">)";
    // At 4 characters each this is about 12 million characters of elements. It is reported as
    // OverLimit, a status distinct from ParseError.
    for (int i = 0; i < 3'000'000; ++i)
        text += "<a/>";
    text += "</map>";
    const TiledMap map = parseMapText(text, fixtures);
    EXPECT_EQ(map.status, ParseStatus::OverLimit);
    EXPECT_NE(map.error.find("too many XML elements and attributes"), std::string::npos) << map.error;
}

// Both formats refuse what the game cannot draw right and name what it leaves out, layer by layer.
TEST(MapReaders, RefuseOrNameWhatTheGameDoesNotDraw)
{
    // Three features here are not drawn: an image layer, a group with parallaxx 0.5, and a tinted
    // tile layer inside that group. parallaxy is left out and reads as 1, which gives "0.5 x 1" in
    // the note.
    const std::string tmx = R"(<map orientation="orthogonal" width="2" height="2" tilewidth="32" tileheight="32">
 <imagelayer id="1" name="Sky"><image source="sky.png"/></imagelayer>
 <group id="2" name="Far" parallaxx="0.5">
  <layer id="3" name="Hills" width="2" height="2" tintcolor="#80ff0000"><data encoding="csv">0,0,0,0</data></layer>
 </group>
</map>)";
    const std::string tmj = R"({"orientation":"orthogonal","width":2,"height":2,"tilewidth":32,"tileheight":32,
      "layers":[{"type":"imagelayer","id":1,"name":"Sky","image":"sky.png"},
        {"type":"group","id":2,"name":"Far","parallaxx":0.5,"layers":[
          {"type":"tilelayer","id":3,"name":"Hills","width":2,"height":2,"tintcolor":"#80ff0000","data":[0,0,0,0]}]}]})";
    // Notes follow document order, and a layer inside a group is named by its path, "Far/Hills".
    const std::vector<std::string> undrawn = {
        "layer \"Sky\" is an image layer, which the game does not draw (lay the picture out as tiles)",
        "layer \"Far\": parallax factor 0.5 x 1 is not drawn; the game moves every layer with the camera (set it to "
        "1 x 1)",
        "layer \"Far/Hills\": tint colour #80ff0000 is not drawn; the game draws tiles in their own colours (clear the "
        "Tint Color)",
    };
    // These features only add notes; the map itself still parses OK.
    for (const std::string& text : {tmx, tmj}) {
        const TiledMap map = parseMapText(text, fixtures);
        ASSERT_EQ(map.status, ParseStatus::OK) << map.error;
        EXPECT_EQ(map.undrawn, undrawn);
    }

    struct Refused {
        const char* name;
        std::string text;
        const char* errorPart;
    };
    // The refusals cover orientations other than orthogonal and tilesets that hold one image per
    // tile (columns 0). Such a tileset may be inline JSON or an external .tsx named by a fixture
    // map.
    const Refused refused[] = {
        {"staggered json",
         R"({"orientation":"staggered","width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[]})",
         "orientation \"staggered\" is not supported"},
        {"hexagonal xml", R"(<map orientation="hexagonal" width="2" height="2" tilewidth="32" tileheight="32"/>)",
         "orientation \"hexagonal\" is not supported"},
        {"image collection json",
         R"({"width":2,"height":2,"tilewidth":32,"tileheight":32,"layers":[],"tilesets":[{"firstgid":1,)"
         R"("name":"props","columns":0,"tilecount":1,"tiles":[{"id":0,"image":"tree.png"}]}]})",
         "tileset 1 \"props\" is a collection of images"},
        {"image collection tsx", "@image_collection.tmj",
         "tileset file \"tilesets/props.tsx\" \"props\" is a collection of images"},
    };
    for (const auto& r : refused) {
        // rfind('@', 0) == 0 tests for a leading '@'. Such a case names a fixture file, read with
        // parseMapFile after the '@' is dropped; other cases are parsed as text.
        const TiledMap map =
            r.text.rfind('@', 0) == 0 ? parseMapFile(fixtures / r.text.substr(1)) : parseMapText(r.text, fixtures);
        EXPECT_EQ(map.status, ParseStatus::Unsupported) << r.name << ": " << map.error;
        EXPECT_NE(map.error.find(r.errorPart), std::string::npos) << r.name << ": " << map.error;
    }
}

} // namespace
