#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/LayerCP.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LayerCP, TileIsCulledByItsWholeBoxWithSixteenPixelsToSpare)
{
    // The view spans x 0..1280 and y 0..720; the tiles are 32 pixels a side, so one whose corner
    // lies up to 48 pixels left of or above the view still covers part of the margin.
    const sf::View view(sf::Vector2f(640.f, 360.f), sf::Vector2f(1280.f, 720.f));
    const sf::Vector2f tile(32.f, 32.f);
    struct Case {
        sf::Vector2f corner;
        bool drawn;
    };
    const Case cases[] = {
        {{-48.f, 100.f}, true}, {{-49.f, 100.f}, false}, {{1296.f, 100.f}, true}, {{1297.f, 100.f}, false},
        {{100.f, -48.f}, true}, {{100.f, -49.f}, false}, {{100.f, 736.f}, true},  {{100.f, 737.f}, false},
        {{-20.f, -20.f}, true}, {{-48.f, -48.f}, true},  {{1296.f, 736.f}, true}, {{640.f, 360.f}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayerCP::isVisible(c.corner, tile, view), c.drawn) << c.corner.x << ", " << c.corner.y;
}

TEST(SpriteRenderCP, FollowsTheGraphicsOfItsObject)
{
    const sf::Texture texture;
    auto object = makeNamedObject("Skeleton1");
    auto renderer = std::make_shared<SpriteRenderCP>(object, "EnemyRenderCP", std::weak_ptr<sf::RenderWindow>(), 2);
    object->addComponent(renderer);
    renderer->init();
    EXPECT_TRUE(renderer->graphics.empty());
    EXPECT_EQ(renderer->getLayer(), 2);

    // Graphics added after init are picked up by the next update.
    auto first = std::make_shared<GraphicsCP>(texture, object, "EnemySpriteCP");
    auto second = std::make_shared<GraphicsCP>(texture, object, "HealthbarCP");
    object->addComponent(first);
    object->addComponent(second);
    renderer->update(0.f);
    EXPECT_EQ(renderer->graphics, (std::vector<std::shared_ptr<GraphicsCP>>{first, second}));

    // With the object gone the list stays as it was.
    std::weak_ptr<GameObject> watch = object;
    object.reset();
    ASSERT_TRUE(watch.expired());
    renderer->update(0.f);
    EXPECT_EQ(renderer->graphics.size(), 2u);
    renderer->draw(); // no window: nothing happens
}

TEST(GraphicsCP, SetTextureKeepsTheTextureRectangle)
{
    sf::Image pixels;
    pixels.create(64, 64, sf::Color::Red);
    auto texture = std::make_shared<sf::Texture>();
    ASSERT_TRUE(texture->loadFromImage(pixels));
    const sf::Texture empty;
    auto object = makeNamedObject("Boss1");
    GraphicsCP graphics(empty, object, "BossSpriteCP");
    graphics.getSprite()->setTextureRect(sf::IntRect(16, 8, 24, 12));
    graphics.setTexture(texture);
    EXPECT_EQ(graphics.getSprite()->getTexture(), texture.get());
    EXPECT_EQ(graphics.getSprite()->getTextureRect(), sf::IntRect(16, 8, 24, 12));
}

} // namespace
