#include "level/LevelBuilder.hpp"

#include "core/AssetManager.hpp"
#include "core/DataPaths.hpp"
#include "core/Placeholder.hpp"
#include "level/KindRegistry.hpp"
#include "level/TileAtlas.hpp"
#include "map/MapChecker.hpp"
#include "map/MapTextureFile.hpp"
#include "characters/Kinds.hpp"
#include "objects/GameObject.hpp"
#include "objects/GroundCP.hpp"
#include "objects/LayerCP.hpp"
#include "objects/TransformationCP.hpp"
#include "objects/World.hpp"
#include "physics/RigidBodyCP.hpp"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr float quarterTurnDegrees = 90.f;
// The placeholder cell of a map object drawn without a size (a point).
constexpr unsigned int sizelessObjectPixels = 32;

std::string describe(const tiled::Object& object)
{
    return "Map object " + std::to_string(object.id) + " \"" + object.name + "\" at (" + std::to_string(object.x) +
           ", " + std::to_string(object.y) + ")";
}

const tiled::Tileset* findTileset(const std::vector<tiled::Tileset>& tilesets, std::uint32_t id)
{
    for (const auto& tileset : tilesets) {
        const long long first = tileset.firstId;
        if (first <= id && id <= first + tileset.tileCount - 1)
            return &tileset;
    }
    return nullptr;
}

// Every tile of a tileset whose picture is missing shows as a checker of one tile.
sf::Image tilesetPlaceholder(const tiled::Tileset& tileset, int tileWidth, int tileHeight)
{
    const auto positive = [](long long value) {
        return static_cast<unsigned int>(std::clamp<long long>(value, 1, INT_MAX));
    };
    const unsigned int width = positive(tileWidth);
    const unsigned int height = positive(tileHeight);
    const unsigned int columns =
        positive(tileset.columns > 0 ? tileset.columns : tileset.imageWidth / static_cast<long long>(width));
    const unsigned int rows =
        positive(tileset.imageHeight > 0
                     ? tileset.imageHeight / static_cast<long long>(height)
                     : (tileset.tileCount + static_cast<long long>(columns) - 1) / static_cast<long long>(columns));
    return placeholder::checkerImage({width, height}, {columns, rows});
}

// Says the first thing wrong with one layer's tiles, and nothing after it.
class LayerReport {
public:
    explicit LayerReport(const std::string& layerName) : name(layerName) {}
    void once(const std::string& message)
    {
        if (!reported)
            sf::err() << "Layer \"" << name << "\": " << message << std::endl;
        reported = true;
    }

private:
    const std::string& name;
    bool reported = false;
};

// Where a tile's picture is: its tileset (none when no tileset holds the id) and its piece of the
// tileset's texture (no texture when that texture is narrower than one tile).
struct TilePiece {
    const tiled::Tileset* tileset = nullptr;
    const sf::Texture* texture = nullptr;
    sf::IntRect rect;
};

TilePiece findTilePiece(const tiled::TiledMap& map, std::uint32_t id,
                        std::unordered_map<std::string, std::shared_ptr<sf::Texture>>& textures, LayerReport& report)
{
    TilePiece piece;
    piece.tileset = findTileset(map.tilesets, id);
    if (!piece.tileset) {
        report.once("tile id " + std::to_string(id) + " belongs to no tileset; such tiles are left out");
        return piece;
    }
    const sf::Vector2u tileSize(static_cast<unsigned int>(map.tileWidth), static_cast<unsigned int>(map.tileHeight));
    const std::shared_ptr<sf::Texture>& texture = textures[piece.tileset->name];
    const long long local = static_cast<long long>(id) - piece.tileset->firstId;
    piece.rect = TileAtlas::tileRect(texture ? texture->getSize().x : 0u, tileSize, local);
    if (piece.rect.width == 0) {
        report.once("the texture of tileset \"" + piece.tileset->name + "\" is narrower than one tile; tile id " +
                    std::to_string(id) + " and its like are left out");
        return piece;
    }
    piece.texture = texture.get();
    return piece;
}

// A tile's sprite: its piece of the tileset in the cell at `corner`, at the layer's opacity.
sf::Sprite tileSprite(const TilePiece& piece, const sf::Vector2f& corner, std::uint32_t flags, float opacity)
{
    sf::Sprite sprite;
    sprite.setTexture(*piece.texture, false);
    LevelBuilder::placeTile(sprite, piece.rect, corner, flags);
    sprite.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(std::lround(opacity * 255.f))));
    return sprite;
}

} // namespace

LevelBuilder::LevelBuilder(World& levelWorld, std::shared_ptr<sf::RenderWindow>& levelWindow,
                           std::filesystem::path root)
    : world(levelWorld), window(levelWindow), assetRoot(std::move(root))
{
}

std::shared_ptr<sf::Texture> LevelBuilder::textureOnce(const std::string& name, const std::string& file)
{
    if (!AssetManager::getTexture(name))
        AssetManager::loadTexture(name, file);
    return AssetManager::getTextureOrEmpty(name);
}

void LevelBuilder::addRigidBody(const std::shared_ptr<GameObject>& object, const std::string& id)
{
    object->addComponent(std::make_shared<RigidBodyCP>(object, id));
}

LevelBuilder::TilesetPicture LevelBuilder::TilesetPicture::of(const std::filesystem::path& file)
{
    TilesetPicture picture;
    picture.path = file;
    std::error_code error;
    picture.written = std::filesystem::last_write_time(file, error);
    picture.bytes = std::filesystem::file_size(file, error);
    return picture;
}

bool LevelBuilder::TilesetPicture::operator==(const TilesetPicture& other) const
{
    return path == other.path && written == other.written && bytes == other.bytes;
}

void LevelBuilder::setUpAnimationFrames()
{
    animationFrames.clear();
    for (const auto& kind : schema::kinds())
        if (!kind.frames.empty())
            animationFrames[kind.animatedName] = kind.frames;
}

std::vector<int>& LevelBuilder::framesOf(const std::string& character) { return animationFrames[character]; }

std::string LevelBuilder::mapTexture(const std::string& file) const
{
    if (file.empty())
        return file;
    return mapTextureFile(file, assetRoot, DataPaths::root()).string();
}

void LevelBuilder::build(const tiled::TiledMap& map, const std::filesystem::path& file, const sf::Vector2f& offset)
{
    setUpAnimationFrames();
    // A level that can be neither won nor lost is not built: the map is refused as a map over a
    // limit is, with the checker's line for each reason.
    const std::vector<std::string> unplayable = MapChecker::unplayable(map);
    if (!unplayable.empty()) {
        for (const auto& line : unplayable)
            sf::err() << "Map " << file << ": " << line << std::endl;
        sf::err() << "Map " << file << ": refused: no level can be played on it as it is" << std::endl;
        world.add(std::make_shared<GameObject>("Map"));
        return;
    }
    loadTilesets(map, file);
    bossTitle.clear();
    blowDamage = 0;
    world.add(buildTileLayers(map, offset));
    // Every layer has been read, so each spawner gets the whole navigation grid.
    createMapObjects(map);
    linkBossToPlayers();
    moveFirstPlayerToFront(world.ownList());
}

// Says what map is built and reads its tilesets' pictures; a map that could not be read says why.
void LevelBuilder::loadTilesets(const tiled::TiledMap& map, const std::filesystem::path& file)
{
    if (map.status != tiled::ParseStatus::OK) {
        // Without this line a broken map shows nothing but the background.
        sf::err() << "Could not read the map " << file << ": " << map.error << std::endl;
        return;
    }
    sf::err() << "Load tile map with size: " << map.width << ", " << map.height << " and tile size: " << map.tileWidth
              << ", " << map.tileHeight << std::endl;
    for (const auto& warning : map.warnings)
        sf::err() << "Map " << file << ": " << warning << std::endl;
    for (const auto& left : map.undrawn)
        sf::err() << "Map " << file << ": " << left << std::endl;
    for (const auto& tileset : map.tilesets) {
        const std::filesystem::path imagePath = mapTilesetFile(tileset.image, file.parent_path(), DataPaths::root());
        // A picture read before and not written since is the same texture: the ground's chunks
        // drawn from it stay as they are.
        const TilesetPicture picture = TilesetPicture::of(imagePath);
        auto known = tilesetPictures.find(tileset.name);
        if (known != tilesetPictures.end() && known->second == picture && tilesetTextures.count(tileset.name))
            continue;
        tilesetPictures.erase(tileset.name);
        sf::Image sheet;
        unsigned int margin = static_cast<unsigned int>(std::max(tileset.margin, 0));
        unsigned int spacing = static_cast<unsigned int>(std::max(tileset.spacing, 0));
        if (sheet.loadFromFile(imagePath.string())) {
            tilesetPictures.emplace(tileset.name, picture);
        } else {
            sf::err() << "Could not load texture";
            const auto places = mapTilesetPlaces(tileset.image, file.parent_path(), DataPaths::root());
            for (std::size_t i = 0; i < places.size(); ++i)
                sf::err() << (i == 0 ? " " : " nor ") << places[i];
            sf::err() << std::endl;
            sheet = tilesetPlaceholder(tileset, map.tileWidth, map.tileHeight);
            margin = spacing = 0;
        }
        const sf::Vector2u cell(static_cast<unsigned int>(std::max(map.tileWidth, 1)),
                                static_cast<unsigned int>(std::max(map.tileHeight, 1)));
        // A sheet narrower than one tile makes no atlas; its tiles are reported when placed.
        auto texture = std::make_shared<sf::Texture>();
        const sf::Image atlas = TileAtlas::build(sheet, cell, margin, spacing, sf::Texture::getMaximumSize());
        if (atlas.getSize().x > 0)
            texture->loadFromImage(atlas);
        tilesetTextures[tileset.name] = texture;
    }
}

// The map's object: one layer component per layer, and the ground composed from the layers
// under the characters. The navigation grid is read on the way.
std::shared_ptr<GameObject> LevelBuilder::buildTileLayers(const tiled::TiledMap& map, const sf::Vector2f& offset)
{
    auto mapObject = std::make_shared<GameObject>("Map");
    mapArea = sf::FloatRect(offset.x, offset.y, static_cast<float>(map.width) * static_cast<float>(map.tileWidth),
                            static_cast<float>(map.height) * static_cast<float>(map.tileHeight));
    gridSize = GridSize(0, 0);
    blockedCells.clear();
    wallTiles.reset();
    std::vector<std::shared_ptr<LayerCP>> built;
    for (const auto& layer : map.layers) {
        built.push_back(buildTileLayer(map, layer, mapObject, offset));
        mapObject->addComponent(built.back());
    }
    if (auto ground = buildGround(map, built, mapObject, offset))
        mapObject->addComponent(ground);
    return mapObject;
}

// The tile layers drawn before the characters (numbered below every object layer), from the
// lowest up, as long as they lie on the map's grid of cells: these become one picture. A layer
// moved off the grid, and every layer drawn after it, draws itself as before.
std::shared_ptr<GroundCP> LevelBuilder::buildGround(const tiled::TiledMap& map,
                                                    const std::vector<std::shared_ptr<LayerCP>>& built,
                                                    const std::shared_ptr<GameObject>& mapObject,
                                                    const sf::Vector2f& offset)
{
    bool anyObjectLayer = false;
    int charactersLayer = INT_MAX;
    for (std::size_t i = 0; i < map.layers.size() && i < built.size(); ++i)
        if (map.layers[i].type == "objectgroup") {
            anyObjectLayer = true;
            charactersLayer = std::min(charactersLayer, built[i]->getLayer());
        }
    if (!anyObjectLayer || map.tileWidth <= 0 || map.tileHeight <= 0)
        return nullptr;
    std::vector<std::size_t> under;
    for (std::size_t i = 0; i < map.layers.size() && i < built.size(); ++i)
        if (map.layers[i].type == "tilelayer" && built[i]->getLayer() < charactersLayer)
            under.push_back(i);
    std::stable_sort(under.begin(), under.end(),
                     [&](std::size_t a, std::size_t b) { return built[a]->getLayer() < built[b]->getLayer(); });
    std::vector<std::shared_ptr<LayerCP>> ground;
    for (std::size_t i : under) {
        if (map.layers[i].offsetX != 0.f || map.layers[i].offsetY != 0.f)
            break;
        ground.push_back(built[i]);
    }
    if (ground.empty())
        return nullptr;
    const int lowest = ground.front()->getLayer();
    return std::make_shared<GroundCP>(
        lowest, std::move(ground), sf::Vector2f(static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight)),
        offset, mapObject, "Ground", window);
}

std::shared_ptr<LayerCP> LevelBuilder::buildTileLayer(const tiled::TiledMap& map, const tiled::Layer& layer,
                                                      const std::shared_ptr<GameObject>& mapObject,
                                                      const sf::Vector2f& offset)
{
    sf::err() << "Load layer: " << layer.name << " with width: " << layer.width << " and height: " << layer.height
              << std::endl;
    const tiled::Property* layerProperty = layer.properties.find("LayerNr");
    if (!layerProperty || layerProperty->type != tiled::PropertyType::Int)
        sf::err() << "Layer \"" << layer.name << "\" has no int property \"LayerNr\"; it is drawn as layer 0"
                  << std::endl;
    const int layerNr = layer.properties.getInt("LayerNr");

    auto layerComponent = std::make_shared<LayerCP>(layerNr, std::vector<std::shared_ptr<sf::Sprite>>(), mapObject,
                                                    "Layer" + std::to_string(layerNr), window);
    // Object and image layers have no cells: numbered 0 they must not shrink the grid to nothing.
    if (layerNr == schema::gridLayer && layer.type == "tilelayer")
        gridSize = GridSize(layer.height, layer.width);
    placeTiles(map, layer, layerNr, offset, *layerComponent);
    return layerComponent;
}

// Notes the wall layer's tiles in blockedCells and gives the layer a tile for each tile it shows.
void LevelBuilder::placeTiles(const tiled::TiledMap& map, const tiled::Layer& layer, int layerNr,
                              const sf::Vector2f& offset, LayerCP& into)
{
    LayerReport report(layer.name);
    // The layer's looks by the tile id with its flip flags: a layer has a few hundred at most.
    std::unordered_map<std::uint32_t, std::uint32_t> looks;
    const std::size_t cellCount = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    for (std::size_t i = 0; i < cellCount && i < layer.data.size(); ++i) {
        const std::uint32_t id = tiled::plainId(layer.data[i]);
        if (id == 0)
            continue;
        const int column = static_cast<int>(i % static_cast<std::size_t>(layer.width));
        const int row = static_cast<int>(i / static_cast<std::size_t>(layer.width));
        if (layerNr == schema::wallLayer)
            blockedCells.emplace_back(row, column);
        const sf::Vector2f corner(
            static_cast<float>(map.tileWidth) * static_cast<float>(column) + offset.x + layer.offsetX,
            static_cast<float>(row) * static_cast<float>(map.tileHeight) + offset.y + layer.offsetY);
        auto look = looks.find(layer.data[i]);
        if (look == looks.end()) {
            const TilePiece piece = findTilePiece(map, id, tilesetTextures, report);
            if (piece.tileset)
                tileSize = map.tileWidth;
            // A hidden layer still holds its walls; it only draws nothing.
            if (!piece.texture || !layer.visible)
                continue;
            const sf::Sprite sprite = tileSprite(piece, corner, layer.data[i] & tiled::flagMask, layer.opacity);
            look = looks.emplace(layer.data[i], into.addLook(sprite)).first;
        }
        into.addTile(corner, look->second);
    }
}

// Hands every map object to the body the kind registry has for its "ObjectGroup".
void LevelBuilder::createMapObjects(const tiled::TiledMap& map)
{
    for (const auto& layer : map.layers) {
        for (const auto& object : layer.objects) {
            const tiled::Property* group = object.properties.find("ObjectGroup");
            if (!group) {
                sf::err() << describe(object) << " in layer \"" << layer.name
                          << "\" has no property \"ObjectGroup\"; it is left out" << std::endl;
                continue;
            }
            if (const auto* body = KindRegistry::shared().body(object.properties.getString("ObjectGroup")))
                (*body)(*this, object, layer);
        }
    }
}

std::shared_ptr<sf::Texture> LevelBuilder::characterSheet(const std::string& name, const std::string& file,
                                                          const tiled::Object& object, const std::vector<int>& frames)
{
    if (!AssetManager::getTexture(name))
        AssetManager::loadTexture(name, file);
    const auto side = [](int pixels) { return pixels > 0 ? static_cast<unsigned int>(pixels) : sizelessObjectPixels; };
    const int columns = frames.empty() ? 1 : *std::max_element(frames.begin(), frames.end());
    const sf::Vector2u cells(static_cast<unsigned int>(std::max(columns, 1)),
                             static_cast<unsigned int>(std::max<std::size_t>(frames.size(), 1)));
    return AssetManager::getTextureOrPlaceholder(name, sf::Vector2u(side(object.width), side(object.height)), cells);
}

void LevelBuilder::placeTile(sf::Sprite& sprite, const sf::IntRect& textureRect, const sf::Vector2f& corner,
                             std::uint32_t flags)
{
    const bool horizontal = (flags & tiled::flipHorizontal) != 0;
    const bool vertical = (flags & tiled::flipVertical) != 0;
    const bool diagonal = (flags & tiled::flipDiagonal) != 0;
    // Tiled mirrors across the diagonal first, then horizontally, then vertically. Mirrors are done
    // with a reversed texture rectangle, which keeps the sprite's corner on the cell. The diagonal
    // needs a quarter turn as well; turning about the bottom-left corner keeps the picture in the
    // cell, and since diag(h, v) * transpose = turn90 * diag(v, -h), the two mirrors change roles.
    const bool mirrorX = diagonal ? vertical : horizontal;
    const bool mirrorY = diagonal ? !horizontal : vertical;
    sf::IntRect rect = textureRect;
    if (mirrorX) {
        rect.left += textureRect.width;
        rect.width = -textureRect.width;
    }
    if (mirrorY) {
        rect.top += textureRect.height;
        rect.height = -textureRect.height;
    }
    sprite.setTextureRect(rect);
    if (diagonal) {
        sprite.setOrigin(0.f, static_cast<float>(textureRect.height));
        sprite.setRotation(quarterTurnDegrees);
    }
    sprite.setPosition(corner);
}

void LevelBuilder::moveFirstPlayerToFront(std::vector<std::shared_ptr<GameObject>>& objects)
{
    auto player = std::find_if(objects.begin(), objects.end(),
                               [](const std::shared_ptr<GameObject>& object) { return object->is(Kinds::player()); });
    if (player != objects.end())
        std::rotate(objects.begin(), player, player + 1);
}

bool LevelBuilder::hasProperties(const tiled::Object& object, std::initializer_list<const char*> names)
{
    return hasProperties(object, std::vector<std::string>(names.begin(), names.end()));
}

bool LevelBuilder::hasProperties(const tiled::Object& object, const std::vector<std::string>& names)
{
    bool complete = true;
    for (const auto& name : names) {
        if (!object.properties.has(name)) {
            sf::err() << describe(object) << " lacks the property \"" << name << "\"" << std::endl;
            complete = false;
        }
    }
    return complete;
}
