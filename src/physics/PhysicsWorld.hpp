#pragma once

#include "physics/ContactPass.hpp"
#include "physics/ContactRules.hpp"

#include <memory>

// One level's physics: the rules its contact pass plays by and what that pass keeps from frame
// to frame. The level owns one and makes it current while it steps; the physics functions work
// on the current world, or on a plain one (the default rules) when no level has made one current.
class PhysicsWorld {
public:
    explicit PhysicsWorld(std::shared_ptr<ContactRules> rules = std::make_shared<ContactRules>());

    ContactRules& rules() { return *contactRules; }
    ContactPass& pass() { return contactPass; }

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
};
