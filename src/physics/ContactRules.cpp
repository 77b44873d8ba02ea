/*
 * A zero tag matches nothing, so by default no object sits out and none is a wall.
 */
#include "physics/ContactRules.hpp"

#include "objects/GameObject.hpp"

bool ContactRules::sitsOut(const GameObject& object) const { return sittingOut != 0 && object.is(sittingOut); }

bool ContactRules::isWall(const GameObject& object) const { return walls != 0 && object.is(walls); }
