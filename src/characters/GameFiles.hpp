#pragma once

// The files more than one screen or character uses, each named here once: by the name the asset
// manager knows it under and the file it is loaded from.
namespace GameFiles {

struct File {
    const char* name;
    const char* file;
};

inline constexpr File font{"Perfect", "Assets\\Fonts\\Perfect.ttf"};

inline constexpr File titleMusic{"Celestial_Wanderer", "Assets\\Music\\Celestial_Wanderer.mp3"};

inline constexpr File swordHit{"Sword_Hit", "Assets\\Sounds\\sword_hit.wav"};
inline constexpr File playerHit{"Player_Hit", "Assets\\Sounds\\player_hit.wav"};
inline constexpr File dodge{"Dodge", "Assets\\Sounds\\swoosh.wav"};
inline constexpr File charm{"Charm", "Assets\\Sounds\\charmed.wav"};
inline constexpr File bones{"Bones", "Assets\\Sounds\\bone_plump.wav"};
inline constexpr File punch{"Punch", "Assets\\Sounds\\punch.wav"};
inline constexpr File laugh{"Laugh", "Assets\\Sounds\\lust_laugh.wav"};
inline constexpr File bowDraw{"Bow_Draw", "Assets\\Sounds\\bow_draw.wav"};
inline constexpr File bowRelease{"Bow_Release", "Assets\\Sounds\\bow_release.wav"};
inline constexpr File arrowWall{"Arrow_Wall", "Assets\\Sounds\\arrow_wall.wav"};

// What a level loads before its first tick.
inline constexpr File levelEffects[] = {swordHit, playerHit, dodge,      charm,    bones,
                                        punch,    bowDraw,   bowRelease, arrowWall};

} // namespace GameFiles
