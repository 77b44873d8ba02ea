/*
 * Decides when a dash or sword trigger fires, and which way a player row faces. Keys are asked of
 * the input manager, and pad buttons are asked of Joystick.
 */
#include "player/PlayerTrigger.hpp"

#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "objects/GameObject.hpp"
#include "characters/AnimationTypes.hpp"

namespace PlayerTrigger {

bool isDown(sf::Keyboard::Key key, const GameObject&) { return InputManager::instance().isKeyPressed(key); }

bool isDown(ActionTrigger trigger, const GameObject& player)
{
    return isDown(trigger.key, player) || Joystick::held(trigger.button);
}

// Any row not named here counts as not facing left, whatever it is.
bool facesLeft(int playerAnimationType)
{
    using Row = Player_Animationtype;
    return playerAnimationType == static_cast<int>(Row::IdleLeft) ||
           playerAnimationType == static_cast<int>(Row::RunLeft) ||
           playerAnimationType == static_cast<int>(Row::AttackLeft) ||
           playerAnimationType == static_cast<int>(Row::DashLeft);
}

} // namespace PlayerTrigger
