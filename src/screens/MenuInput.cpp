#include "screens/MenuInput.hpp"

#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "characters/GameSettings.hpp"

#include <algorithm>

namespace {

// A stick moves a menu's focus only when pushed past half its travel, and never inside the
// player's dead zone: a drifting stick leaves the focus where it is.
constexpr float menuStickPush = 0.5f;

// -1, 0 or +1 for an axis pushed past the threshold.
int direction(float position, float threshold)
{
    if (position >= threshold)
        return 1;
    if (position <= -threshold)
        return -1;
    return 0;
}

// The stick if it is pushed, else the d-pad.
int padDirection(PadAxis stick, PadButton less, PadButton more)
{
    const float threshold = std::max(menuStickPush, GameSettings::current().deadZone());
    const int pushed = direction(Joystick::axis(stick), threshold);
    if (pushed != 0)
        return pushed;
    return static_cast<int>(Joystick::held(more)) - static_cast<int>(Joystick::held(less));
}

bool anyPressed(std::initializer_list<sf::Keyboard::Key> keys)
{
    auto& input = InputManager::instance();
    for (const sf::Keyboard::Key key : keys)
        if (input.isKeyPressed(key))
            return true;
    return false;
}

} // namespace

void MenuInput::reset()
{
    // A stick held into the screen still moves the focus once.
    stickVertical = 0;
    stickHorizontal = 0;
}

MenuStep MenuInput::read()
{
    MenuStep step;
    const KeyBindings& keys = GameSettings::current().keys;
    if (anyPressed({sf::Keyboard::Up, keys.up}))
        step.vertical = -1;
    if (anyPressed({sf::Keyboard::Down, keys.down, sf::Keyboard::Tab}))
        step.vertical = 1;
    if (anyPressed({sf::Keyboard::Left, keys.left}))
        step.horizontal = -1;
    if (anyPressed({sf::Keyboard::Right, keys.right}))
        step.horizontal = 1;
    step.choose = anyPressed({sf::Keyboard::Enter, sf::Keyboard::Space}) || Joystick::pressed(PadButton::South);
    step.back = Joystick::pressed(PadButton::East);
    // A press a menu acts on is the menu's: held on into the level, it neither dashes nor swings.
    if (Joystick::pressed(PadButton::South) || step.back)
        Joystick::takeHeld();

    const int vertical = padDirection(PadAxis::LeftY, PadButton::DPadUp, PadButton::DPadDown);
    const int horizontal = padDirection(PadAxis::LeftX, PadButton::DPadLeft, PadButton::DPadRight);
    if (vertical != 0 && vertical != stickVertical)
        step.vertical = vertical;
    if (horizontal != 0 && horizontal != stickHorizontal)
        step.horizontal = horizontal;
    stickVertical = vertical;
    stickHorizontal = horizontal;
    return step;
}
