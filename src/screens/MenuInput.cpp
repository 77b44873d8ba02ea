#include "screens/MenuInput.hpp"

#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "characters/GameSettings.hpp"

namespace {

constexpr unsigned int menuJoystick = 0;
constexpr unsigned int chooseButton = 0;
// Axis positions run from -100 to 100; a push past a fifth of the way counts.
constexpr float axisThreshold = 20.f;

// -1, 0 or +1 for an axis pushed past the threshold.
int direction(float position)
{
    if (position >= axisThreshold)
        return 1;
    if (position <= -axisThreshold)
        return -1;
    return 0;
}

// The stick if it is pushed, else the d-pad. SFML gives the d-pad's vertical axis up-positive,
// the stick's down-positive.
int padDirection(sf::Joystick::Axis stick, sf::Joystick::Axis pad, bool padUpPositive)
{
    const int pushed = direction(Joystick::getAxisPosition(menuJoystick, stick));
    if (pushed != 0)
        return pushed;
    const int hat = direction(Joystick::getAxisPosition(menuJoystick, pad));
    return padUpPositive ? -hat : hat;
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
    // A stick held into the screen still moves the focus once; only the button waits.
    stickVertical = 0;
    stickHorizontal = 0;
    chooseWasDown = Joystick::isButtonPressed(menuJoystick, chooseButton);
}

MenuStep MenuInput::read(bool gamepadActive)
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
    step.choose = anyPressed({sf::Keyboard::Enter, sf::Keyboard::Space});

    const bool down = gamepadActive && Joystick::isButtonPressed(menuJoystick, chooseButton);
    step.choose = step.choose || (down && !chooseWasDown);
    chooseWasDown = down;
    if (!gamepadActive) {
        stickVertical = stickHorizontal = 0;
        return step;
    }
    const int vertical = padDirection(sf::Joystick::Y, sf::Joystick::PovY, true);
    const int horizontal = padDirection(sf::Joystick::X, sf::Joystick::PovX, false);
    if (vertical != 0 && vertical != stickVertical)
        step.vertical = vertical;
    if (horizontal != 0 && horizontal != stickHorizontal)
        step.horizontal = horizontal;
    stickVertical = vertical;
    stickHorizontal = horizontal;
    return step;
}
