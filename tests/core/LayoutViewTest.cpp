#include "core/LayoutView.hpp"

#include <gtest/gtest.h>

namespace {

struct Screen {
    sf::Vector2u window;
    sf::FloatRect shownPixels; // where the 1920 x 1080 layout lands in the window
    std::size_t barCount;
    sf::Vector2u windowed; // the window --windowed opens on a desktop of this size
};

const Screen screens[] = {
    {{1920, 1080}, {0.f, 0.f, 1920.f, 1080.f}, 0, {1600, 900}},
    {{1280, 720}, {0.f, 0.f, 1280.f, 720.f}, 0, {960, 540}},
    {{2560, 1440}, {0.f, 0.f, 2560.f, 1440.f}, 0, {1920, 1080}},
    // Taller than 16:9: bars above and below.
    {{1280, 1024}, {0.f, 152.f, 1280.f, 720.f}, 2, {960, 540}},
    {{1920, 1200}, {0.f, 60.f, 1920.f, 1080.f}, 2, {1600, 900}},
    // Wider: bars left and right.
    {{3440, 1440}, {440.f, 0.f, 2560.f, 1440.f}, 2, {1920, 1080}},
    {{800, 200}, {222.2222f, 0.f, 355.5556f, 200.f}, 2, {640, 360}},
};

TEST(LayoutView, TheLayoutKeepsItsShapeCentredWithBars)
{
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.window.x) + "x" + std::to_string(s.window.y));
        const sf::FloatRect viewport = LayoutView::viewport(s.window);
        EXPECT_NEAR(viewport.left * s.window.x, s.shownPixels.left, 0.01f);
        EXPECT_NEAR(viewport.top * s.window.y, s.shownPixels.top, 0.01f);
        EXPECT_NEAR(viewport.width * s.window.x, s.shownPixels.width, 0.01f);
        EXPECT_NEAR(viewport.height * s.window.y, s.shownPixels.height, 0.01f);

        const auto bars = LayoutView::bars(s.window);
        ASSERT_EQ(bars.size(), s.barCount);
        float covered = s.shownPixels.width * s.shownPixels.height;
        for (const sf::FloatRect& bar : bars) {
            sf::FloatRect overlap;
            if (bar.intersects(s.shownPixels, overlap)) {
                EXPECT_LT(overlap.width * overlap.height, 1.f) << bar.left << "," << bar.top;
            }
            covered += bar.width * bar.height;
        }
        EXPECT_NEAR(covered, static_cast<float>(s.window.x) * s.window.y, 1.f);

        EXPECT_EQ(LayoutView::windowedSize(s.window), s.windowed);
    }
}

// A click on a window pixel lands on the layout pixel drawn there.
TEST(LayoutView, WindowPixelsMapBackToTheLayoutDrawnThere)
{
    struct Click {
        sf::Vector2u window;
        sf::Vector2i pixel;
        sf::Vector2i layout;
    };
    const Click clicks[] = {
        {{1920, 1080}, {960, 590}, {960, 590}},  {{1280, 1024}, {640, 545}, {960, 589}},
        {{1280, 1024}, {0, 152}, {0, 0}},        {{1280, 1024}, {1279, 871}, {1918, 1078}},
        {{1280, 1024}, {640, 100}, {960, -78}}, // on the top bar: above the layout
        {{2560, 1440}, {1280, 787}, {960, 590}}, {{3440, 1440}, {440, 0}, {0, 0}},
        {{3440, 1440}, {100, 720}, {-255, 540}}, // on the left bar
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y) + " at " +
                     std::to_string(c.pixel.x) + "," + std::to_string(c.pixel.y));
        EXPECT_EQ(LayoutView::toLayout(c.pixel, c.window), c.layout);
    }
}

TEST(LayoutView, ScreenViewShowsTheWholeLayout)
{
    const sf::View view = LayoutView::screenView({1280, 1024});
    EXPECT_EQ(view.getCenter(), sf::Vector2f(960.f, 540.f));
    EXPECT_EQ(view.getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(view.getViewport(), LayoutView::viewport({1280, 1024}));
    // A minimised window has no size; nothing divides by it.
    EXPECT_EQ(LayoutView::viewport({0, 0}), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(LayoutView::toLayout({5, 7}, {0, 0}), sf::Vector2i(5, 7));
}

} // namespace
