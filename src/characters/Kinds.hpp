#pragma once

#include "objects/GameObject.hpp"

// The kinds of object this game tells apart, each by a part of the object's id.
struct Kinds {
    static GameObject::Tag player();   // "Player"
    static GameObject::Tag boss();     // "Boss"
    static GameObject::Tag skeleton(); // "Skeleton": the enemies
    static GameObject::Tag boundary(); // "Boundary": the walls
};
