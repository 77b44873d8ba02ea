#include "player/PadStick.hpp"

#include "core/Joystick.hpp"

#include <cmath>

namespace {

// The d-pad's diagonals, as long as the keyboard's.
constexpr float diagonal = 0.75f;
// The smallest dead zone: a stick exactly at rest reads as no direction at all, not as a diagonal.
constexpr float smallestDeadZone = 0.001f;

struct StickRow {
    bool (*matches)(float x, float y, float deadZone);
    MoveDirection facing; // None: straight up or down keeps the stored facing
};

bool pushed(float v, float dz) { return v >= dz; }
bool pulled(float v, float dz) { return v <= -dz; }
bool centred(float v, float dz) { return -dz < v && v < dz; }

// Checked in order, first match wins. The diagonal rows include the dead-zone edge, the
// straight rows exclude it, so a stick exactly on the edge of a straight row stands still.
const StickRow stickRows[] = {
    {[](float x, float y, float dz) { return pushed(x, dz) && pulled(y, dz); }, MoveDirection::UpRight},
    {[](float x, float y, float dz) { return pushed(x, dz) && pushed(y, dz); }, MoveDirection::DownRight},
    {[](float x, float y, float dz) { return pulled(x, dz) && pushed(y, dz); }, MoveDirection::DownLeft},
    {[](float x, float y, float dz) { return pulled(x, dz) && pulled(y, dz); }, MoveDirection::UpLeft},
    {[](float x, float y, float dz) { return centred(x, dz) && y < -dz; }, MoveDirection::None},
    {[](float x, float y, float dz) { return centred(y, dz) && x < -dz; }, MoveDirection::Left},
    {[](float x, float y, float dz) { return centred(x, dz) && y > dz; }, MoveDirection::None},
    {[](float x, float y, float dz) { return centred(y, dz) && x > dz; }, MoveDirection::Right},
};

} // namespace

namespace PadStick {

std::optional<Move> fromStick(sf::Vector2f stick, float deadZone)
{
    const float zone = std::fmax(deadZone, smallestDeadZone);
    for (const StickRow& row : stickRows) {
        if (!row.matches(stick.x, stick.y, zone))
            continue;
        // The stick keeps its raw length and the speed scales with it too, capped at the base speed.
        const float deflection = std::sqrt(stick.x * stick.x + stick.y * stick.y);
        return Move{row.facing, stick, std::fmin(deflection, 1.f)};
    }
    return std::nullopt;
}

std::optional<Move> read(float deadZone)
{
    if (!Joystick::active())
        return std::nullopt;
    const sf::Vector2f stick(Joystick::axis(PadAxis::LeftX), Joystick::axis(PadAxis::LeftY));
    if (auto move = fromStick(stick, deadZone))
        return move;
    // The d-pad moves at full speed, in eight directions as the keys do.
    const float x = static_cast<float>(Joystick::held(PadButton::DPadRight) - Joystick::held(PadButton::DPadLeft));
    const float y = static_cast<float>(Joystick::held(PadButton::DPadDown) - Joystick::held(PadButton::DPadUp));
    if (x == 0.f && y == 0.f)
        return std::nullopt;
    MoveDirection facing = MoveDirection::None;
    if (x != 0.f && y != 0.f)
        facing = x > 0.f ? (y < 0.f ? MoveDirection::UpRight : MoveDirection::DownRight)
                         : (y < 0.f ? MoveDirection::UpLeft : MoveDirection::DownLeft);
    else if (x != 0.f)
        facing = x > 0.f ? MoveDirection::Right : MoveDirection::Left;
    const float length = x != 0.f && y != 0.f ? diagonal : 1.f;
    return Move{facing, {x * length, y * length}, 1.f};
}

} // namespace PadStick
