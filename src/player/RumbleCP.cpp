/*
 * Turns a hit on the player into a pad rumble. Pain and death both reach shake, which picks
 * strength and length by who struck, and only while rumble is switched on.
 */
#include "player/RumbleCP.hpp"

#include "characters/GameSettings.hpp"
#include "characters/Kinds.hpp"
#include "core/Joystick.hpp"
#include "objects/GameObject.hpp"

namespace {

// A skeleton's cut is a short buzz; the boss's blow a full, longer shake.
constexpr float hitStrength = 0.45f;
constexpr unsigned int hitMilliseconds = 150;
constexpr float bossBlowStrength = 1.f;
constexpr unsigned int bossBlowMilliseconds = 350;

} // namespace

RumbleCP::RumbleCP(std::weak_ptr<GameObject> ownerObject, std::string name)
    : Component(std::move(ownerObject), std::move(name))
{
}

void RumbleCP::shake(const Hit& hit)
{
    if (!GameSettings::current().rumble)
        return;
    // A hit with no attacker, or from anything but the boss, gets the short buzz.
    if (hit.attacker && hit.attacker->is(Kinds::boss()))
        Joystick::rumble(bossBlowStrength, bossBlowMilliseconds);
    else
        Joystick::rumble(hitStrength, hitMilliseconds);
}
