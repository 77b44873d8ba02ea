#include "map/MapTextureFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A map's folder and a data folder, each holding the sheets a case puts there.
class TextureFolders : public ::testing::Test {
protected:
    TextureFolders()
        : root(fs::temp_directory_path() / ("quillmere_texture_lookup_" + std::to_string(getpid()))),
          maps(root / "maps"), data(root / "data")
    {
        fs::remove_all(root);
        fs::create_directories(maps / "Assets" / "Textures");
        fs::create_directories(data / "Assets" / "Textures");
    }
    ~TextureFolders() override { fs::remove_all(root); }
    static void put(const fs::path& file) { std::ofstream(file) << "sheet"; }

    fs::path root;
    fs::path maps;
    fs::path data;
};

TEST_F(TextureFolders, BesideTheMapFirstThenTheDataFolder)
{
    put(data / "Assets" / "Textures" / "player.png");
    put(maps / "Assets" / "Textures" / "boss.png");
    put(data / "Assets" / "Textures" / "boss.png");
    put(maps / "hero.png");
    struct Case {
        const char* name;
        fs::path expected;
    };
    const Case cases[] = {
        {"Assets\\Textures\\player.png", data / "Assets" / "Textures" / "player.png"}, // only in the data
        {"Assets\\Textures\\boss.png", maps / "Assets" / "Textures" / "boss.png"},     // beside the map wins
        {"hero.png", maps / "hero.png"},                                               // only beside the map
        {"Assets/Textures/gone.png", data / "Assets" / "Textures" / "gone.png"},       // nowhere: the data's
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapTextureFile(c.name, maps, data), c.expected) << c.name;
}

// A tileset names its picture from the map's folder; the shipped map's folder is Assets under
// the data folder, so that is where a copied map's tiles come from.
TEST_F(TextureFolders, ATilesetPictureBesideTheMapFirstThenBesideTheGamesOwnMap)
{
    fs::create_directories(maps / "Textures");
    put(data / "Assets" / "Textures" / "tiles.png");
    EXPECT_EQ(mapTilesetFile("Textures/tiles.png", maps, data), data / "Assets" / "Textures" / "tiles.png");
    put(maps / "Textures" / "tiles.png");
    EXPECT_EQ(mapTilesetFile("Textures/tiles.png", maps, data), maps / "Textures" / "tiles.png");
    EXPECT_EQ(mapTilesetPlaces("Textures/tiles.png", maps, data),
              (std::vector<fs::path>{maps / "Textures" / "tiles.png", data / "Assets" / "Textures" / "tiles.png"}));
}

TEST_F(TextureFolders, EachPlaceIsLookedAtOnce)
{
    const fs::path absolute = maps / "hero.png";
    EXPECT_EQ(mapTexturePlaces(absolute.string(), maps, data), std::vector<fs::path>{absolute});
    EXPECT_EQ(mapTexturePlaces("hero.png", maps, data), (std::vector<fs::path>{maps / "hero.png", data / "hero.png"}));
    // No data folder: names are opened from the working folder.
    EXPECT_EQ(mapTexturePlaces("a\\b.png", maps, ""), (std::vector<fs::path>{maps / "a/b.png", "a/b.png"}));
}

} // namespace
