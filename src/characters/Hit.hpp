#pragma once

class StatsCP;
template <typename T> class AnimatedGraphicsCP;

// How a character that lives through a blow shows it: the player's sprite flashes red, an enemy
// or the boss plays its hurt sequence, a boss in the middle of its own blow takes it steadily.
enum class HitReaction { Flash, Flinch, Steady };

// Every blow in the game lands here: the damage comes off the struck character's health (which
// stops at 0), and a blow that leaves it none starts its death and spares the characters its
// stats name, otherwise its look reacts. A character without a look only loses the health. A
// spared character, or one already dying, takes nothing. Answers whether the blow was deadly.
// The blows of a run are counted here too: damage taken by the player, damage dealt by the
// player, and skeletons killed.
template <typename T>
bool landHit(StatsCP& stats, int damage, AnimatedGraphicsCP<T>* look, HitReaction reaction);

// A blow that would have landed on the player and that a dash let through; counted for the run.
void noteDodgedBlow();
