/*
 * Tests the magenta and black checker image used in place of a texture: its size is the cell size
 * times the cell count, the top-left pixel of each cell is magenta, squares of squarePixels
 * alternate in colour, and a huge request is capped. Asking for zero cells of zero size still
 * gives a one-pixel image.
 */
#include "core/Placeholder.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Placeholder, SheetHasOneCellPerFrameAndEveryCellStartsMagenta)
{
    struct Case {
        sf::Vector2u cell;
        sf::Vector2u cells;
        sf::Vector2u size;
    };
    const Case cases[] = {
        {{48, 48}, {15, 10}, {720, 480}}, // the player's sheet geometry
        {{64, 64}, {1, 1}, {64, 64}},     // one still frame
        {{20, 12}, {3, 2}, {60, 24}},     // cells that are no multiple of a square
        {{0, 0}, {0, 0}, {1, 1}},         // nothing asked for still gives a drawable pixel
    };
    for (const auto& c : cases) {
        const sf::Image image = placeholder::checkerImage(c.cell, c.cells);
        ASSERT_EQ(image.getSize(), c.size) << c.cell.x << " x " << c.cell.y;
        // Taking the max with 1 visits at least one cell, so the zero case checks its single pixel
        // at 0,0.
        for (unsigned int row = 0; row < std::max(c.cells.y, 1u); ++row)
            for (unsigned int column = 0; column < std::max(c.cells.x, 1u); ++column)
                EXPECT_EQ(image.getPixel(column * c.cell.x, row * c.cell.y), sf::Color::Magenta)
                    << column << ", " << row;
    }
}

TEST(Placeholder, SquaresAlternateMagentaAndBlack)
{
    const sf::Image image = placeholder::checkerImage({32, 32}, {1, 1});
    const unsigned int square = placeholder::squarePixels;
    struct Case {
        sf::Vector2u pixel;
        sf::Color colour;
    };
    // The colour flips at each square edge along either axis, so the diagonal neighbour at
    // square,square is magenta again.
    const Case cases[] = {
        {{0, 0}, sf::Color::Magenta},           {{square - 1, square - 1}, sf::Color::Magenta},
        {{square, 0}, sf::Color::Black},        {{0, square}, sf::Color::Black},
        {{square, square}, sf::Color::Magenta}, {{31, 0}, sf::Color::Black},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image.getPixel(c.pixel.x, c.pixel.y), c.colour) << c.pixel.x << ", " << c.pixel.y;
}

TEST(Placeholder, AHugeRequestIsCappedToATextureTheCardTakes)
{
    // The request asks for a width far past 4096; the width is held at or under that, while the
    // 32-pixel height stays as asked.
    const sf::Image image = placeholder::checkerImage({100000, 32}, {100000, 1});
    EXPECT_LE(image.getSize().x, 4096u);
    EXPECT_EQ(image.getSize().y, 32u);
}

} // namespace
