#pragma once

#include "map/TiledMap.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>

class GameObject;
class LevelBuilder;

// What builds each kind of the object schema in a level, by the kind's name: the body of each
// kind a map object's "ObjectGroup" names (the player, a wall, a spawner, the boss) and of each
// enemy kind a spawner holds. The level's own kinds are registered when the registry is made; an
// enemy kind without a body of its own is built as a skeleton is. An enemy's mind is its own
// folder's to register (EnemyBrains). One registry for the process, in the Locator.
class KindRegistry {
public:
    // Builds one map object of a kind into the level.
    using Body = std::function<void(LevelBuilder&, const tiled::Object&, const tiled::Layer&)>;
    // Builds one enemy a spawner holds, from the spawner's map object; `suffix` ends its id.
    using EnemyBody = std::function<std::shared_ptr<GameObject>(LevelBuilder&, const tiled::Object& spawner,
                                                                const tiled::Layer&, const std::string& suffix)>;

    KindRegistry();
    static KindRegistry& shared();

    void addBody(const std::string& kind, Body body);
    void addEnemyBody(const std::string& kind, EnemyBody body);
    // The body of a map object's group; nullptr for a group the game has no kind for (the map
    // object is left out).
    const Body* body(const std::string& kind) const;
    const EnemyBody& enemyBody(const std::string& kind) const;

private:
    std::map<std::string, Body> bodies;
    std::map<std::string, EnemyBody> enemyBodies;
};
