#include "player/MovementInputWASDCP.hpp"

#include "core/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "player/DecisionHandlerCP.hpp"

#include <optional>

namespace {

// Diagonals are not normalised: their length is 0.75 * sqrt(2), a little over one.
constexpr float diagonal = 0.75f;

struct KeyRow {
    sf::Keyboard::Key first;
    std::optional<sf::Keyboard::Key> second;
    std::optional<MoveDirection> facing; // empty: straight up or down keeps the stored facing
    sf::Vector2f vector;
};

// Checked in order, first match wins: opposite keys do not cancel (W+S is up, A+D is left).
const KeyRow keyRows[] = {
    {sf::Keyboard::W, sf::Keyboard::D, MoveDirection::UpRight, {diagonal, -diagonal}},
    {sf::Keyboard::D, sf::Keyboard::S, MoveDirection::DownRight, {diagonal, diagonal}},
    {sf::Keyboard::S, sf::Keyboard::A, MoveDirection::DownLeft, {-diagonal, diagonal}},
    {sf::Keyboard::A, sf::Keyboard::W, MoveDirection::UpLeft, {-diagonal, -diagonal}},
    {sf::Keyboard::W, std::nullopt, std::nullopt, {0.f, -1.f}},
    {sf::Keyboard::A, std::nullopt, MoveDirection::Left, {-1.f, 0.f}},
    {sf::Keyboard::S, std::nullopt, std::nullopt, {0.f, 1.f}},
    {sf::Keyboard::D, std::nullopt, MoveDirection::Right, {1.f, 0.f}},
};

} // namespace

MovementInputWASDCP::MovementInputWASDCP(std::weak_ptr<GameObject> ownerObject, std::string name)
    : InputCP(std::move(ownerObject), std::move(name))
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
        if (!input.isKeyDown(row.first) || (row.second && !input.isKeyDown(*row.second)))
            continue;
        const MoveDirection direction = row.facing.value_or(facing);
        if (decisions)
            decisions->move(direction, row.vector, moveSpeed);
        facing = direction;
        moveVector = row.vector;
        return;
    }
    moving = false;
    if (decisions)
        decisions->idle(facing);
}
