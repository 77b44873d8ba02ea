/*
 * Builds the things that lie on the floor: exits, lanterns, health flasks and words. Each create
 * method returns quietly when its schema's required properties are missing. Otherwise it builds
 * its component with an empty owner and hands it to floorThing. floorThing wraps the component in
 * a new object with a still transformation and a sprite render, then adds that object to the
 * world. floorPicture loads the texture a kind's property names.
 */
#include "level/LevelBuilder.hpp"

#include "characters/Kinds.hpp"
#include "level/CheckpointCP.hpp"
#include "level/ExitCP.hpp"
#include "level/HealthCP.hpp"
#include "level/WordsCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "objects/World.hpp"

namespace {

// For x 32, y 64, width 48 and height 16, the middle is (56, 72).
sf::Vector2f middleOf(const tiled::Object& object)
{
    return {static_cast<float>(object.x) + static_cast<float>(object.width) / 2.f,
            static_cast<float>(object.y) + static_cast<float>(object.height) / 2.f};
}

} // namespace

// What lies on the floor (the way out, lanterns, flasks, words): an object of its kind with a
// place and a picture, drawn under every character.
std::shared_ptr<GameObject> LevelBuilder::floorThing(const tiled::Object& object, const tiled::Layer& layer,
                                                     const std::string& kindName,
                                                     const std::shared_ptr<GraphicsCP>& picture)
{
    // Using the map object's id keeps apart the names of several things of one kind.
    auto thing = std::make_shared<GameObject>(kindName + std::to_string(object.id), Kinds::named(kindName));
    auto transformation = std::make_shared<TransformationCP>(
        sf::Vector2f(static_cast<float>(object.x), static_cast<float>(object.y)), thing, kindName + "TransformationCP");
    transformation->setSpeed(0.f);
    thing->addComponent(transformation);
    // The component was made without an owner, so it gets one here before it joins the object.
    picture->owner = thing;
    thing->addComponent(picture);
    // The render uses one layer below the object layer's LayerNr, which is the layer enemies are
    // drawn on, so floor things lie beneath characters.
    thing->addComponent(
        std::make_shared<SpriteRenderCP>(thing, kindName + "RenderCP", window, layer.properties.getInt("LayerNr") - 1));
    world.add(thing);
    return thing;
}

std::shared_ptr<sf::Texture> LevelBuilder::floorPicture(const tiled::Object& object, const std::string& kindName)
{
    // The kind name must be one the schema knows, because the result is dereferenced unchecked.
    const schema::ObjectKind& kind = *schema::find(kindName);
    const std::string file = mapTexture(object.properties.getString(kind.textureProperty));
    // The cache key joins the kind and the file, so one file used by two kinds is loaded once per
    // kind.
    return textureOnce(kindName + ":" + file, file);
}

void LevelBuilder::createExit(const tiled::Object& object, const tiled::Layer& layer)
{
    if (!hasProperties(object, schema::requiredNames(*schema::find("Exit"), false)))
        return;
    // The exit is built shut; the level's rule opens it later through setOpen.
    floorThing(object, layer, "Exit",
               std::make_shared<ExitCP>(*floorPicture(object, "Exit"), std::weak_ptr<GameObject>(), "ExitCP",
                                        middleOf(object)));
}

void LevelBuilder::createCheckpoint(const tiled::Object& object, const tiled::Layer& layer)
{
    if (!hasProperties(object, schema::requiredNames(*schema::find("Checkpoint"), false)))
        return;
    floorThing(object, layer, "Checkpoint",
               std::make_shared<CheckpointCP>(*floorPicture(object, "Checkpoint"), std::weak_ptr<GameObject>(),
                                              "CheckpointCP", middleOf(object)));
}

void LevelBuilder::createHealth(const tiled::Object& object, const tiled::Layer& layer)
{
    if (!hasProperties(object, schema::requiredNames(*schema::find("Health"), false)))
        return;
    // The flask's Heal property is handed to it as an integer.
    floorThing(object, layer, "Health",
               std::make_shared<HealthCP>(*floorPicture(object, "Health"), std::weak_ptr<GameObject>(), "HealthCP",
                                          middleOf(object), object.properties.getInt("Heal")));
}

void LevelBuilder::createWords(const tiled::Object& object, const tiled::Layer& layer)
{
    if (!hasProperties(object, schema::requiredNames(*schema::find("Words"), false)))
        return;
    // Words get no texture; only the middle and the Text property are passed in.
    floorThing(object, layer, "Words",
               std::make_shared<WordsCP>(std::weak_ptr<GameObject>(), "WordsCP", middleOf(object),
                                         object.properties.getString("Text")));
}
