/*
 * Passes a stun to a character's StunReaction parts, asking them first and flipping them after.
 */
#include "characters/Stun.hpp"

#include "objects/GameObject.hpp"

bool toggleStun(const GameObject& character)
{
    bool controlled = false;
    character.forEachComponent<StunReaction>(
        [&controlled](const StunReaction& part) { controlled = controlled || part.holdsControls(); });
    // Without controls nothing is flipped, so no icon shows a stun that holds nothing.
    if (!controlled)
        return false;
    character.forEachComponent<StunReaction>([](StunReaction& part) { part.toggleStun(); });
    return true;
}

void tellStunLeft(const GameObject& character, float share)
{
    character.forEachComponent<StunReaction>([share](StunReaction& part) { part.stunLeft(share); });
}
