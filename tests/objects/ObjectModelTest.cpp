/*
 * Checks GameObject's typed lookups on a player built from five components, and how long
 * components live. A lookup by a base type returns each match in the order added, and an absent
 * type gives an empty list or null. The returned list shares ownership of its components, which
 * live as long as their object.
 */
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/LayerCP.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "characters/StatsCP.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GameObject, GetComponentsFindsEveryComponentOfATypeInTheOrderAdded)
{
    const sf::Texture texture;
    auto object = std::make_shared<GameObject>("Player1");
    auto transformation = std::make_shared<TransformationCP>(sf::Vector2f(1.f, 2.f), object, "PlayerTransformationCP");
    auto animation =
        std::make_shared<PlayerAnimationCP>(object, "PlayerSpriteCP", texture, std::vector<int>{1}, 10.f, 0);
    auto renderer = std::make_shared<SpriteRenderCP>(object, "PlayerRenderCP", std::weak_ptr<sf::RenderWindow>(), 3);
    auto healthbar = std::make_shared<HealthbarCP>(texture, object, "HealthbarCP");
    auto layer = std::make_shared<LayerCP>(0, std::vector<std::shared_ptr<sf::Sprite>>(), object, "Layer0",
                                           std::weak_ptr<sf::RenderWindow>());
    // Added in this order, which the expected lists below follow.
    for (const std::shared_ptr<Component>& component :
         std::vector<std::shared_ptr<Component>>{transformation, animation, renderer, healthbar, layer})
        object->addComponent(component);

    // PlayerAnimationCP and HealthbarCP both answer for GraphicsCP, and SpriteRenderCP and LayerCP
    // both answer for RenderCP.
    EXPECT_EQ(object->getComponents<GraphicsCP>(), (std::vector<std::shared_ptr<GraphicsCP>>{animation, healthbar}));
    EXPECT_EQ(object->getComponents<RenderCP>(), (std::vector<std::shared_ptr<RenderCP>>{renderer, layer}));
    EXPECT_EQ(object->getComponents<Component>().size(), 5u);
    EXPECT_EQ(object->getComponent<GraphicsCP>(), animation);
    EXPECT_TRUE(object->hasComponent<LayerCP>());

    // No component of a type: an empty list, not an error.
    EXPECT_TRUE(object->getComponents<StatsCP>().empty());
    EXPECT_EQ(object->getComponent<StatsCP>(), nullptr);
    EXPECT_FALSE(object->hasComponent<StatsCP>());

    // The list shares ownership with the object.
    const long before = animation.use_count();
    auto found = object->getComponents<GraphicsCP>();
    // Holding the list adds exactly one owner, so the entry points at the same component rather
    // than a copy.
    EXPECT_EQ(animation.use_count(), before + 1);
}

// Once the test drops its own pointer, only the object keeps the component alive. When the object
// goes, so does the component. The component's reference back to its object must therefore not own
// it.
TEST(GameObject, ComponentsGoWithTheirObject)
{
    auto object = std::make_shared<GameObject>("Boundary1");
    auto transformation = std::make_shared<TransformationCP>(sf::Vector2f(), object, "EnemyTransformationCP");
    object->addComponent(transformation);
    std::weak_ptr<TransformationCP> watch = transformation;
    transformation.reset();
    ASSERT_FALSE(watch.expired());
    object.reset();
    EXPECT_TRUE(watch.expired());
}

} // namespace
