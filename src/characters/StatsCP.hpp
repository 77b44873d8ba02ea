#pragma once

#include "objects/Component.hpp"
#include "characters/Hit.hpp"

#include <memory>
#include <optional>
#include <vector>

// Health, damage and the two flags the rest of the game reads: invulnerable and dead. Every blow
// a character takes comes in through its takeDamage.
class StatsCP : public Component {
public:
    StatsCP(std::weak_ptr<GameObject> owner, std::string id, int maxHealth, int baseDamage, std::string kind);

    void init() override;
    void update(float) override {}
    void hashState(StateHash& hash) const override;

    // The one way a blow lands. A decided fight (spared), a dodge (invulnerable, or a reaction
    // that dodges) or a death under way refuses it; otherwise the amount, scaled by
    // damageTakenFactor when set, comes off the health, which stops at 0. A blow that leaves no
    // health spares the characters sparedByDeath names and tells every DamageReaction of the
    // owner it was killed, any other tells them of the pain unless one of them is steady. The
    // blows of a run are counted here too: damage taken by the player, damage dealt by the
    // player, skeletons killed and blows dodged.
    HitOutcome takeDamage(const Hit& hit);

    int maxHealth;
    int health = 0;
    int baseDamage;
    int damage = 0;
    std::string kind;
    bool invulnerable = false;
    // Set by the animation when a death animation has played to its last frame.
    bool isDead = false;
    // Set once the fight has been decided the other way (the foe began to die first): no blow
    // lands on this character any more.
    bool spared = false;
    // The characters spared when this one begins to die: the boss spares the players, a player
    // the boss, so that the first of the two deaths decides the level.
    std::vector<std::weak_ptr<StatsCP>> sparedByDeath;
    // What the level's difficulty makes of every blow this character takes (the players'); a
    // blow scaled so comes to whole points and never below one. Unset, blows come in whole.
    std::optional<float> damageTakenFactor;

private:
    // Why the blow does not land, if it does not: a decided fight, a dodge, too late.
    std::optional<HitOutcome> refusal(const Hit& hit, const GameObject* object) const;
    // The character's parts show the blow: its death, or its pain unless one of them is steady.
    void showBlow(const Hit& hit, const GameObject& object, bool deadly) const;
    int scaledAmount(int amount) const;
    void countIntoRun(int amount, bool deadly) const;
    // A blow that took the player's health: how long it had been announced, for the run.
    static void noteWarning(const Hit& hit);
    void spareTheOthers();
};
