#include "enemies/SpawnerCP.hpp"

#include "objects/StateHash.hpp"

#include "characters/Kinds.hpp"
#include "characters/StatsCP.hpp"
#include "core/TickClock.hpp"
#include "enemies/EnemyBrains.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "objects/World.hpp"

#include <algorithm>

SpawnerCP::SpawnerCP(std::shared_ptr<GameObject> firstEnemy, std::shared_ptr<GameObject> secondEnemy,
                     std::weak_ptr<GameObject> ownerObject, std::string name, std::string kind, int maximum,
                     float seconds, std::pair<int, int> size, std::vector<std::pair<int, int>> walls, int cellSize,
                     int reach)
    : Component(std::move(ownerObject), std::move(name)), maxEnemies(maximum), spawnTime(seconds),
      enemyName(std::move(kind)), enemies{std::move(firstEnemy), std::move(secondEnemy)}, gridSize(size),
      blockedCells(std::move(walls)), tileSize(cellSize), attackRange(reach)
{
}

World* SpawnerCP::world() const
{
    const auto object = owner.lock();
    return object ? object->world() : nullptr;
}

void SpawnerCP::init()
{
    // The level calls init once; a second call must not give the enemies a second AI.
    if (World* level = world(); level && !armed && level->first(Kinds::player()))
        buildEnemies(*level);
    timer = 0.f;
}

void SpawnerCP::buildEnemies(const World& level)
{
    armed = true;
    BrainSetting setting{{}, gridSize, blockedCells, tileSize, attackRange, windUpSeconds};
    for (const auto& object : level.list())
        if (object->is(Kinds::player()))
            setting.players.push_back(object);
    if (setting.players.empty())
        return;
    // Each enemy thinks as its kind does.
    const EnemyBrains::Brain& brain = EnemyBrains::shared().of(enemyName);
    for (const auto& enemy : enemies)
        brain(enemy, setting);
}

void SpawnerCP::update(float dt)
{
    // A slot frees when its own enemy has no health left; the enemy may still be playing its
    // death in the level.
    for (std::size_t slot = 0; slot < enemies.size(); ++slot) {
        const auto* stats = enemies[slot]->findComponent<StatsCP>();
        if (slotActive(slot) && stats && stats->health <= 0)
            slotActive(slot) = false;
    }

    // The timer restarts every spawnTime whether or not a slot was free.
    if (TickClock::reached(timer, spawnTime)) {
        if (armed)
            releaseFreeSlot();
        TickClock::carryOver(timer, spawnTime);
    }
    timer += dt;
}

void SpawnerCP::releaseFreeSlot()
{
    World* level = world();
    if (!level || releasesLeft == 0 || playerTooClose(*level))
        return;
    // A free slot whose enemy is still dying in the level waits until the level has removed it:
    // added again it would snap back to life mid-death and be updated twice a tick.
    for (std::size_t slot = 0; slot < enemies.size(); ++slot) {
        if (!slotActive(slot) && !level->contains(*enemies[slot])) {
            release(*level, slot);
            return;
        }
    }
}

bool SpawnerCP::playerTooClose(const World& level) const
{
    const auto object = owner.lock();
    if (!object)
        return false;
    // A spawner stands where its map object does: the first enemy's place is the same spot.
    auto* place = enemies.front()->findComponent<TransformationCP>();
    if (!place)
        return false;
    std::vector<GameObject*> near;
    level.within(Kinds::player(), place->startPosition, clearOfPlayerPixels, near);
    return !near.empty();
}

void SpawnerCP::release(World& level, std::size_t slot)
{
    if (releasesLeft > 0)
        --releasesLeft;
    slotActive(slot) = true;
    const auto& enemy = enemies[slot];
    level.add(enemy);
    // init puts it back at its start with full health and its first animation.
    for (const auto& component : enemy->getAllComponents())
        component->init();
}

void SpawnerCP::hashState(StateHash& hash) const
{
    hash.add(timer).add(firstSlotActive).add(secondSlotActive);
    for (const auto& enemy : enemies)
        enemy->hashState(hash);
}
