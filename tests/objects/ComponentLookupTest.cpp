// GameObject remembers which of its components are of which type. These tests hold the
// remembered answers to a fresh search of the component list, however lookups and additions mix.
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/RenderCP.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "characters/StatsCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What a lookup must answer: a plain walk over the list with dynamic casts.
template <typename T>
std::vector<Component*> scan(const GameObject& object)
{
    // Walks getAllComponents in order and keeps each component the cast accepts. A component
    // therefore counts for its own type and for every base it derives from, and scan<Component>
    // returns the whole list.
    std::vector<Component*> found;
    for (const auto& component : object.getAllComponents())
        if (dynamic_cast<T*>(component.get()))
            found.push_back(component.get());
    return found;
}

// Every lookup form must give the scan's answer. getComponents and forEachComponent give the full
// list in the order added, getComponent and findComponent give its first element or null, and
// hasComponent gives whether there is one.
template <typename T>
void expectLookupsAgree(const GameObject& object, const std::string& type)
{
    SCOPED_TRACE(type);
    const auto expected = scan<T>(object);
    std::vector<Component*> listed;
    for (const auto& component : object.getComponents<T>())
        listed.push_back(component.get());
    EXPECT_EQ(listed, expected);
    std::vector<Component*> visited;
    object.forEachComponent<T>([&](T& component) { visited.push_back(&component); });
    EXPECT_EQ(visited, expected);
    Component* first = expected.empty() ? nullptr : expected.front();
    EXPECT_EQ(object.getComponent<T>().get(), first);
    EXPECT_EQ(object.findComponent<T>(), first);
    EXPECT_EQ(object.hasComponent<T>(), first != nullptr);
}

// Checks the base type, concrete types and intermediate bases such as RenderCP and GraphicsCP,
// whose answers must include subclasses like SpriteRenderCP.
void expectAllLookupsAgree(const GameObject& object)
{
    expectLookupsAgree<Component>(object, "Component");
    expectLookupsAgree<TransformationCP>(object, "TransformationCP");
    expectLookupsAgree<GraphicsCP>(object, "GraphicsCP");
    expectLookupsAgree<HealthbarCP>(object, "HealthbarCP");
    expectLookupsAgree<RenderCP>(object, "RenderCP");
    expectLookupsAgree<StatsCP>(object, "StatsCP");
    expectLookupsAgree<RigidBodyCP>(object, "RigidBodyCP");
    expectLookupsAgree<RectCollisionCP>(object, "RectCollisionCP");
}

// Starting from an empty object, all types are checked after each addition. An answer remembered
// before an addition must therefore grow when a matching component arrives. The two
// TransformationCPs must both be listed, in the order added.
TEST(ComponentLookup, RememberedAnswersMatchAFreshSearchAfterEveryAddition)
{
    const sf::Texture texture;
    auto object = makeNamedObject("Skeleton1");
    // Built the way the builders do, with lookups in between, as init and the level's update make.
    const std::vector<std::function<std::shared_ptr<Component>()>> additions = {
        [&] { return std::make_shared<HealthbarCP>(texture, object, "HealthbarCP"); },
        [&] { return std::make_shared<TransformationCP>(sf::Vector2f(1.f, 2.f), object, "EnemyTransformationCP"); },
        [&] { return std::make_shared<GraphicsCP>(texture, object, "EnemySpriteCP"); },
        [&] { return std::make_shared<SpriteRenderCP>(object, "EnemyRenderCP", std::weak_ptr<sf::RenderWindow>(), 3); },
        [&] { return std::make_shared<TransformationCP>(sf::Vector2f(), object, "SecondTransformationCP"); },
        [&] { return std::make_shared<StatsCP>(object, "EnemyStatsCP", 50, 25, "Enemy"); },
        [&] { return std::make_shared<RigidBodyCP>(object, "EnemyRigidBodyCP"); },
        [&] {
            return std::make_shared<RectCollisionCP>(false, object, "EnemyCollisionCP", sf::Vector2f(8.f, 8.f), 1.f);
        },
    };
    // On the empty object every lookup must answer empty, null or false.
    expectAllLookupsAgree(*object);
    for (const auto& add : additions) {
        object->addComponent(add());
        expectAllLookupsAgree(*object);
        expectAllLookupsAgree(*object); // asked twice: the remembered answer
    }
}

// The GraphicsCP visitor asks for StatsCP, RigidBodyCP and Component while the walk runs. Working
// out a new answer mid-walk must not cut the walk short or change what it visits.
TEST(ComponentLookup, VisitorMayLookUpOtherTypesOfTheSameObject)
{
    const sf::Texture texture;
    auto object = makeNamedObject("Player1");
    object->addComponent(std::make_shared<GraphicsCP>(texture, object, "PlayerSpriteCP"));
    object->addComponent(std::make_shared<HealthbarCP>(texture, object, "HealthbarCP"));
    object->addComponent(std::make_shared<StatsCP>(object, "PlayerStatsCP", 200, 25, "Player"));
    int visited = 0;
    object->forEachComponent<GraphicsCP>([&](GraphicsCP&) {
        // New answers are worked out while the list of graphics is being walked.
        EXPECT_NE(object->findComponent<StatsCP>(), nullptr);
        EXPECT_EQ(object->findComponent<RigidBodyCP>(), nullptr);
        EXPECT_EQ(object->getComponents<Component>().size(), 3u);
        ++visited;
    });
    // There are two visits, one for PlayerSpriteCP and one for the HealthbarCP, which counts as a
    // GraphicsCP; StatsCP is not visited.
    EXPECT_EQ(visited, 2);
}

} // namespace
