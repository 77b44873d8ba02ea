#pragma once

#include "map/ObjectSchema.hpp"
#include "map/TiledMap.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class GameObject;
class GraphicsCP;
class GroundCP;
class LayerCP;
class TransformationCP;
class WallGrid;
class World;

// Builds a level from a Tiled map: reads its tilesets, lays its tiles out in layers, notes the
// enemies' navigation grid and asks the kind registry (KindRegistry) for the body of each map
// object's kind. What it builds goes into the level's world it was given.
class LevelBuilder {
public:
    using GridSize = std::pair<int, int>;              // (rows, columns)
    using CellList = std::vector<std::pair<int, int>>; // (row, column) for walls

    // Both are the level's and outlive the builder: it adds to `world` and hands `window` to
    // what draws.
    LevelBuilder(World& world, std::shared_ptr<sf::RenderWindow>& window, std::filesystem::path assetRoot);

    // Builds the tile layers and the map's objects from a map read from `file`.
    void build(const tiled::TiledMap& map, const std::filesystem::path& file, const sf::Vector2f& offset);

    // The bodies of the game's kinds, as the kind registry hands them out; each adds what it
    // builds to the level's world, except createEnemy, whose enemy its spawner holds.
    void createPlayer(const tiled::Object& object, const tiled::Layer& objectLayer);
    void createBoundary(const tiled::Object& object, const tiled::Layer& objectLayer);
    void createSpawner(const tiled::Object& object, const tiled::Layer& objectLayer, const GridSize& gridSize,
                       const CellList& blockedCells, int tileSize);
    std::shared_ptr<GameObject> createEnemy(const tiled::Object& object, const tiled::Layer& objectLayer,
                                            const std::string& suffix);
    void createBoss(const tiled::Object& object, const tiled::Layer& objectLayer);
    // A skeleton archer: an enemy as createEnemy builds one, with the bow the spawner's object
    // tunes; its spawner holds it.
    std::shared_ptr<GameObject> createArcher(const tiled::Object& object, const tiled::Layer& objectLayer,
                                             const std::string& suffix);
    void createExit(const tiled::Object& object, const tiled::Layer& objectLayer);
    void createCheckpoint(const tiled::Object& object, const tiled::Layer& objectLayer);
    void createHealth(const tiled::Object& object, const tiled::Layer& objectLayer);
    void createWords(const tiled::Object& object, const tiled::Layer& objectLayer);
    void linkBossToPlayers();
    // The wall tiles of the last map built, made on first use and shared by what flies or looks
    // across them (arrows, an archer's eye).
    std::shared_ptr<const WallGrid> wallGrid();

    // The frame table of a character ("Player1", "Skeleton"), as the schema gives it; empty for a
    // character without one.
    std::vector<int>& framesOf(const std::string& character);
    // A character texture named in the map: beside the map when it is there, as the editor
    // resolves files, else an asset name under the data folder ("Assets\Textures\player.png").
    std::string mapTexture(const std::string& file) const;
    // A character's sprite sheet, read from `file` once per filled store under `name`. A file that
    // cannot be read shows as a placeholder checker: one cell of the map object's size per frame
    // of `frames`, laid out as the real sheet would be.
    static std::shared_ptr<sf::Texture> characterSheet(const std::string& name, const std::string& file,
                                                       const tiled::Object& object, const std::vector<int>& frames);
    // A picture of the game's own, read once per filled store; one that cannot be read is drawn
    // as nothing rather than ending the level.
    static std::shared_ptr<sf::Texture> textureOnce(const std::string& name, const std::string& file);
    // The body of a character: put back where it stood when it runs into something solid.
    static void addRigidBody(const std::shared_ptr<GameObject>& object, const std::string& id);

    // Prints one line per missing property (naming the object) and answers whether all exist.
    static bool hasProperties(const tiled::Object& object, std::initializer_list<const char*> names);
    static bool hasProperties(const tiled::Object& object, const std::vector<std::string>& names);
    // Gives a tile sprite its piece of the tileset and puts it in the cell whose top-left corner is
    // `corner`, mirrored and turned as Tiled's flip flags say.
    static void placeTile(sf::Sprite& sprite, const sf::IntRect& textureRect, const sf::Vector2f& corner,
                          std::uint32_t flags);
    // Moves the first player to the front; the others keep their order.
    static void moveFirstPlayerToFront(std::vector<std::shared_ptr<GameObject>>& objects);

    World& world;
    std::shared_ptr<sf::RenderWindow>& window;
    std::filesystem::path assetRoot;
    // The frame tables of this build's characters, from the schema; a kind drawn without one is
    // given its fallback here once, so its message comes once per level.
    std::map<std::string, std::vector<int>> animationFrames;
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> tilesetTextures;
    // The file each tileset texture was read from, as it was then.
    struct TilesetPicture {
        std::filesystem::path path;
        std::filesystem::file_time_type written;
        std::uintmax_t bytes = 0;
        static TilesetPicture of(const std::filesystem::path& file);
        bool operator==(const TilesetPicture& other) const;
    };
    std::unordered_map<std::string, TilesetPicture> tilesetPictures;
    int tileSize = 0;
    // The navigation grid of the last map built, as handed to its spawners.
    GridSize gridSize{0, 0};
    CellList blockedCells;
    // The walls of gridSize and blockedCells, once asked for.
    std::shared_ptr<const WallGrid> wallTiles;
    // The world pixels the last map built covers (empty: no map).
    sf::FloatRect mapArea;
    // The boss's name as the HUD shows it: the map's "Title", else its "BossName".
    std::string bossTitle;
    // The damage of the boss's melee blow as the map's "BlowDamage" gives it; 0: the blow's own.
    int blowDamage = 0;
    // Whether the boss turns the sword aside outside the openings after her blows.
    bool bossGuarded = false;

private:
    std::shared_ptr<GameObject> floorThing(const tiled::Object& object, const tiled::Layer& layer,
                                           const std::string& kindName, const std::shared_ptr<GraphicsCP>& picture);
    std::shared_ptr<sf::Texture> floorPicture(const tiled::Object& object, const std::string& kindName);
    void setUpAnimationFrames();
    // The steps of build, in the order it takes them.
    void loadTilesets(const tiled::TiledMap& map, const std::filesystem::path& file);
    std::shared_ptr<GameObject> buildTileLayers(const tiled::TiledMap& map, const sf::Vector2f& offset);
    std::shared_ptr<LayerCP> buildTileLayer(const tiled::TiledMap& map, const tiled::Layer& layer,
                                            const std::shared_ptr<GameObject>& mapObject, const sf::Vector2f& offset);
    void placeTiles(const tiled::TiledMap& map, const tiled::Layer& layer, int layerNr, const sf::Vector2f& offset,
                    LayerCP& into);
    std::shared_ptr<GroundCP> buildGround(const tiled::TiledMap& map,
                                          const std::vector<std::shared_ptr<LayerCP>>& built,
                                          const std::shared_ptr<GameObject>& mapObject, const sf::Vector2f& offset);
    void createMapObjects(const tiled::TiledMap& map);
};
