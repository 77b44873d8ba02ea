/*
 * Hands out the game's kind tags: each fixed kind is looked up through GameObject::tagFor on its
 * first call and kept in a function-local static after that, so later calls skip the lookup.
 */
#include "characters/Kinds.hpp"

GameObject::Tag Kinds::player()
{
    static const GameObject::Tag tag = GameObject::tagFor("Player");
    return tag;
}

GameObject::Tag Kinds::boss()
{
    static const GameObject::Tag tag = GameObject::tagFor("Boss");
    return tag;
}

GameObject::Tag Kinds::skeleton()
{
    static const GameObject::Tag tag = GameObject::tagFor("Skeleton");
    return tag;
}

GameObject::Tag Kinds::boundary()
{
    static const GameObject::Tag tag = GameObject::tagFor("Boundary");
    return tag;
}

GameObject::Tag Kinds::enemy()
{
    static const GameObject::Tag tag = GameObject::tagFor("Enemy");
    return tag;
}

// Unlike the fixed kinds, this is looked up afresh on every call.
GameObject::Tag Kinds::named(const std::string& kind) { return GameObject::tagFor(kind); }
