/*
 * Builds the base component, which holds its owner weakly and its id.
 */
#include "objects/Component.hpp"

Component::Component(std::weak_ptr<GameObject> ownerObject, std::string name)
    : owner(std::move(ownerObject)), id(std::move(name))
{
}
