#pragma once

// The recordings the scripted-player tests leave in GameSession::recordingFolder(), by name.
// The soak and the restart loop record nothing: the soak is too long to replay in every test
// run, and the restart loop sets health directly, which no recording can carry.
namespace scripted {

constexpr const char* botWin = "BotWin";
constexpr const char* botLoseStandingStill = "BotLoseStandingStill";
constexpr const char* botLoseWalkingIntoBoss = "BotLoseWalkingIntoBoss";
constexpr const char* botLoseNeverDashing = "BotLoseNeverDashing";

// A whole run by pad alone on SDL's virtual pads, one of each kind (VirtualPadTest).
constexpr const char* padXbox360 = "PadXbox360";
constexpr const char* padDualShock4 = "PadDualShock4";
constexpr const char* padSwitchPro = "PadSwitchPro";
constexpr const char* padSteamVirtual = "PadSteamVirtual";

constexpr const char* allRecordings[] = {botWin,     botLoseStandingStill, botLoseWalkingIntoBoss, botLoseNeverDashing,
                                         padXbox360, padDualShock4,        padSwitchPro,           padSteamVirtual};

} // namespace scripted
