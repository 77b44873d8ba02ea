/*
 * Builds enemies and players as bare GameObjects for the enemy tests, each with named components
 * added in a fixed order on one shared empty texture. It also has helpers that init or update
 * every component of an object in its stored order, and that fetch a component by type. Nothing
 * here calls init, so a test calls initAll, or one component's own init, when it needs it.
 */
#pragma once

// Hand-built characters for the enemy tests: the components the enemy code reads, on an empty
// texture, without a level around them.

#include "enemies/AISpriteUpdateCP.hpp"
#include "enemies/WayFinderCP.hpp"
#include "enemies/ControllerCP.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "enemies/SteeringCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/PlayerAttackCP.hpp"
#include "characters/StatsCP.hpp"
#include "support/TestKinds.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>
#include <vector>

namespace enemy_test {

// One default-constructed texture is shared by every built object for the rest of the program; a
// function-local static is created on the first call.
inline const sf::Texture& emptyTexture()
{
    static const sf::Texture texture;
    return texture;
}

// Frame counts per animation row, handed to the animation components: fourteen entries for the
// skeleton and ten for the player.
inline const std::vector<int> skeletonFrames{11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15};
inline const std::vector<int> playerFrames{15, 15, 8, 8, 11, 11, 15, 15, 15, 15};

// The spawner tests compare a released enemy's health and animation speed with these values, so
// makeEnemy must keep using them.
constexpr int enemyHealth = 50;
constexpr int enemyDamage = 25;
constexpr float enemyAnimationSpeed = 10.f;

// An enemy with its template components that the AI reads: animation, transformation, stats.
inline std::shared_ptr<GameObject> makeEnemy(const std::string& id, const sf::Vector2f& position, float velocity = 60.f)
{
    auto enemy = makeNamedObject(id);
    enemy->addComponent(std::make_shared<EnemyAnimationCP>(enemy, "EnemySpriteCP", emptyTexture(), skeletonFrames,
                                                           enemyAnimationSpeed, 0));
    auto transformation = std::make_shared<TransformationCP>(position, enemy, "EnemyTransformationCP");
    // The base speed is set and applied before the component joins the enemy; the steering test
    // expects a positive speed after the first transformation update.
    transformation->setBaseSpeed(velocity);
    transformation->applyBaseSpeed();
    enemy->addComponent(transformation);
    enemy->addComponent(std::make_shared<StatsCP>(enemy, "EnemyStatsCP", enemyHealth, enemyDamage, "Enemy"));
    return enemy;
}

// A keyboard player: transformation, animation, stats and sword.
inline std::shared_ptr<GameObject> makePlayer(const std::string& id, const sf::Vector2f& position, int health = 100)
{
    auto player = makeNamedObject(id);
    player->addComponent(std::make_shared<TransformationCP>(position, player, "PlayerTransformationCP"));
    player->addComponent(
        std::make_shared<PlayerAnimationCP>(player, "PlayerSpriteCP", emptyTexture(), playerFrames, 10.f, 0));
    // The sword attack is bound to the left Alt key.
    player->addComponent(
        std::make_shared<PlayerAttackCP<sf::Keyboard::Key>>(player, "PlayerAttackCP", 1000, sf::Keyboard::LAlt));
    player->addComponent(std::make_shared<StatsCP>(player, "PlayerStatsCP", health, 25, "Player"));
    return player;
}

// Calls init in the order getAllComponents returns the components, so those added earlier are
// initialised first.
inline void initAll(const GameObject& object)
{
    for (const auto& component : object.getAllComponents())
        component->init();
}

inline void updateAll(const GameObject& object, float dt)
{
    for (const auto& component : object.getAllComponents())
        component->update(dt);
}

// Shorthand for getComponent<T> on the object; what comes back when the object has no such
// component is up to GameObject.
template <typename T>
std::shared_ptr<T> part(const std::shared_ptr<GameObject>& object)
{
    return object->getComponent<T>();
}

} // namespace enemy_test
