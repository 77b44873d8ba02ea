#pragma once

#include "objects/RenderCP.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <vector>

// One tile layer of the map; draws the tiles whose top-left corner lies near the view, all tiles
// of one texture in one draw call. A tile is kept as its corner and the number of its look (the
// piece of the tileset, mirrored, turned and tinted as it shows), not as a sprite of its own: a
// map of a million cells fits in a few megabytes. The tiles are sorted once into square chunks of
// the map, so a frame looks only at the chunks that meet the view, however large the map.
class LayerCP : public RenderCP {
public:
    struct Tile {
        sf::Vector2f corner;
        std::uint32_t look;
    };

    LayerCP(int layer, const std::vector<std::shared_ptr<sf::Sprite>>& tiles, std::weak_ptr<GameObject> owner,
            std::string id, std::weak_ptr<sf::RenderWindow> window);

    void update(float) override {}
    void init() override {}
    void draw() override;
    // Draws the layer's visible tiles, unless the layer is drawn as part of the ground.
    void drawTo(sf::RenderTarget& target) override;
    // The visible tiles, batched, whether or not the layer is part of the ground.
    void drawTiles(sf::RenderTarget& target);
    // The given tiles (places in tiles), batched by texture, without culling.
    void drawSome(sf::RenderTarget& target, const std::vector<std::uint32_t>& some);
    // The same tiles as drawTiles, one sprite and one draw call each: the plain way, to check the
    // batches against.
    void drawEachTile(sf::RenderTarget& target);
    int getLayer() const override { return layer; }
    void setLayer(int value) override { layer = value; }

    // Whether a tile at this top-left corner, reaching `extent` right and down, is drawn under
    // the given view.
    static bool isVisible(const sf::Vector2f& corner, const sf::Vector2f& extent, const sf::View& view);

    // A look for tiles: the sprite's texture, texture rectangle, origin, turn and colour (its
    // position is the tile's). Looks alike are kept once; the answer is the look's number.
    std::uint32_t addLook(const sf::Sprite& look);
    // Whether two sprites show the same look wherever they are placed.
    static bool sameLook(const sf::Sprite& a, const sf::Sprite& b);
    // Appends a tile of a look (from addLook) with its top-left corner there.
    void addTile(const sf::Vector2f& corner, std::uint32_t look);
    // Appends a tile that shows as the sprite does.
    void addTile(const sf::Sprite& sprite);
    // The tile at a place in tiles, as a sprite of its own.
    sf::Sprite tileSprite(std::size_t tile) const;
    const sf::Sprite& lookOf(std::size_t tile) const { return looks[tiles[tile].look]; }
    // How far the tile reaches right and down from its corner.
    sf::Vector2f tileExtent(std::size_t tile) const;

    // Sorted into the chunks on the first draw after their number changes: a tile moved to
    // another chunk after that is still drawn with its old chunk.
    std::vector<Tile> tiles;
    // Set when the layer is drawn as part of the composed ground (see GroundCP).
    bool partOfGround = false;

private:
    // The view's culling rectangle for tile corners, bounds included.
    struct CullArea {
        float left, top, right, bottom;
        bool contains(const sf::Vector2f& corner) const;
    };
    static CullArea cullArea(const sf::View& view, const sf::Vector2f& tileExtent);
    // The widest and tallest tile of the chunks, in world pixels.
    sf::Vector2f largestTile;

    // The tiles of one texture in one chunk, as places in `tiles`. The chunk keeps no copy of
    // their vertices: on a large map that would cost more memory than the tiles themselves.
    struct ChunkPart {
        const sf::Texture* texture = nullptr;
        std::vector<std::uint32_t> tiles;
    };
    struct Chunk {
        std::vector<ChunkPart> parts;
        // The smallest and largest tile corner in the chunk.
        sf::Vector2f low, high;
    };
    void buildChunks();
    // The chunk (column or row) a corner coordinate falls in, clamped to the chunk grid.
    int chunkIndex(float at, float origin, int count) const;
    std::vector<sf::Vertex>& batchFor(const sf::Texture* texture, std::size_t& used);
    void appendTile(std::vector<sf::Vertex>& vertices, const Tile& tile) const;
    void submitBatches(sf::RenderTarget& target, std::size_t used);

    // Every look once; a look that is only moved (no origin, turn or scale) is placed by adding
    // the corner, which gives the numbers the sprite's own transform gives.
    std::vector<sf::Sprite> looks;
    std::vector<bool> lookOnlyMoved;

    std::vector<Chunk> chunks;
    std::size_t chunkedTiles = 0;
    bool chunked = false;
    float chunkPixels = 1.f;
    sf::Vector2f chunkOrigin;
    int chunkColumns = 0;
    int chunkRows = 0;

    // This frame's visible tiles of one texture, as triangles already placed in the world.
    struct Batch {
        const sf::Texture* texture = nullptr;
        std::vector<sf::Vertex> vertices;
    };
    // Kept from frame to frame for their storage; the first `used` are this frame's.
    std::vector<Batch> batches;
};
