#include "physics/ContactRules.hpp"

#include "objects/GameObject.hpp"

bool ContactRules::sitsOut(const GameObject& object) const { return object.is(GameObject::skeleton); }

bool ContactRules::isWall(const GameObject& object) const { return object.is(GameObject::boundary); }
