#pragma once

#include "objects/Component.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>

class PositionMirror;

// Where an object is and how it moves: position integrated from speed x direction each update,
// plus rotation, scale and origin for drawing, and a delayed position snapshot for collisions.
class TransformationCP : public Component {
public:
    TransformationCP(const sf::Vector2f& position, std::weak_ptr<GameObject> owner, std::string id);

    void update(float dt) override;
    void hashState(StateHash& hash) const override;
    void init() override;

    virtual void setSpeed(float value);
    virtual float getSpeed() const { return speed; }
    virtual float getBaseSpeed() const { return baseSpeed; }
    virtual void setBaseSpeed(float value) { baseSpeed = value; }
    virtual void applyBaseSpeed() { forcedSpeed = baseSpeed; }
    virtual void setDirection(float x, float y) { direction = {x, y}; }
    virtual void setDirection(const sf::Vector2f& value) { direction = value; }
    virtual sf::Vector2f& getDirection() { return direction; }
    virtual float getRotation() const { return rotation; }
    virtual void setRotation(float value) { rotation = value; }
    virtual float getScale() const { return scale; }
    virtual void setScale(float value) { scale = value; }
    virtual sf::Vector2f& getOrigin() { return origin; }
    virtual void setOrigin(const sf::Vector2f& value) { origin = value; }
    // Moves the object; the rigid body's mirror follows at the next update.
    virtual void setPosition(const sf::Vector2f& value) { position = value; }
    virtual sf::Vector2f& getPosition() { return position; }

    // Puts the object back where the last snapshot saw it (used by the collision response).
    void restoreSavedPosition();
    // Along one axis only, to where the tick found the object (a body the level does not tick
    // goes to its snapshot); the other axis keeps where the tick took it, so a body that meets a
    // wall at a slant slides along it. The snapshot's clock runs on.
    void restoreSavedX();
    void restoreSavedY();
    sf::Vector2f lastSafePosition() const;

    // The level calls this as a tick starts, before anything moves the object: drawing then
    // shows the object between where it was and where the tick leaves it.
    void startTick();
    // How far from its position the object is drawn in the frame being drawn. Only drawing asks:
    // the rules see the position itself.
    sf::Vector2f drawnOffset() const;

    sf::Vector2f position{0.f, 0.f};
    sf::Vector2f origin;
    float speed = 0.f;
    sf::Vector2f direction{0.f, 0.f};
    float rotation = 0.f;
    float scale = 1.f;
    // The object's rigid body, which keeps a copy of the position (found in init).
    std::shared_ptr<PositionMirror> rigidBody;
    sf::Vector2f savedPosition{0.f, 0.f};
    float baseSpeed = 0.f;
    float forcedSpeed = 0.f;
    int snapshotCounter = 0;
    sf::Vector2f startPosition;
    // Where the object stood when the tick numbered positionTick started.
    sf::Vector2f tickStartPosition{0.f, 0.f};
    // No tick has started the object until the level starts one (see startTick).
    std::uint64_t positionTick = ~std::uint64_t{0};
    // While set, setSpeed and the forced speed have no effect.
    bool speedLocked = false;
};
