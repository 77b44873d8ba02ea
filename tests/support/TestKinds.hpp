#pragma once

#include "characters/Kinds.hpp"
#include "objects/GameObject.hpp"

#include <string>

// The kinds a test object is made as, by the word its id starts with ("Player1" a player,
// "BoundaryA" a wall, "Skeleton11" a skeleton and so an enemy, "Boss1" the boss); any other id
// is of no kind. Only for the tests' hand-made objects: the game fixes an object's kinds from
// the schema entry it builds it from.
inline GameObject::Tag kindsNamedBy(const std::string& id)
{
    const auto startsWith = [&id](const char* word) { return id.rfind(word, 0) == 0; };
    if (startsWith("Player"))
        return Kinds::player();
    if (startsWith("Boundary"))
        return Kinds::boundary();
    if (startsWith("Skeleton"))
        return Kinds::skeleton() | Kinds::enemy();
    if (startsWith("Boss"))
        return Kinds::boss();
    return 0;
}

// A hand-made test object of the kinds its id names.
inline std::shared_ptr<GameObject> makeNamedObject(const std::string& id)
{
    return std::make_shared<GameObject>(id, kindsNamedBy(id));
}
