#include "player/InputCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/DecisionHandlerCP.hpp"

InputCP::InputCP(std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name))
{
}

void InputCP::update(float)
{
    if (!deviceReady())
        return;
    auto object = owner.lock();
    if (!object)
        return;
    if (auto transformation = object->getComponent<TransformationCP>())
        moveSpeed = transformation->getBaseSpeed();
    if (!disabled) {
        handleInput();
        return;
    }
    // Control is taken away: keep doing what was done when it went, at today's base speed
    // (which is how a dash makes the replayed run three times as fast).
    auto decisions = object->getComponent<DecisionHandlerCP>();
    if (!decisions)
        return;
    if (moving)
        decisions->move(facing, moveVector, moveSpeed);
    else
        decisions->idle(facing);
}

bool InputCP::toggleDisabled()
{
    disabled = !disabled;
    return disabled;
}

void InputCP::toggleStun() { toggleDisabled(); }
