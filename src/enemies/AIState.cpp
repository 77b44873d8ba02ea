/*
 * Stores the owner as a weak_ptr, which does not keep it alive.
 */
#include "enemies/AIState.hpp"

AIState::AIState(std::weak_ptr<GameObject> ownerObject) : owner(std::move(ownerObject)) {}
