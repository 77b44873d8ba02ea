#pragma once

#include "objects/RenderCP.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <vector>

// One tile layer of the map; draws the tiles whose top-left corner lies near the view, all tiles
// of one texture in one draw call. The tiles are sorted once into square chunks of the map, so a
// frame looks only at the chunks that meet the view, however large the map.
class LayerCP : public RenderCP {
public:
    LayerCP(int layer, const std::vector<std::shared_ptr<sf::Sprite>>& tiles, std::weak_ptr<GameObject> owner,
            std::string id, std::weak_ptr<sf::RenderWindow> window);

    void update(float) override {}
    void init() override {}
    void draw() override;
    void drawTo(sf::RenderTarget& target) override;
    // The same tiles as drawTo, one sprite and one draw call each: the plain way, to check the
    // batches against.
    void drawEachTile(sf::RenderTarget& target);
    int getLayer() const override { return layer; }
    void setLayer(int value) override { layer = value; }

    // Whether a tile at this top-left corner, reaching `extent` right and down, is drawn under
    // the given view.
    static bool isVisible(const sf::Vector2f& corner, const sf::Vector2f& extent, const sf::View& view);

    // Sorted into the chunks on the first draw after their number changes: a tile moved to
    // another chunk or given another texture after that is still drawn with its old chunk and
    // texture (its picture and place within the chunk are read at every draw).
    std::vector<std::shared_ptr<sf::Sprite>> tiles;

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
    // their vertices: on a large map that would cost more memory than the sprites themselves.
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
