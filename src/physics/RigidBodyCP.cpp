/*
 * Stops a body that gives way in a contact, moves it back to its saved position, and hashes its
 * mirrored position.
 */
#include "physics/RigidBodyCP.hpp"

#include "objects/StateHash.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

RigidBodyCP::RigidBodyCP(std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name))
{
}

void RigidBodyCP::onCollision(const std::shared_ptr<GameObject>&, const sf::Vector2f& normal)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    if (!transformation)
        return;
    transformation->setSpeed(0.f);
    // A normal of (±1, 0) undoes only the x move, so the y motion stays and the body slides; other
    // normals undo both.
    if (normal.x != 0.f && normal.y == 0.f)
        transformation->restoreSavedX();
    else if (normal.y != 0.f && normal.x == 0.f)
        transformation->restoreSavedY();
    else
        transformation->restoreSavedPosition();
}

void RigidBodyCP::hashState(StateHash& hash) const { hash.add(position); }
