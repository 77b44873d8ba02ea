#pragma once

#include "objects/LayerCP.hpp"
#include "objects/RenderCP.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <bitset>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

// The tile layers under the characters, drawn as one picture: each square chunk of the map is
// composed once from those layers into a texture of its own, and a frame draws each chunk in view
// in one call, written without blending where the ground has no holes. The pictures come out as the
// layers' own tiles would draw them. The layers must lie on one grid of cells (the map's tiles at
// the same offset); they are marked partOfGround and draw nothing by themselves from then on.
class GroundCP : public RenderCP {
public:
    // layers: in the order they are drawn. cellSize: the map's tile size; gridOrigin: the corner of
    // cell (0, 0).
    GroundCP(int layer, std::vector<std::shared_ptr<LayerCP>> layers, const sf::Vector2f& cellSize,
             const sf::Vector2f& gridOrigin, std::weak_ptr<GameObject> owner, std::string id,
             std::weak_ptr<sf::RenderWindow> window);

    void update(float) override {}
    void init() override {}
    void draw() override;
    void drawTo(sf::RenderTarget& target) override;
    int getLayer() const override { return layer; }
    void setLayer(int value) override { layer = value; }

    // Composes the chunks of these cells (column, row) again when they are next drawn: their tiles
    // changed.
    void recompose(const std::vector<std::pair<int, int>>& cells);
    // Takes over the pictures of another ground's chunks (the level's before its map was read
    // again) wherever a chunk holds the very same tiles here: only changed chunks are composed.
    void takePicturesFrom(GroundCP& previous);
    // Every chunk that holds a tile, composed or not.
    std::size_t chunkCount() const;
    // The chunks composed now, and how often chunks were composed since the ground was built.
    std::size_t composedCount() const { return composed.size(); }
    // Of the chunks composed now, those written without blending (no holes) and those the layers
    // draw tile by tile (half see-through over nothing).
    std::size_t opaqueCount() const;
    std::size_t tileByTileCount() const;
    std::size_t compositions() const { return composedSoFar; }

    const std::vector<std::shared_ptr<LayerCP>>& getLayers() const { return layers; }

    // The side of a chunk, in cells.
    static constexpr int chunkCells = 16;

private:
    enum class Picture {
        unknown,   // not composed (yet, or again)
        opaque,    // every pixel opaque: written without blending
        withHoles, // pixels opaque or clear: blended, which leaves the clear ones alone
        blended,   // pixels half see-through over nothing: the layers draw these tiles themselves
    };
    struct Chunk {
        // The tiles of each layer in the chunk, as places in that layer's tiles.
        std::vector<std::vector<std::uint32_t>> tiles;
        // The cells (row after row) that hold a tile of some layer.
        std::bitset<chunkCells * chunkCells> occupied;
        Picture picture = Picture::unknown;
        std::unique_ptr<sf::Texture> texture;
        // Where the chunk stands in `composed` (the most recently drawn first).
        std::list<std::size_t>::iterator use;
    };

    void sortTiles();
    // Sorts the tiles into chunks again when a layer's number of tiles changed.
    void sortIfChanged();
    // Whether a chunk of the previous ground holds the same tiles as the same chunk here.
    bool sameTiles(std::size_t chunk, const GroundCP& previous) const;
    // The corner of a cell, computed as the map loader computes tile corners.
    sf::Vector2f cornerOf(int column, int row) const;
    // The first and last cell column (row) whose corner lies within [low, high]; empty when first > last.
    void cellRange(float low, float high, bool columns, int& first, int& last) const;
    void compose(std::size_t chunk);
    void forget(std::size_t chunk);

    std::vector<std::shared_ptr<LayerCP>> layers;
    sf::Vector2f cell;
    sf::Vector2f origin;
    int columns = 0;
    int rows = 0;
    int chunkColumns = 0;
    int chunkRows = 0;
    std::vector<Chunk> chunks;
    std::vector<std::size_t> layerTileCounts;
    bool sorted = false;
    // Composed chunks, the most recently drawn first: those not drawn for longest are let go
    // first when too many are kept.
    std::list<std::size_t> composed;
    std::size_t composedSoFar = 0;
    std::unique_ptr<sf::RenderTexture> composer;
    std::vector<sf::Vertex> quad;
};
