#include "level/LevelBuilder.hpp"

#include "boss/BossAbility.hpp"
#include "boss/BossAttackCP.hpp"
#include "characters/GameSettings.hpp"
#include "level/CameraArea.hpp"
#include "level/LevelDifficulty.hpp"
#include "boss/ScreenShakeCP.hpp"
#include "characters/Kinds.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "characters/StatsCP.hpp"

namespace {

// The boss's sheet runs at this rate whatever the map says; the melee blow speeds it up.
constexpr float bossFramesPerSecond = 4.f;
constexpr int bossInitialRow = static_cast<int>(Boss_Animationtype::Idle);
constexpr float bossScale = 2.f;
// How far inside the edge of the picture her middle must stand for her to attack.
constexpr float bossSightMargin = 48.f;
// The collider covers the middle of the sprite, not the empty corners of its cell.
constexpr float colliderScale = 0.5f;
constexpr int bossDamage = 25;

const char* const healthbarName = "healthbar";
const char* const healthbarFile = "Assets\\Textures\\health_bar.png";

} // namespace

void LevelBuilder::createBoss(const tiled::Object& object, const tiled::Layer& objectLayer)
{
    const schema::ObjectKind& kind = *schema::find("Boss");
    if (!hasProperties(object, schema::requiredNames(kind, false)))
        return;
    const auto& properties = object.properties;

    const std::string bossName = properties.getString("BossName");
    bossTitle = properties.has("Title") ? properties.getString("Title") : bossName;
    // The melee blow's damage, when the map tunes it.
    blowDamage = properties.has("BlowDamage") ? properties.getInt("BlowDamage") : 0;
    // Whether she is struck only in the openings after her blows; a map that does not say
    // leaves her open.
    bossGuarded = properties.has("Guarded") && properties.getBool("Guarded");
    const char digit = static_cast<char>('0' + properties.getInt("BossNr"));
    auto boss = std::make_shared<GameObject>(bossName + digit, Kinds::boss());

    // A boss without its own frame table is drawn as one still frame rather than divided by zero.
    std::vector<int> frames = framesOf(bossName);
    if (frames.empty())
        frames = {1};
    const auto sheet =
        characterSheet("BossTexture", mapTexture(properties.getString(kind.textureProperty)), object, frames);
    auto graphics =
        std::make_shared<BossAnimationCP>(boss, "BossSpriteCP", *sheet, frames, bossFramesPerSecond, bossInitialRow);
    boss->addComponent(graphics);

    boss->addComponent(std::make_shared<ScreenShakeCP>(graphics, boss, "ScreenShakeCP", window));

    const sf::Vector2f start(static_cast<float>(object.x), static_cast<float>(object.y));
    auto transformation = std::make_shared<TransformationCP>(start, boss, "BossTransformationCP");
    transformation->setBaseSpeed(static_cast<float>(properties.getInt("Velocity")));
    transformation->applyBaseSpeed();
    transformation->setScale(bossScale);
    boss->addComponent(transformation);

    const sf::IntRect wholeSheet = graphics->getSprite()->getTextureRect();
    const sf::Vector2f size(static_cast<float>(wholeSheet.width), static_cast<float>(wholeSheet.height));
    boss->addComponent(std::make_shared<RectCollisionCP>(properties.getBool("isTrigger"), boss, "BossCollisionCP", size,
                                                         colliderScale));

    addRigidBody(boss, "BossRigidBodyCP");

    boss->addComponent(
        std::make_shared<SpriteRenderCP>(boss, "BossRenderCP", window, objectLayer.properties.getInt("LayerNr")));

    const LevelDifficulty difficulty = LevelDifficulty::of(GameSettings::current().difficulty);
    boss->addComponent(std::make_shared<StatsCP>(
        boss, "BossStatsCP", difficulty.scaleBossHealth(properties.getInt("Health")), bossDamage, "Boss"));

    const auto healthbar = textureOnce(healthbarName, healthbarFile);
    boss->addComponent(std::make_shared<HealthbarCP>(*healthbar, boss, "HealthbarCP"));

    world.add(boss);
}

void LevelBuilder::linkBossToPlayers()
{
    std::shared_ptr<GameObject> boss;
    for (const auto& object : world.list())
        if (object->is(Kinds::boss())) {
            boss = object;
            break;
        }
    if (!boss)
        return;

    auto bossStats = boss->getComponent<StatsCP>();
    for (const auto& player : world.list()) {
        if (!player->is(Kinds::player()))
            continue;
        auto scheduler = std::make_shared<BossAttackCP>(boss, "BossAttackCP", player);
        if (blowDamage > 0)
            for (const auto& ability : scheduler->abilities)
                ability->setBlowDamage(blowDamage);
        scheduler->blowPace = LevelDifficulty::of(GameSettings::current().difficulty).bossBlowPace;
        scheduler->guarded = bossGuarded;
        // She attacks only a hero who has her in the picture, half her body inside it at least.
        scheduler->sight = cameraArea() / 2.f - sf::Vector2f(bossSightMargin, bossSightMargin);
        boss->addComponent(scheduler);
        // The first of the two deaths decides the level: the other can no longer be struck.
        if (auto playerStats = player->getComponent<StatsCP>(); playerStats && bossStats) {
            bossStats->sparedByDeath.push_back(playerStats);
            playerStats->sparedByDeath.push_back(bossStats);
        }
    }
}
