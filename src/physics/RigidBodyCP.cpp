#include "physics/RigidBodyCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

RigidBodyCP::RigidBodyCP(std::weak_ptr<GameObject> ownerObject, std::string name, const sf::Vector2f& startVelocity,
                         float bodyMass, float bodyInverseMass)
    : Component(std::move(ownerObject), std::move(name)), mass(bodyMass), inverseMass(bodyInverseMass),
      velocity(startVelocity)
{
}

void RigidBodyCP::onCollision(const std::shared_ptr<GameObject>&)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    if (!transformation)
        return;
    transformation->setSpeed(0.f);
    transformation->restoreSavedPosition();
}
