#include "characters/Hit.hpp"

#include "characters/RunStats.hpp"
#include "objects/GameObject.hpp"

namespace {

// The first part of the character that can dodge at all, or nullptr.
const DamageReaction* dodgingPart(const GameObject& character)
{
    const DamageReaction* found = nullptr;
    character.forEachComponent<DamageReaction>([&found](const DamageReaction& part) {
        if (!found && part.canDodge())
            found = &part;
    });
    return found;
}

} // namespace

void noteDodgedBlow()
{
    if (RunStats* run = RunStats::active())
        ++run->blowsDodged;
}

bool canDodge(const GameObject& character) { return dodgingPart(character) != nullptr; }

bool slipsThroughNow(const GameObject& character)
{
    const DamageReaction* part = dodgingPart(character);
    // Whoever cannot dodge at all is left alone by those who fight only dodgers.
    return !part || part->dodges(Hit{});
}
