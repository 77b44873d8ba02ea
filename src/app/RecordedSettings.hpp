#pragma once

#include "characters/GameSettings.hpp"
#include "replay/Recording.hpp"

#include <vector>

// What a recording keeps of the settings its run played with, so that a replay plays the same
// whatever the player's settings say now:
//   keys 22 0 18 3 57 39     the key bindings as SFML key codes: up left down right dash sword
//   difficulty normal        easy, normal or hard (normal when left out)
namespace RecordedSettings {

// The header lines for a run played with these settings.
std::vector<Recording::GameLine> lines(const GameSettings& settings);

// What the reader holds the game's header lines to: every recording has its keys line; the
// difficulty and the map (RecordedMap's line) may be left out.
const std::vector<Recording::GameLineRule>& rules();

// Sets in `settings` what a recording read under rules() keeps: the keys and the difficulty its
// run was played with.
void playWith(const Recording& recording, GameSettings& settings);

} // namespace RecordedSettings
