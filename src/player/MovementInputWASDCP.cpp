#include "player/MovementInputWASDCP.hpp"

#include "core/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/DecisionHandlerCP.hpp"
#include "player/PadStick.hpp"

#include <optional>

namespace {

// Diagonals are not normalised: their length is 0.75 * sqrt(2), a little over one.
constexpr float diagonal = 0.75f;

using Direction = sf::Keyboard::Key KeyBindings::*;

struct KeyRow {
    Direction first;
    std::optional<Direction> second;
    std::optional<MoveDirection> facing; // empty: straight up or down keeps the stored facing
    sf::Vector2f vector;
};

// Checked in order, first match wins: opposite keys do not cancel (up+down is up, left+right is left).
const KeyRow keyRows[] = {
    {&KeyBindings::up, &KeyBindings::right, MoveDirection::UpRight, {diagonal, -diagonal}},
    {&KeyBindings::right, &KeyBindings::down, MoveDirection::DownRight, {diagonal, diagonal}},
    {&KeyBindings::down, &KeyBindings::left, MoveDirection::DownLeft, {-diagonal, diagonal}},
    {&KeyBindings::left, &KeyBindings::up, MoveDirection::UpLeft, {-diagonal, -diagonal}},
    {&KeyBindings::up, std::nullopt, std::nullopt, {0.f, -1.f}},
    {&KeyBindings::left, std::nullopt, MoveDirection::Left, {-1.f, 0.f}},
    {&KeyBindings::down, std::nullopt, std::nullopt, {0.f, 1.f}},
    {&KeyBindings::right, std::nullopt, MoveDirection::Right, {1.f, 0.f}},
};

} // namespace

MovementInputWASDCP::MovementInputWASDCP(std::weak_ptr<GameObject> ownerObject, std::string name,
                                         const KeyBindings& boundKeys)
    : InputCP(std::move(ownerObject), std::move(name)), keys(boundKeys)
{
}

void MovementInputWASDCP::handleInput()
{
    auto object = owner.lock();
    if (!object)
        return;
    if (auto transformation = object->getComponent<TransformationCP>())
        transformation->setSpeed(0.f);
    auto decisions = object->getComponent<DecisionHandlerCP>();
    moving = true;

    InputManager& input = InputManager::instance();
    for (const KeyRow& row : keyRows) {
        if (!input.isKeyDown(keys.*row.first) || (row.second && !input.isKeyDown(keys.**row.second)))
            continue;
        const MoveDirection direction = row.facing.value_or(facing);
        if (decisions)
            decisions->move(direction, row.vector, moveSpeed);
        facing = direction;
        moveVector = row.vector;
        return;
    }
    // The keys come first; where they ask for nothing, the pad that plays may.
    if (const auto pad = PadStick::read(GameSettings::current().deadZone())) {
        const MoveDirection direction = pad->facing == MoveDirection::None ? facing : pad->facing;
        if (decisions)
            decisions->move(direction, pad->vector, moveSpeed * pad->speedFactor);
        facing = direction;
        moveVector = pad->vector;
        return;
    }
    moving = false;
    if (decisions)
        decisions->idle(facing);
}
