#pragma once

#include "characters/Stun.hpp"
#include "objects/Component.hpp"
#include "player/MoveDirection.hpp"

#include <SFML/System/Vector2.hpp>

// Turns a device into the player's movement. While disabled (dash, swing, charm) the device is
// not read and the last movement is replayed. A stun takes these controls.
class InputCP : public Component, public StunReaction {
public:
    InputCP(std::weak_ptr<GameObject> owner, std::string id);

    void update(float dt) override;

    virtual void handleInput() {}
    // Flips disabled and returns the new value: overlapping effects combine by parity.
    virtual bool toggleDisabled();
    virtual bool isDisabled() const { return disabled; }
    bool holdsControls() const override { return true; }
    void toggleStun() override;

    bool disabled = false;
    MoveDirection facing = MoveDirection::None;
    sf::Vector2f moveVector{0.f, 0.f};
    float moveSpeed = 0.f;
    bool moving = false;

protected:
    // Whether the device can be read this frame (a gamepad may be unplugged).
    virtual bool deviceReady() { return true; }
};
