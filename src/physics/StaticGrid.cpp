#include "physics/StaticGrid.hpp"

#include <algorithm>
#include <cmath>

namespace {

// About eight tiles of the shipped map: most walls cover a few cells, a character one to four.
constexpr float baseCellPixels = 256.f;
// A map of any size gets a grid of at most this many cells a side; the cells grow instead.
constexpr int maxCellsPerSide = 1024;

struct Span {
    float low, high;
};

// A rectangle's extent along one axis, whichever way its size points.
Span spanOf(float start, float size) { return {std::min(start, start + size), std::max(start, start + size)}; }

// The cell at (row, column) of a grid `columns` wide; every index here is already inside the grid.
std::size_t cellIndex(int row, int column, int columns)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
}

bool hasNaN(const sf::FloatRect& box)
{
    return std::isnan(box.left) || std::isnan(box.top) || std::isnan(box.width) || std::isnan(box.height) ||
           std::isnan(box.left + box.width) || std::isnan(box.top + box.height);
}

} // namespace

bool StaticGrid::cellsOf(const sf::FloatRect& box, CellRange& range) const
{
    if (columns == 0 || hasNaN(box))
        return false;
    const Span x = spanOf(box.left, box.width);
    const Span y = spanOf(box.top, box.height);
    const float right = originX + cellPixels * static_cast<float>(columns);
    const float bottom = originY + cellPixels * static_cast<float>(rows);
    if (x.high < originX || x.low > right || y.high < originY || y.low > bottom)
        return false;
    // Clamped while still floats, so no edge far outside the grid overflows the conversion.
    auto cell = [&](float at, float origin, int count) {
        const float index = std::floor((at - origin) / cellPixels);
        return static_cast<int>(std::clamp(index, 0.f, static_cast<float>(count - 1)));
    };
    range = {cell(x.low, originX, columns), cell(y.low, originY, rows), cell(x.high, originX, columns),
             cell(y.high, originY, rows)};
    return true;
}

void StaticGrid::build(const std::vector<sf::FloatRect>& boxes)
{
    columns = rows = 0;
    cellStart.clear();
    items.clear();
    lastQuery.assign(boxes.size(), 0);
    queries = 0;

    // The grid covers every finite edge of the boxes; an infinite one is clamped to its border.
    bool any = false;
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    auto widen = [&](float& low, float& high, Span span) {
        const float from = std::isfinite(span.low) ? span.low : span.high;
        const float to = std::isfinite(span.high) ? span.high : span.low;
        if (!std::isfinite(from) || !std::isfinite(to))
            return false;
        low = any ? std::min(low, from) : from;
        high = any ? std::max(high, to) : to;
        return true;
    };
    for (const auto& box : boxes) {
        if (hasNaN(box))
            continue;
        float l = left, r = right, t = top, b = bottom;
        if (widen(l, r, spanOf(box.left, box.width)) && widen(t, b, spanOf(box.top, box.height))) {
            left = l, right = r, top = t, bottom = b;
            any = true;
        }
    }
    if (!any)
        return;
    const float extent = std::max(right - left, bottom - top);
    cellPixels = std::max(baseCellPixels, extent / static_cast<float>(maxCellsPerSide));
    originX = left;
    originY = top;
    columns = std::clamp(static_cast<int>(std::ceil((right - left) / cellPixels)), 1, maxCellsPerSide);
    rows = std::clamp(static_cast<int>(std::ceil((bottom - top) / cellPixels)), 1, maxCellsPerSide);

    // Counted, then filled: one array for every cell's list.
    const std::size_t cellCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    cellStart.assign(cellCount + 1, 0);
    CellRange range{};
    for (const auto& box : boxes)
        if (cellsOf(box, range))
            for (int row = range.top; row <= range.bottom; ++row)
                for (int column = range.left; column <= range.right; ++column)
                    ++cellStart[cellIndex(row, column, columns) + 1];
    for (std::size_t c = 0; c < cellCount; ++c)
        cellStart[c + 1] += cellStart[c];
    items.resize(cellStart[cellCount]);
    std::vector<std::uint32_t> next(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t k = 0; k < boxes.size(); ++k)
        if (cellsOf(boxes[k], range))
            for (int row = range.top; row <= range.bottom; ++row)
                for (int column = range.left; column <= range.right; ++column)
                    items[next[cellIndex(row, column, columns)]++] = static_cast<std::uint32_t>(k);
}

void StaticGrid::query(const sf::FloatRect& area, std::vector<std::uint32_t>& found)
{
    CellRange range{};
    if (!cellsOf(area, range))
        return;
    if (++queries == 0) {
        // After four billion queries the marks start over.
        std::fill(lastQuery.begin(), lastQuery.end(), 0);
        queries = 1;
    }
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column) {
            const std::size_t cell = cellIndex(row, column, columns);
            for (std::uint32_t i = cellStart[cell]; i < cellStart[cell + 1]; ++i) {
                const std::uint32_t k = items[i];
                if (lastQuery[k] != queries) {
                    lastQuery[k] = queries;
                    found.push_back(k);
                }
            }
        }
}
