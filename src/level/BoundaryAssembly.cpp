/*
 * Turns a map object into a still wall for the level's physics. If the schema's required Boundary
 * properties are missing, nothing is built. Otherwise the wall gets a rectangle collider, a
 * transformation, and a rigid body, and is then added to the world. Nothing draws it.
 */
#include "level/LevelBuilder.hpp"

#include "characters/Kinds.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"

namespace {

// With a scale of 1 the collider stays exactly the map object's width and height.
constexpr float colliderScale = 1.f;

} // namespace

void LevelBuilder::createBoundary(const tiled::Object& object, const tiled::Layer&)
{
    if (!hasProperties(object, schema::requiredNames(*schema::find("Boundary"), false)))
        return;
    const auto& properties = object.properties;
    // The object's name is "Boundary" followed by the map's Name property.
    auto boundary = std::make_shared<GameObject>("Boundary" + properties.getString("Name"), Kinds::boundary());

    // Without graphics the collider keeps the map object's own size.
    const sf::Vector2f size(static_cast<float>(object.width), static_cast<float>(object.height));
    boundary->addComponent(std::make_shared<RectCollisionCP>(properties.getBool("isTrigger"), boundary,
                                                             "BoundaryCollisionCP", size, colliderScale));

    const sf::Vector2f corner(static_cast<float>(object.x), static_cast<float>(object.y));
    auto transformation = std::make_shared<TransformationCP>(corner, boundary, "EnemyTransformationCP");
    // A speed of zero, with no render, stats or path finding on the object, lets the level treat
    // the wall as at rest once it has been updated.
    transformation->setSpeed(0.f);
    boundary->addComponent(transformation);

    boundary->addComponent(std::make_shared<RigidBodyCP>(boundary, boundary->getId()));

    world.add(boundary);
}
