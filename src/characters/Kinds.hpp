#pragma once

#include "objects/GameObject.hpp"

#include <string>

// The kinds of object this game tells apart, named as the object schema names them; an object is
// given its kinds when it is made.
struct Kinds {
    static GameObject::Tag player();   // "Player"
    static GameObject::Tag boss();     // "Boss"
    static GameObject::Tag skeleton(); // "Skeleton", the first enemy kind
    static GameObject::Tag boundary(); // "Boundary": the walls
    // "Enemy": carried besides its own kind by every object of an enemy kind of the schema.
    static GameObject::Tag enemy();
    // The kind of any name the schema gives (a "Spawner", an enemy kind added later).
    static GameObject::Tag named(const std::string& kind);
};
