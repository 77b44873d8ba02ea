/*
 * Builds an archer from a map object. It makes the common enemy first, then reads the archer's
 * tuning from the object's properties, falling back to the Archer schema's defaults for any
 * property the map leaves out. The draw time is scaled by the chosen difficulty. The archer's
 * component gets one wall grid shared by every archer this builder makes.
 */
#include "level/LevelBuilder.hpp"

#include "characters/GameSettings.hpp"
#include "enemies/ArcherCP.hpp"
#include "enemies/WallGrid.hpp"
#include "level/LevelDifficulty.hpp"
#include "objects/GameObject.hpp"

namespace {

// The draw at Normal: long enough to see and step aside, short enough to be a threat.
constexpr float normalDrawSeconds = 0.5f;

// The map's value of an optional whole-number property, or the schema's.
long long wholeOr(const tiled::TiledProperties& properties, const char* name, long long otherwise)
{
    const tiled::Property* found = properties.find(name);
    // Only an Int-typed property counts; a property of that name with another type falls back as
    // if it were absent.
    return found && found->type == tiled::PropertyType::Int ? found->intValue : otherwise;
}

double realOr(const tiled::TiledProperties& properties, const char* name, double otherwise)
{
    const tiled::Property* found = properties.find(name);
    return found && found->type == tiled::PropertyType::Float ? found->floatValue : otherwise;
}

const tiled::Property& schemaValue(const char* name)
{
    for (const auto& listed : schema::find("Archer")->properties)
        if (listed.property.name == name)
            return listed.property;
    // A name the Archer schema does not list yields the schema's first property.
    return schema::find("Archer")->properties.front().property;
}

} // namespace

std::shared_ptr<const WallGrid> LevelBuilder::wallGrid()
{
    // Built on the first call and handed to every later one.
    if (!wallTiles)
        wallTiles = std::make_shared<const WallGrid>(gridSize, blockedCells, tileSize);
    return wallTiles;
}

std::shared_ptr<GameObject> LevelBuilder::createArcher(const tiled::Object& object, const tiled::Layer& objectLayer,
                                                       const std::string& suffix)
{
    auto archer = createEnemy(object, objectLayer, suffix);
    const auto& properties = object.properties;
    ArcherTuning tuning;
    // A difficulty with archerDraw 2 gives a 1 second draw.
    tuning.drawSeconds = normalDrawSeconds * LevelDifficulty::of(GameSettings::current().difficulty).archerDraw;
    tuning.arrowDamage = static_cast<int>(wholeOr(properties, "ArrowDamage", schemaValue("ArrowDamage").intValue));
    tuning.arrowSpeed = static_cast<float>(wholeOr(properties, "ArrowSpeed", schemaValue("ArrowSpeed").intValue));
    tuning.preferredDistance =
        static_cast<float>(wholeOr(properties, "PreferredDistance", schemaValue("PreferredDistance").intValue));
    // ReloadTime is the one tuning value read as a real number.
    tuning.reloadSeconds = static_cast<float>(realOr(properties, "ReloadTime", schemaValue("ReloadTime").floatValue));
    archer->addComponent(std::make_shared<ArcherCP>(archer, "ArcherCP", tuning, wallGrid()));
    return archer;
}
