/*
 * Maps an enemy kind to a function that fits a new enemy object with its AI components. The
 * constructor registers two kinds, and looking up any other kind gives the skeleton brain. A
 * skeleton gets a controller for the nearest player, a way finder, steering, sprite updates, and
 * an attack with the level's range and wind-up time. An archer gets only a way finder kept to
 * cells and steering.
 */
#include "enemies/EnemyBrains.hpp"

#include "core/Locator.hpp"
#include "enemies/AISpriteUpdateCP.hpp"
#include "enemies/WayFinderCP.hpp"
#include "enemies/ControllerCP.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"

#include <algorithm>

namespace {

const char* const skeletonKind = "Skeleton";

} // namespace

EnemyBrains::EnemyBrains()
{
    add(skeletonKind, &EnemyBrains::skeletonBrain);
    add("Archer", &EnemyBrains::archerBrain);
}

EnemyBrains& EnemyBrains::shared() { return Locator::get<EnemyBrains>(); }

// Assigning through operator[] replaces any brain already stored under the same kind.
void EnemyBrains::add(const std::string& kind, Brain brain) { brains[kind] = std::move(brain); }

const EnemyBrains::Brain& EnemyBrains::of(const std::string& kind) const
{
    const auto own = brains.find(kind);
    // An unknown kind falls back to the skeleton entry that the constructor registers.
    return own != brains.end() ? own->second : brains.at(skeletonKind);
}

void EnemyBrains::skeletonBrain(const std::shared_ptr<GameObject>& enemy, const BrainSetting& setting)
{
    const std::weak_ptr<GameObject> self = enemy;
    // Negative sizes clamp to zero. A size of (20, 15) gives 20 vectors of 15 zeros each, and the
    // blocked cells are passed separately.
    const WayFinderCP::Grid emptyGrid(
        static_cast<std::size_t>(std::max(setting.gridSize.first, 0)),
        std::vector<int>(static_cast<std::size_t>(std::max(setting.gridSize.second, 0)), 0));
    enemy->addComponent(std::make_shared<ControllerCP>(self, "EnemyControllerCP", setting.players));
    enemy->addComponent(std::make_shared<WayFinderCP>(self, "EnemyWayFinderCP", emptyGrid, setting.blockedCells,
                                                      sf::Vector2f(0.f, 0.f), setting.tileSize));
    enemy->addComponent(std::make_shared<SteeringCP>(self, "EnemySteeringCP"));
    enemy->addComponent(std::make_shared<AISpriteUpdateCP>(self, "EnemyAISpriteUpdateCP"));
    // The attack starts on the first player, and the controller retargets it to the nearest one
    // every frame.
    auto attack = std::make_shared<EnemyAttackCP>(self, "EnemyAttackCP", setting.players.front(), setting.strikeRange);
    // The constructor takes no wind-up time, so it is set afterwards; otherwise it would stay at
    // the default of 0.4 seconds.
    attack->windUpSeconds = setting.windUpSeconds;
    enemy->addComponent(attack);
}

void EnemyBrains::archerBrain(const std::shared_ptr<GameObject>& enemy, const BrainSetting& setting)
{
    // Its bow (ArcherCP, from its body) decides where it goes; these walk it there.
    const std::weak_ptr<GameObject> self = enemy;
    const WayFinderCP::Grid emptyGrid(
        static_cast<std::size_t>(std::max(setting.gridSize.first, 0)),
        std::vector<int>(static_cast<std::size_t>(std::max(setting.gridSize.second, 0)), 0));
    auto legs = std::make_shared<WayFinderCP>(self, "ArcherWayFinderCP", emptyGrid, setting.blockedCells,
                                              sf::Vector2f(0.f, 0.f), setting.tileSize);
    legs->keepsToCells = true;
    enemy->addComponent(legs);
    enemy->addComponent(std::make_shared<SteeringCP>(self, "ArcherSteeringCP"));
}
