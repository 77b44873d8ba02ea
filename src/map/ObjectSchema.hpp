#pragma once

#include "map/TiledProperties.hpp"

#include <string>
#include <vector>

// What the game knows of each kind of map object: the properties it reads with their Tiled types
// and the values a new object gets, the property naming its sprite sheet and the frames of each
// row of that sheet. The level builder, the map checker and the editor's templates all read this
// table; it needs nothing of SFML, so the checker and the fuzzers link it alone.
namespace schema {

// The "LayerNr" of the tile layer that sizes the enemies' navigation grid, and of the layer whose
// tiles are walls.
constexpr int gridLayer = 0;
constexpr int wallLayer = 2;

// When a builder needs a property: always, only when the level is played with a gamepad, or
// never (a default stands in for it and the checker does not ask for it).
enum class Need { Always, WithGamepad, Optional };

struct KindProperty {
    tiled::Property property; // name, Tiled type and the value a new object of the kind gets
    Need need = Need::Always;
};

struct ObjectKind {
    // The "ObjectGroup" of a map object of the kind; for an enemy, the "EnemyName" its spawner names.
    std::string name;
    std::vector<KindProperty> properties;
    // The property naming the kind's sprite sheet; empty for kinds drawn without one.
    std::string textureProperty;
    // Frames per sheet row, indexed by the kind's animation rows, and the one character they are
    // drawn for ("Player1", "Boss"): another character of the kind has no frame table.
    std::vector<int> frames;
    std::string animatedName;
    // The size of the object the editor's template places, in pixels; 0: the kind has no template.
    int templateWidth = 0;
    int templateHeight = 0;
    // Released by spawners, not placed on the map; its blow's damage (before the difficulty) and
    // reach (squared distance / 10) are the kind's own.
    bool enemy = false;
    int strikeDamage = 0;
    int strikeRange = 0;
    // For an enemy kind with a template (a spawner of that kind, ready to place): the values its
    // spawner's own properties take there, which the spawner's template gives otherwise. The
    // kind's own properties are read from that spawner object too.
    std::vector<KindProperty> spawnerValues;
};

// Every kind, the built-in ones first, then those added with registerKind in the order added.
const std::vector<ObjectKind>& kinds();
// The kind of that name, or nullptr.
const ObjectKind* find(const std::string& name);
// The kinds placed on the map with a template, in the order of the table.
std::vector<const ObjectKind*> placedKinds();
// The kinds spawners release.
std::vector<const ObjectKind*> enemyKinds();
// The enemy kinds placed with a template of their own (a spawner that releases them).
std::vector<const ObjectKind*> enemyTemplateKinds();
// Adds a kind, or replaces the one of the same name; for kinds that are not part of the game (a
// test's). Pointers from find stay valid until the next call.
void registerKind(ObjectKind kind);
// Removes a kind added with registerKind; the built-in kinds stay.
void unregisterKind(const std::string& name);

// The names of the kind's properties a builder needs, the gamepad's too when `gamepad`.
std::vector<std::string> requiredNames(const ObjectKind& kind, bool gamepad);

// Property values for the table: name and value, the type following from the value.
KindProperty text(const char* name, const char* value, Need need = Need::Always);
KindProperty integer(const char* name, long long value, Need need = Need::Always);
KindProperty real(const char* name, double value, Need need = Need::Always);
KindProperty flag(const char* name, bool value, Need need = Need::Always);

} // namespace schema
