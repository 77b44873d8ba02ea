#pragma once

#include "physics/Manifold.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <memory>
#include <vector>

class GameObject;

using ObjectList = std::vector<std::shared_ptr<GameObject>>;
using ManifoldList = std::vector<std::shared_ptr<Manifold>>;

// The overlap test: on a hit, the normal points from b towards a along the axis of least overlap.
bool testOverlap(const sf::FloatRect& a, const sf::FloatRect& b, sf::Vector2f& normal, float& penetration);
// The contact pass and the response work on the current PhysicsWorld: its rules, and what its
// pass keeps from frame to frame.
void detectCollisions(const ObjectList& objects, ManifoldList& manifolds);
void resolveCollisions(const ManifoldList& manifolds);
// Runs the contact pass for the sub-steps of 0.001 s that are due; the time left over carries to
// the next call.
void stepPhysics(float dt, const ObjectList& objects);
// The same step with every sub-step carried out on its own and every pair looked up afresh:
// slower, with the same results. Kept to check the fast step against and to measure it.
void stepPhysicsLiteral(float dt, const ObjectList& objects);

// The current world's step clock and its last sub-step's contacts (see PhysicsWorld::step).
float& physicsAccumulator();
ManifoldList& physicsManifolds();
