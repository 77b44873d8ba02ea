#include "physics/PhysicsWorld.hpp"
#include "core/Locator.hpp"

PhysicsWorld::PhysicsWorld(std::shared_ptr<ContactRules> rules) : contactRules(std::move(rules)) {}

namespace {

struct Worlds {
    PhysicsWorld* installed = nullptr;
    // Objects stepped outside any level (tools, tests of the pass itself) share this one.
    PhysicsWorld plain;
};

} // namespace

PhysicsWorld*& PhysicsWorld::installed() { return Locator::get<Worlds>().installed; }

PhysicsWorld& PhysicsWorld::current()
{
    if (PhysicsWorld* world = installed())
        return *world;
    return Locator::get<Worlds>().plain;
}

PhysicsWorld::Scope::Scope(PhysicsWorld& world) : previous(installed()) { installed() = &world; }

PhysicsWorld::Scope::~Scope() { installed() = previous; }
