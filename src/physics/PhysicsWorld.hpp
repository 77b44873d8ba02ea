#pragma once

#include "physics/ContactPass.hpp"
#include "physics/ContactRules.hpp"
#include "physics/Physics.hpp"

#include <memory>

// One level's physics: the rules its contact pass plays by, what that pass keeps from frame to
// frame, and the step's clock. The level owns one and makes it current while it steps; the physics functions work
// on the current world, or on a plain one (the default rules) when no level has made one current.
class PhysicsWorld {
public:
    explicit PhysicsWorld(std::shared_ptr<ContactRules> rules = std::make_shared<ContactRules>());

    ContactRules& rules() { return *contactRules; }
    ContactPass& pass() { return contactPass; }

    // The step's clock (the time not yet stepped, which carries from tick to tick) and the
    // contacts of its last sub-step. A world starts at zero; a level starts its world again.
    struct Step {
        float accumulator = 0.f;
        ManifoldList manifolds;
    };
    Step& step() { return stepState; }
    const Step& step() const { return stepState; }
    void restartClock() { stepState = Step{}; }

    // The world the physics functions work on now.
    static PhysicsWorld& current();

    // Makes a world current for as long as it lives, then puts back the one before. The world
    // is borrowed: it must outlive the scope.
    class Scope {
    public:
        explicit Scope(PhysicsWorld& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PhysicsWorld* previous;
    };

private:
    static PhysicsWorld*& installed();

    std::shared_ptr<ContactRules> contactRules;
    ContactPass contactPass;
    Step stepState;
};
