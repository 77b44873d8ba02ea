#include "level/LevelBuilder.hpp"

#include "core/AssetManager.hpp"
#include "level/KindRegistry.hpp"
#include "level/LevelDifficulty.hpp"
#include "enemies/GraveCP.hpp"
#include "enemies/SpawnerCP.hpp"
#include "characters/Kinds.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "characters/StatsCP.hpp"

#include <SFML/System/Err.hpp>

namespace {

// A grave without its own count releases this many skeletons in all, then stays closed.
constexpr int defaultGraveReleases = 6;

constexpr float enemyColliderScale = 0.8f;
const char* const healthbarTexture = "healthbar";
const char* const healthbarFile = "Assets\\Textures\\health_bar.png";
const char* const graveTexture = "grave";
const char* const graveFile = "Assets\\Textures\\grave.png";
// A map object drawn without a size stands for one skeleton cell.
constexpr float skeletonCellPixels = 48.f;
// The grave sits a little below the skeleton's middle, so the skeleton stands on its mound.
constexpr float graveBelowMiddlePixels = 8.f;
// An enemy kind without a frame table is drawn one frame per row, over as many rows as an
// enemy's animations can select (up to DeathLeft), so no row or column lies outside the table.
constexpr int fallbackRows = static_cast<int>(Enemy_Animationtype::DeathLeft) + 1;

// The schema's entry for an enemy kind; a kind it does not know is built as a skeleton is.
const schema::ObjectKind& enemyKindOf(const std::string& kind)
{
    const schema::ObjectKind* known = schema::find(kind);
    return known && known->enemy ? *known : *schema::find("Skeleton");
}

} // namespace

std::shared_ptr<GameObject> LevelBuilder::createEnemy(const tiled::Object& object, const tiled::Layer& objectLayer,
                                                      const std::string& suffix)
{
    const auto& properties = object.properties;
    const std::string kind = properties.getString("EnemyName");
    const schema::ObjectKind& entry = enemyKindOf(kind);
    // Of the kind the schema knows it by, and an enemy.
    auto enemy = std::make_shared<GameObject>(kind + suffix, Kinds::named(entry.name) | Kinds::enemy());
    const float animationSpeed = static_cast<float>(properties.getInt("AnimationSpeed"));

    auto& frames = framesOf(kind);
    if (frames.empty()) {
        sf::err() << "No animation frames for the enemy kind \"" << kind << "\": drawing one frame per row"
                  << std::endl;
        // Stored, so the kind's other enemies find it and the message comes once per level.
        frames.assign(fallbackRows, 1);
    }
    // Every spawner of one kind shares the texture of the first one built, placeholder included.
    const auto texture =
        characterSheet(kind + "Texture", mapTexture(properties.getString(entry.textureProperty)), object, frames);
    auto animation = std::make_shared<EnemyAnimationCP>(enemy, "EnemySpriteCP", *texture, frames, animationSpeed,
                                                        static_cast<int>(Enemy_Animationtype::IdleRight));
    enemy->addComponent(animation);

    const sf::Vector2f position(static_cast<float>(object.x), static_cast<float>(object.y));
    auto transformation = std::make_shared<TransformationCP>(position, enemy, "EnemyTransformationCP");
    transformation->setBaseSpeed(static_cast<float>(properties.getInt("Velocity")));
    transformation->applyBaseSpeed();
    enemy->addComponent(transformation);

    // The whole sheet, since no frame has been cut out of it yet.
    const sf::IntRect sheet = animation->getSprite()->getTextureRect();
    enemy->addComponent(std::make_shared<RectCollisionCP>(
        properties.getBool("isTrigger"), enemy, "EnemyCollisionCP",
        sf::Vector2f(static_cast<float>(sheet.width), static_cast<float>(sheet.height)), enemyColliderScale));

    addRigidBody(enemy, "EnemyRigidBodyCP");

    enemy->addComponent(
        std::make_shared<SpriteRenderCP>(enemy, "EnemyRenderCP", window, objectLayer.properties.getInt("LayerNr")));
    // The difficulty scales the blow where the player takes it.
    enemy->addComponent(
        std::make_shared<StatsCP>(enemy, "EnemyStatsCP", properties.getInt("Health"), entry.strikeDamage, "Enemy"));

    enemy->addComponent(
        std::make_shared<HealthbarCP>(*textureOnce(healthbarTexture, healthbarFile), enemy, "HealthbarCP"));
    return enemy;
}

void LevelBuilder::createSpawner(const tiled::Object& object, const tiled::Layer& objectLayer, const GridSize& grid,
                                 const CellList& walls, int cellSize)
{
    if (!hasProperties(object, schema::requiredNames(*schema::find("Spawner"), false)))
        return;
    const auto& properties = object.properties;
    const std::string enemyNr = properties.getString("EnemyNr");
    const std::string kind = properties.getString("EnemyName");
    const KindRegistry::EnemyBody& body = KindRegistry::shared().enemyBody(kind);
    auto firstEnemy = body(*this, object, objectLayer, enemyNr);
    auto secondEnemy = body(*this, object, objectLayer, enemyNr + enemyNr);

    auto spawner = std::make_shared<GameObject>("Spawner" + properties.getString("SpawnerNr"), Kinds::named("Spawner"));
    auto spawning = std::make_shared<SpawnerCP>(firstEnemy, secondEnemy, spawner, "SpawnerCP", kind,
                                                properties.getInt("MaxEnemies"), properties.getFloat("SpawnTime"), grid,
                                                walls, cellSize, enemyKindOf(kind).strikeRange);
    spawning->windUpSeconds = LevelDifficulty::of(GameSettings::current().difficulty).windUpSeconds;
    spawning->releasesLeft = properties.has("Releases") ? properties.getInt("Releases") : defaultGraveReleases;
    spawner->addComponent(spawning);

    // Drawn under the characters, so a skeleton rises over its own grave.
    const auto side = [](int pixels) { return pixels > 0 ? static_cast<float>(pixels) : skeletonCellPixels; };
    const sf::Vector2f middle(static_cast<float>(object.x) + side(object.width) / 2.f,
                              static_cast<float>(object.y) + side(object.height) / 2.f + graveBelowMiddlePixels);
    spawner->addComponent(std::make_shared<GraveCP>(*textureOnce(graveTexture, graveFile), spawner, "GraveCP", middle));
    spawner->addComponent(std::make_shared<SpriteRenderCP>(spawner, "SpawnerRenderCP", window,
                                                           objectLayer.properties.getInt("LayerNr") - 1));
    world.add(spawner);
}
