/*
 * Maps each kind's name to the LevelBuilder call that builds it, in one registry shared through
 * the Locator. The constructor registers the level's own kinds. body() gives nullptr for an
 * unknown group, while enemyBody() falls back to the skeleton's body.
 */
#include "level/KindRegistry.hpp"

#include "core/Locator.hpp"
#include "level/LevelBuilder.hpp"

namespace {

// Both registers the skeleton and names the fallback in enemyBody(), so the two stay in step.
const char* const skeletonKind = "Skeleton";

} // namespace

KindRegistry::KindRegistry()
{
    addBody("Player", &LevelBuilder::createPlayer);
    addBody("Boundary", &LevelBuilder::createBoundary);
    // Reads the builder's grid fields when called, so it needs the tile layers built first.
    addBody("Spawner", [](LevelBuilder& builder, const tiled::Object& object, const tiled::Layer& layer) {
        // Every layer has been read, so each spawner gets the whole navigation grid.
        builder.createSpawner(object, layer, builder.gridSize, builder.blockedCells, builder.tileSize);
    });
    addBody("Boss", &LevelBuilder::createBoss);
    addBody("Exit", &LevelBuilder::createExit);
    addBody("Checkpoint", &LevelBuilder::createCheckpoint);
    addBody("Health", &LevelBuilder::createHealth);
    addBody("Words", &LevelBuilder::createWords);
    addEnemyBody(skeletonKind, &LevelBuilder::createEnemy);
    addEnemyBody("Archer", &LevelBuilder::createArcher);
}

KindRegistry& KindRegistry::shared() { return Locator::get<KindRegistry>(); }

// Registering a kind again replaces its earlier body.
void KindRegistry::addBody(const std::string& kind, Body body) { bodies[kind] = std::move(body); }

void KindRegistry::addEnemyBody(const std::string& kind, EnemyBody body) { enemyBodies[kind] = std::move(body); }

const KindRegistry::Body* KindRegistry::body(const std::string& kind) const
{
    const auto found = bodies.find(kind);
    return found != bodies.end() ? &found->second : nullptr;
}

const KindRegistry::EnemyBody& KindRegistry::enemyBody(const std::string& kind) const
{
    const auto own = enemyBodies.find(kind);
    // An unregistered "Mage" gets the skeleton's body; without a skeleton entry, at() throws
    // std::out_of_range.
    return own != enemyBodies.end() ? own->second : enemyBodies.at(skeletonKind);
}
