/*
 * Keeps an object's position and moves it each update by speed times direction times dt, copying
 * the result to the rigid body's mirror when the object has one. init puts the object back at its
 * start, centres the origin on its sprite's texture rectangle and finds the mirror, so it runs
 * before the first update for the mirror to follow. update also takes a position snapshot every
 * sixth call. startTick records where a tick found the object: drawnOffset draws from that point,
 * and lastSafePosition prefers it over the snapshot within the same tick.
 */
#include "objects/TransformationCP.hpp"

#include "objects/StateHash.hpp"

#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/PositionMirror.hpp"

namespace {

// The snapshot is refreshed every sixth tick, so it lags the object by up to 0.1 s.
constexpr int updatesPerSnapshot = 5;

} // namespace

TransformationCP::TransformationCP(const sf::Vector2f& start, std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name)), origin(start), startPosition(start)
{
}

void TransformationCP::init()
{
    speedLocked = false;
    position = startPosition;
    // A body put back before its first snapshot goes back to where it started, not to the
    // world's corner (a hero placed inside a wall stays where the map put it).
    savedPosition = startPosition;
    tickStartPosition = position;
    auto object = owner.lock();
    if (!object)
        return;
    if (auto graphics = object->getComponent<GraphicsCP>()) {
        const sf::IntRect rect = graphics->getSprite()->getTextureRect();
        // Integer halves: a 33 by 20 rectangle gives the origin (16, 10).
        setOrigin(sf::Vector2f(static_cast<float>(rect.width / 2), static_cast<float>(rect.height / 2)));
    }
    if (auto body = object->getComponent<PositionMirror>())
        rigidBody = body;
}

void TransformationCP::update(float dt)
{
    if (++snapshotCounter > updatesPerSnapshot) {
        savedPosition = position;
        snapshotCounter = 0;
    }
    // Once applyBaseSpeed has set a nonzero forced speed, it overwrites speed on every update, so
    // a setSpeed call lasts only until the next update unless the speed is locked.
    if (forcedSpeed != 0.f && !speedLocked)
        speed = forcedSpeed;
    position.x += speed * direction.x * dt;
    position.y += speed * direction.y * dt;
    if (rigidBody)
        rigidBody->mirrorPosition(position);
}

void TransformationCP::startTick()
{
    tickStartPosition = position;
    positionTick = TickClock::shared().tick;
}

sf::Vector2f TransformationCP::drawnOffset() const
{
    // Subtracting the position turns the drawn point into an offset, which is zero when the drawn
    // point and the position agree.
    return TickClock::drawnAt(tickStartPosition, position, positionTick) - position;
}

void TransformationCP::setSpeed(float value)
{
    if (!speedLocked)
        speed = value;
}

void TransformationCP::restoreSavedPosition()
{
    position = savedPosition;
    if (rigidBody)
        rigidBody->mirrorPosition(position);
    // The count starts over, so the next snapshot comes six updates after the restore.
    snapshotCounter = 0;
}

sf::Vector2f TransformationCP::lastSafePosition() const
{
    // The tick numbers match only once startTick has run in the current tick; before any tick,
    // positionTick is all ones and the snapshot is used.
    return positionTick == TickClock::shared().tick ? tickStartPosition : savedPosition;
}

void TransformationCP::restoreSavedX()
{
    position.x = lastSafePosition().x;
    if (rigidBody)
        rigidBody->mirrorPosition(position);
}

void TransformationCP::restoreSavedY()
{
    position.y = lastSafePosition().y;
    if (rigidBody)
        rigidBody->mirrorPosition(position);
}

void TransformationCP::hashState(StateHash& hash) const
{
    // tickStartPosition, positionTick and startPosition are not fed in, so runs that differ only
    // in those hash alike.
    hash.add(position).add(origin).add(speed).add(direction).add(rotation).add(scale);
    hash.add(savedPosition).add(baseSpeed).add(forcedSpeed).add(snapshotCounter).add(speedLocked);
}
