#include "player/MovementInputGamepadCP.hpp"

#include "core/Joystick.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/DecisionHandlerCP.hpp"

#include <cmath>

namespace {

// SFML reports axes from -100 to 100.
constexpr float axisFullScale = 100.f;
constexpr float deadZone = 0.2f;

bool pushed(float v) { return v >= deadZone; }
bool pulled(float v) { return v <= -deadZone; }
bool centred(float v) { return -deadZone < v && v < deadZone; }

struct StickRow {
    bool (*matches)(float x, float y);
    bool keepsFacing; // straight up or down keeps the stored facing
    MoveDirection facing;
};

// Checked in order, first match wins. The diagonal rows include the dead-zone edge, the
// straight rows exclude it, so a stick exactly on the edge of a straight row stands still.
const StickRow stickRows[] = {
    {[](float x, float y) { return pushed(x) && pulled(y); }, false, MoveDirection::UpRight},
    {[](float x, float y) { return pushed(x) && pushed(y); }, false, MoveDirection::DownRight},
    {[](float x, float y) { return pulled(x) && pushed(y); }, false, MoveDirection::DownLeft},
    {[](float x, float y) { return pulled(x) && pulled(y); }, false, MoveDirection::UpLeft},
    {[](float x, float y) { return centred(x) && y < -deadZone; }, true, MoveDirection::None},
    {[](float x, float y) { return centred(y) && x < -deadZone; }, false, MoveDirection::Left},
    {[](float x, float y) { return centred(x) && y > deadZone; }, true, MoveDirection::None},
    {[](float x, float y) { return centred(y) && x > deadZone; }, false, MoveDirection::Right},
};

} // namespace

MovementInputGamepadCP::MovementInputGamepadCP(int controller, std::weak_ptr<GameObject> ownerObject, std::string name)
    : InputCP(std::move(ownerObject), std::move(name)), controllerNr(controller)
{
}

void MovementInputGamepadCP::init()
{
    connected = Joystick::isConnected(static_cast<unsigned int>(controllerNr));
    if (connected)
        Joystick::update();
}

// An unplugged pad freezes the component: neither the stick nor the replay is processed, and
// whatever speed was last set stays in effect. The dash and the sword read `connected` too, so a
// pad plugged back in gives them their buttons back along with the stick.
bool MovementInputGamepadCP::deviceReady()
{
    connected = Joystick::isConnected(static_cast<unsigned int>(controllerNr));
    return connected;
}

void MovementInputGamepadCP::handleInput()
{
    auto object = owner.lock();
    if (!object)
        return;
    if (auto transformation = object->getComponent<TransformationCP>())
        transformation->setSpeed(0.f);
    auto decisions = object->getComponent<DecisionHandlerCP>();
    moving = true;

    const auto pad = static_cast<unsigned int>(controllerNr);
    const sf::Vector2f stick(Joystick::getAxisPosition(pad, sf::Joystick::X) / axisFullScale,
                             Joystick::getAxisPosition(pad, sf::Joystick::Y) / axisFullScale);
    // The stick keeps its raw length and the speed scales with it too, capped at the base speed.
    const float deflection = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    const float speed = std::fmin(moveSpeed * deflection, moveSpeed);

    for (const StickRow& row : stickRows) {
        if (!row.matches(stick.x, stick.y))
            continue;
        const MoveDirection direction = row.keepsFacing ? facing : row.facing;
        if (decisions)
            decisions->move(direction, stick, speed);
        facing = direction;
        moveVector = stick;
        return;
    }
    moving = false;
    if (decisions)
        decisions->idle(facing);
}
