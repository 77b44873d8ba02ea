// Every map of the campaign saved by Tiled in its default format (TMX) is the same level to the
// game: the same tiles, objects and properties once read, and as clean to the checker.
#include "map/Campaign.hpp"
#include "map/MapChecker.hpp"
#include "map/TiledMap.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path assets = fs::path(QUILLMERE_SOURCE_DIR) / "Assets";

std::string propertiesOf(const tiled::TiledProperties& properties)
{
    std::string text;
    for (const auto& property : properties.list)
        text += property.name + "=" + property.stringValue + std::to_string(property.intValue) +
                std::to_string(property.floatValue) + (property.boolValue ? "t" : "f") + ";";
    return text;
}

TEST(CampaignMapsInTmx, EveryLevelSurvivesATiledRoundTrip)
{
    if (std::system("command -v tiled > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Tiled is not installed";
    const Campaign campaign = Campaign::read(assets / Campaign::fileName);
    ASSERT_TRUE(campaign.ok()) << campaign.error;
    // Tiled 1.8 writes a tileset's picture from the folder it runs in and templates from the new
    // map's: a scratch folder laid out as the data's (links to its maps, pictures and templates)
    // keeps both right, and leaves the data as it is.
    const fs::path folder = fs::temp_directory_path() / ("quillmere_campaign_tmx_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* shared : {"Textures", "templates"})
        fs::create_directory_symlink(assets / shared, folder / shared);
    for (const CampaignLevel& level : campaign.levels)
        fs::create_symlink(assets / level.map, folder / level.map);
    for (const CampaignLevel& level : campaign.levels) {
        SCOPED_TRACE(level.map);
        const fs::path tmx = folder / (fs::path(level.map).stem().string() + ".tmx");
        const std::string exportCommand = "cd '" + folder.string() +
                                          "' && QT_QPA_PLATFORM=offscreen tiled --export-map '" + level.map + "' '" +
                                          tmx.filename().string() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(exportCommand.c_str()), 0);
        const tiled::TiledMap json = tiled::parseMapFile(assets / level.map);
        const tiled::TiledMap xml = tiled::parseMapFile(tmx);
        ASSERT_EQ(xml.status, tiled::ParseStatus::OK) << xml.error;
        EXPECT_EQ(xml.width, json.width);
        EXPECT_EQ(xml.height, json.height);
        EXPECT_EQ(propertiesOf(xml.properties), propertiesOf(json.properties)) << "the level's rule";
        EXPECT_EQ(ruleOf(xml, level), ruleOf(json, level));
        ASSERT_EQ(xml.layers.size(), json.layers.size());
        for (std::size_t l = 0; l < json.layers.size(); ++l) {
            EXPECT_EQ(xml.layers[l].data, json.layers[l].data) << json.layers[l].name;
            ASSERT_EQ(xml.layers[l].objects.size(), json.layers[l].objects.size());
            for (std::size_t o = 0; o < json.layers[l].objects.size(); ++o) {
                const tiled::Object& a = json.layers[l].objects[o];
                const tiled::Object& b = xml.layers[l].objects[o];
                EXPECT_EQ(std::make_tuple(b.name, b.x, b.y, b.width, b.height),
                          std::make_tuple(a.name, a.x, a.y, a.width, a.height));
                EXPECT_EQ(propertiesOf(b.properties), propertiesOf(a.properties)) << a.name;
            }
        }
        EXPECT_EQ(MapChecker(xml, tmx, QUILLMERE_SOURCE_DIR).run(), std::vector<std::string>{});
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
