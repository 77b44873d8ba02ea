#include "physics/PhysicsWorld.hpp"

PhysicsWorld::PhysicsWorld(std::shared_ptr<ContactRules> rules) : contactRules(std::move(rules)) {}

PhysicsWorld*& PhysicsWorld::installed()
{
    static PhysicsWorld* world = nullptr;
    return world;
}

PhysicsWorld& PhysicsWorld::current()
{
    if (PhysicsWorld* world = installed())
        return *world;
    // Objects stepped outside any level (tools, tests of the pass itself) share this one.
    static PhysicsWorld plain;
    return plain;
}

PhysicsWorld::Scope::Scope(PhysicsWorld& world) : previous(installed()) { installed() = &world; }

PhysicsWorld::Scope::~Scope() { installed() = previous; }
