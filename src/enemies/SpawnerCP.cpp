#include "enemies/SpawnerCP.hpp"

#include "core/TickClock.hpp"
#include "enemies/AISpriteUpdateCP.hpp"
#include "enemies/AStarCP.hpp"
#include "enemies/ControllerCP.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"
#include "player/PlayerAttackCP.hpp"
#include "characters/StatsCP.hpp"

#include <algorithm>

SpawnerCP::SpawnerCP(std::vector<std::shared_ptr<GameObject>>& levelObjects, std::shared_ptr<GameObject> firstEnemy,
                     std::shared_ptr<GameObject> secondEnemy, std::weak_ptr<GameObject> ownerObject, std::string name,
                     std::string kind, int maximum, float seconds, std::pair<int, int> size,
                     std::vector<std::pair<int, int>> walls, int cellSize, int reach)
    : Component(std::move(ownerObject), std::move(name)), gameObjects(levelObjects), maxEnemies(maximum),
      spawnTime(seconds), enemyName(std::move(kind)), enemies{std::move(firstEnemy), std::move(secondEnemy)},
      gridSize(size), blockedCells(std::move(walls)), tileSize(cellSize), attackRange(reach)
{
}

void SpawnerCP::init()
{
    const auto player = std::find_if(gameObjects.begin(), gameObjects.end(),
                                     [](const auto& object) { return object->idContains("Player"); });
    // The level calls init once; a second call must not give the enemies a second AI.
    if (player != gameObjects.end() && !armed)
        buildEnemies(*player);
    timer = 0.f;
}

void SpawnerCP::buildEnemies(const std::shared_ptr<GameObject>& player)
{
    armed = true;
    for (const auto& enemy : enemies) {
        if (auto sword = player->getComponent<PlayerSword>())
            sword->targets.push_back(enemy);

        std::vector<std::weak_ptr<GameObject>> players;
        for (const auto& object : gameObjects)
            if (object->idContains("Player"))
                players.push_back(object);

        const std::weak_ptr<GameObject> self = enemy;
        const AStarCP::Grid emptyGrid(static_cast<std::size_t>(std::max(gridSize.first, 0)),
                                      std::vector<int>(static_cast<std::size_t>(std::max(gridSize.second, 0)), 0));
        enemy->addComponent(std::make_shared<ControllerCP>(self, "EnemyControllerCP", players));
        enemy->addComponent(
            std::make_shared<AStarCP>(self, "EnemyAStarCP", emptyGrid, blockedCells, sf::Vector2f(0.f, 0.f), tileSize));
        enemy->addComponent(std::make_shared<SteeringCP>(self, "EnemySteeringCP"));
        enemy->addComponent(std::make_shared<AISpriteUpdateCP>(self, "EnemyAISpriteUpdateCP"));
        enemy->addComponent(std::make_shared<EnemyAttackCP>(self, "EnemyAttackCP", players.front(), attackRange));
    }
}

void SpawnerCP::update(float dt)
{
    // A slot frees when its own enemy has no health left; the enemy may still be playing its
    // death in the level.
    for (std::size_t slot = 0; slot < enemies.size(); ++slot) {
        auto stats = enemies[slot]->getComponent<StatsCP>();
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

bool SpawnerCP::inLevel(const std::shared_ptr<GameObject>& enemy) const
{
    return std::find(gameObjects.begin(), gameObjects.end(), enemy) != gameObjects.end();
}

void SpawnerCP::releaseFreeSlot()
{
    // A free slot whose enemy is still dying in the level waits until the level has removed it:
    // appended again it would snap back to life mid-death and be updated twice a frame.
    for (std::size_t slot = 0; slot < enemies.size(); ++slot) {
        if (!slotActive(slot) && !inLevel(enemies[slot])) {
            release(slot);
            return;
        }
    }
}

void SpawnerCP::release(std::size_t slot)
{
    slotActive(slot) = true;
    const auto& enemy = enemies[slot];
    gameObjects.push_back(enemy);
    // init puts it back at its start with full health and its first animation.
    for (const auto& component : enemy->getAllComponents())
        component->init();
}
