#pragma once

#include "objects/Component.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class World;

// Where enemies enter the level: owns two enemies, gives them their AI when the level starts
// (when its world holds a player) and puts one into its world every spawnTime seconds while one
// of its two slots is free.
// A released enemy is always one of the same two objects, made fresh again by init; they strike
// the player within attackRange (squared distance / 10), their kind's reach.
class SpawnerCP : public Component {
public:
    SpawnerCP(std::shared_ptr<GameObject> firstEnemy, std::shared_ptr<GameObject> secondEnemy,
              std::weak_ptr<GameObject> owner, std::string id, std::string enemyName, int maxEnemies, float spawnTime,
              std::pair<int, int> gridSize, std::vector<std::pair<int, int>> blockedCells, int tileSize,
              int attackRange);

    void init() override;
    void update(float dt) override;
    void hashState(StateHash& hash) const override;
    // Gives both enemies the mind of their kind (EnemyBrains), chasing the players of `level`.
    void buildEnemies(const World& level);

    int maxEnemies;
    float spawnTime;
    std::string enemyName;
    float timer = 0.f;
    std::vector<std::shared_ptr<GameObject>> enemies;
    std::pair<int, int> gridSize;                  // (rows, columns)
    std::vector<std::pair<int, int>> blockedCells; // (row, column)
    int tileSize;
    int attackRange;
    // How long its enemies' raised weapons show before their blows land.
    float windUpSeconds = 0.45f;
    // How many more enemies it releases; negative: no end.
    int releasesLeft = -1;
    // No enemy is released while a player stands this close to the spawner's place: nobody rises
    // into the player's face.
    static constexpr float clearOfPlayerPixels = 120.f;
    bool firstSlotActive = false;
    bool secondSlotActive = false;

private:
    bool& slotActive(std::size_t slot) { return slot == 0 ? firstSlotActive : secondSlotActive; }
    // The world of the spawner's own object.
    World* world() const;
    void releaseFreeSlot();
    bool playerTooClose(const World& level) const;
    void release(World& level, std::size_t slot);

    // Without a player there is nobody to chase: the enemies stay in reserve.
    bool armed = false;
};
