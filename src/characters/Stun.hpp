#pragma once

class GameObject;

// A part of a character that a stun holds, the way a DamageReaction hears of blows: its controls,
// the icon over its head. A stun flips each such part once when it takes hold and once when it
// wears off, so holds that overlap (a dash, a swing) combine by parity. Whoever stuns asks the
// character through toggleStun and never what its parts are.
class StunReaction {
public:
    virtual ~StunReaction() = default;

    // Whether this part is the character's controls: a character without one cannot be stunned.
    virtual bool holdsControls() const { return false; }
    virtual void toggleStun() = 0;
    // The stun holding the character has this share of its length left (1 to 0); told every tick
    // while it holds.
    virtual void stunLeft(float) {}
};

// Flips every part of `character` that a stun holds, in the order of its components; false, having
// flipped nothing, when none of them holds its controls.
bool toggleStun(const GameObject& character);
// Tells every part of `character` that a stun holds what share of the stun is left.
void tellStunLeft(const GameObject& character, float share);
