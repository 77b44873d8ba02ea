#pragma once

class GameObject;

// One blow as the struck character receives it: how much it takes before its own rules change
// that, who dealt it (empty when nobody stands behind it any more), and how long its warning
// (a wind-up, a filling danger zone) had shown when it landed.
struct Hit {
    int amount = 0;
    const GameObject* attacker = nullptr;
    // Negative: the blow came unannounced.
    float warnedSeconds = -1.f;
};

// What became of a blow, for the attacker's own sounds and counts.
enum class HitOutcome {
    // The fight was decided the other way, or the character is already past hurting (dying, or
    // without health to lose): nothing happened.
    Refused,
    // The character slipped through it untouched; counted for the run as a blow dodged.
    Dodged,
    // The character was already dying: the blow found it but took nothing.
    TooLate,
    // Health lost, and the character lives.
    Hurt,
    // Health used up: the character's death has begun.
    Killed,
};

// A part of a character that has its own say when the character is struck, the way its body, its
// dash or its spells see the blow. The struck character's StatsCP asks every component of its
// owner that implements this; an attacker never does.
class DamageReaction {
public:
    virtual ~DamageReaction() = default;

    // Whether this part can ever slip the character through harm (a dash can).
    virtual bool canDodge() const { return false; }
    // Whether the character slips through this blow untouched (a dash, say).
    virtual bool dodges(const Hit&) const { return false; }
    // Whether the character turns this blow aside (a guard it keeps up between its openings): it
    // takes nothing, and nothing counts for the run.
    virtual bool guards(const Hit&) const { return false; }
    // Whether a death is already under way: the blow takes nothing more.
    virtual bool deathUnderWay() const { return false; }
    // Whether the character takes a blow it lives through without showing it (a spell being cast).
    virtual bool steady(const Hit&) const { return false; }
    // The character lived through the blow, and no part of it was steady.
    virtual void pain(const Hit&) {}
    // The blow left the character no health.
    virtual void killed(const Hit&) {}
};

// A blow that would have landed on the player and that a dash let through; counted for the run.
void noteDodgedBlow();

// Whether a part of the character can dodge at all: the boss fights only characters that can.
bool canDodge(const GameObject& character);
// Whether harm that is not a blow (the boss's heart) slips past the character at this moment:
// the first part that can dodge answers, and a character that cannot dodge at all is let be.
bool slipsThroughNow(const GameObject& character);
