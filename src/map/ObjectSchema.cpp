#include "map/ObjectSchema.hpp"

#include <algorithm>

namespace schema {

namespace {

// A skeleton's blow before the difficulty scales it, and how near it must stand to strike:
// squared distance / 10, about 44.7 pixels, a sword's length in front of it.
constexpr int skeletonStrikeDamage = 25;
constexpr int skeletonStrikeRange = 200;
// A skeleton archer's arrow before the difficulty scales it: a little less than a blade, since
// it comes from afar and more often.
constexpr int archerArrowDamage = 20;

ObjectKind playerKind()
{
    ObjectKind player;
    player.name = "Player";
    player.properties = {
        integer("PlayerNr", 1),       text("PlayerTexture", "Assets\\Textures\\player.png"),
        integer("Velocity", 180),     integer("AnimationSpeed", 12),
        flag("isTrigger", true),      real("Mass", 1.0),
        integer("AttackRange", 1000), integer("ControllerNr", 0, Need::WithGamepad),
        integer("Health", 600),       integer("Damage", 25),
    };
    player.textureProperty = "PlayerTexture";
    player.frames = {15, 15, 8, 8, 11, 11, 15, 15, 15, 15};
    player.animatedName = "Player1";
    player.templateWidth = player.templateHeight = 48;
    return player;
}

ObjectKind boundaryKind()
{
    ObjectKind boundary;
    boundary.name = "Boundary";
    boundary.properties = {text("Name", "Wall"), flag("isTrigger", true)};
    boundary.templateWidth = boundary.templateHeight = 32;
    return boundary;
}

ObjectKind spawnerKind()
{
    ObjectKind spawner;
    spawner.name = "Spawner";
    spawner.properties = {
        text("SpawnerNr", "1"),
        text("EnemyNr", "1"),
        text("EnemyName", "Skeleton"),
        integer("MaxEnemies", 2),
        real("SpawnTime", 4.0),
        text("EnemyTexture", "Assets\\Textures\\skeleton.png"),
        integer("Releases", 6, Need::Optional),
        integer("AnimationSpeed", 10),
        integer("Velocity", 90),
        flag("isTrigger", false),
        real("Mass", 1.0),
        integer("Health", 75),
    };
    spawner.textureProperty = "EnemyTexture";
    spawner.templateWidth = spawner.templateHeight = 48;
    return spawner;
}

ObjectKind bossKind()
{
    ObjectKind boss;
    boss.name = "Boss";
    boss.properties = {
        integer("BossNr", 1),
        text("BossName", "Boss"),
        text("Title", "Lady Quillmere", Need::Optional),
        text("BossTexture", "Assets\\Textures\\boss.png"),
        integer("Velocity", 0),
        flag("isTrigger", true),
        real("Mass", 0.0),
        integer("Health", 1500),
        integer("BlowDamage", 37, Need::Optional),
        flag("Guarded", true, Need::Optional),
    };
    boss.textureProperty = "BossTexture";
    boss.frames = {4, 6, 5, 9, 6, 7, 2, 7};
    boss.animatedName = "Boss";
    boss.templateWidth = boss.templateHeight = 64;
    return boss;
}

ObjectKind skeletonKind()
{
    ObjectKind skeleton;
    skeleton.name = "Skeleton";
    skeleton.textureProperty = "EnemyTexture";
    skeleton.frames = {11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15};
    skeleton.animatedName = "Skeleton";
    skeleton.enemy = true;
    skeleton.strikeDamage = skeletonStrikeDamage;
    skeleton.strikeRange = skeletonStrikeRange;
    return skeleton;
}

ObjectKind archerKind()
{
    ObjectKind archer;
    archer.name = "Archer";
    // Arrow speed in pixels a second, the distance kept in pixels, the time between arrows in
    // seconds; a map that leaves one out gets these.
    archer.properties = {
        integer("ArrowDamage", archerArrowDamage, Need::Optional),
        integer("ArrowSpeed", 360, Need::Optional),
        integer("PreferredDistance", 200, Need::Optional),
        real("ReloadTime", 1.6, Need::Optional),
    };
    archer.textureProperty = "EnemyTexture";
    archer.frames = {6, 6, 8, 8, 8, 8, 8, 8, 5, 5, 10, 10, 4, 4};
    archer.animatedName = "Archer";
    archer.enemy = true;
    archer.strikeDamage = archerArrowDamage;
    archer.spawnerValues = {
        text("EnemyName", "Archer"), text("EnemyTexture", "Assets\\Textures\\archer.png"),
        integer("Health", 40),       integer("Velocity", 80),
        real("SpawnTime", 5.0),
    };
    archer.templateWidth = archer.templateHeight = 48;
    return archer;
}

// The way out of a level: a door drawn in the wall that opens when the level's rule is met, and
// wins the level for the hero who walks into it.
ObjectKind exitKind()
{
    ObjectKind exit;
    exit.name = "Exit";
    exit.properties = {text("Name", "Exit"), text("ExitTexture", "Assets\\Textures\\exit_door.png")};
    exit.textureProperty = "ExitTexture";
    exit.templateWidth = exit.templateHeight = 64;
    return exit;
}

// Words on the floor that teach the player where they are needed; "{move}", "{dash}" and
// "{sword}" stand for the controls the player has set.
ObjectKind wordsKind()
{
    ObjectKind words;
    words.name = "Words";
    words.properties = {text("Text", "{move}: walk")};
    words.templateWidth = 64;
    words.templateHeight = 32;
    return words;
}

// A lantern that lights when the hero touches it: a hero who dies later starts again there.
ObjectKind checkpointKind()
{
    ObjectKind checkpoint;
    checkpoint.name = "Checkpoint";
    checkpoint.properties = {text("CheckpointTexture", "Assets\\Textures\\lantern.png")};
    checkpoint.textureProperty = "CheckpointTexture";
    checkpoint.templateWidth = 32;
    checkpoint.templateHeight = 32;
    return checkpoint;
}

// A flask of health, taken by touch; it never fills the hero above the most health.
ObjectKind healthKind()
{
    ObjectKind health;
    health.name = "Health";
    health.properties = {integer("Heal", 200), text("HealthTexture", "Assets\\Textures\\health_flask.png")};
    health.textureProperty = "HealthTexture";
    health.templateWidth = health.templateHeight = 32;
    return health;
}

std::vector<ObjectKind> builtIn()
{
    return {playerKind(), boundaryKind(), spawnerKind(),    bossKind(),   skeletonKind(),
            archerKind(), exitKind(),     checkpointKind(), healthKind(), wordsKind()};
}

std::vector<ObjectKind>& table()
{
    static std::vector<ObjectKind> all = builtIn();
    return all;
}

std::size_t builtInCount()
{
    static const std::size_t count = builtIn().size();
    return count;
}

KindProperty declared(const char* name, tiled::PropertyType type, Need need)
{
    KindProperty made;
    made.property.name = name;
    made.property.type = type;
    made.need = need;
    return made;
}

} // namespace

const std::vector<ObjectKind>& kinds() { return table(); }

const ObjectKind* find(const std::string& name)
{
    for (const auto& kind : table())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

std::vector<const ObjectKind*> placedKinds()
{
    std::vector<const ObjectKind*> placed;
    for (const auto& kind : table())
        if (!kind.enemy)
            placed.push_back(&kind);
    return placed;
}

std::vector<const ObjectKind*> enemyKinds()
{
    std::vector<const ObjectKind*> enemies;
    for (const auto& kind : table())
        if (kind.enemy)
            enemies.push_back(&kind);
    return enemies;
}

std::vector<const ObjectKind*> enemyTemplateKinds()
{
    std::vector<const ObjectKind*> placed;
    for (const auto& kind : table())
        if (kind.enemy && kind.templateWidth > 0)
            placed.push_back(&kind);
    return placed;
}

void registerKind(ObjectKind kind)
{
    auto& all = table();
    auto same = std::find_if(all.begin(), all.end(), [&](const ObjectKind& known) { return known.name == kind.name; });
    if (same != all.end())
        *same = std::move(kind);
    else
        all.push_back(std::move(kind));
}

void unregisterKind(const std::string& name)
{
    auto& all = table();
    const auto firstAdded = all.begin() + static_cast<std::ptrdiff_t>(std::min(builtInCount(), all.size()));
    all.erase(std::remove_if(firstAdded, all.end(), [&](const ObjectKind& kind) { return kind.name == name; }),
              all.end());
}

std::vector<std::string> requiredNames(const ObjectKind& kind, bool gamepad)
{
    std::vector<std::string> names;
    for (const auto& listed : kind.properties)
        if (listed.need == Need::Always || (gamepad && listed.need == Need::WithGamepad))
            names.push_back(listed.property.name);
    return names;
}

KindProperty text(const char* name, const char* value, Need need)
{
    KindProperty made = declared(name, tiled::PropertyType::String, need);
    made.property.stringValue = value;
    return made;
}

KindProperty integer(const char* name, long long value, Need need)
{
    KindProperty made = declared(name, tiled::PropertyType::Int, need);
    made.property.intValue = value;
    return made;
}

KindProperty real(const char* name, double value, Need need)
{
    KindProperty made = declared(name, tiled::PropertyType::Float, need);
    made.property.floatValue = value;
    return made;
}

KindProperty flag(const char* name, bool value, Need need)
{
    KindProperty made = declared(name, tiled::PropertyType::Bool, need);
    made.property.boolValue = value;
    return made;
}

} // namespace schema
