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
};

// Flips every part of `character` that a stun holds, in the order of its components; false, having
// flipped nothing, when none of them holds its controls.
bool toggleStun(const GameObject& character);
