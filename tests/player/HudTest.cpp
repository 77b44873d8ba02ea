/*
 * Exercises the player's HUD pieces on hand-built objects with no level: the health bar's crop
 * width and position, the stun icon's placement and starting visibility, and what `StatsCP::init`
 * restores. Each test attaches the components to one object, runs `init` on them and then updates
 * once with a zero time step before checking sprite rectangles and positions.
 */
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/HealthbarCP.hpp"
#include "characters/StatsCP.hpp"
#include "characters/StatusEffectCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

namespace {

// One static default texture shared by every test, so the reference handed to the sprites stays
// valid for the whole run.
const sf::Texture& blank()
{
    static const sf::Texture texture;
    return texture;
}

} // namespace

TEST(Healthbar, WidthFollowsHealthInWholePixelsAndNeverGoesNegative)
{
    struct Case {
        int health;
        int width;
    };
    // A 101 pixel bar for 100 health points.
    const Case cases[] = {{100, 101}, {50, 50}, {99, 99}, {1, 1}, {0, 0}, {-30, 0}, {150, 101}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        auto hero = makeNamedObject("Player1");
        auto transformation =
            std::make_shared<TransformationCP>(sf::Vector2f(200.f, 120.f), hero, "PlayerTransformationCP");
        auto stats = std::make_shared<StatsCP>(hero, "PlayerStatsCP", 100, 25, "Player");
        auto bar = std::make_shared<HealthbarCP>(blank(), hero, "HealthbarCP");
        // The crop is set before `init` because `fullWidth` is read from it there, as the next
        // check shows.
        bar->getSprite()->setTextureRect(sf::IntRect(0, 8, 101, 12));
        hero->addComponent(transformation);
        hero->addComponent(stats);
        hero->addComponent(bar);
        for (const auto& component : hero->getAllComponents())
            component->init();
        EXPECT_EQ(bar->fullWidth, 101.f);

        stats->health = c.health;
        bar->update(0.f);
        EXPECT_EQ(bar->getSprite()->getTextureRect(), sf::IntRect(0, 8, c.width, 12));
        // The bar sits 20 pixels above the transformation's (200, 120).
        EXPECT_EQ(bar->getSprite()->getPosition(), sf::Vector2f(200.f, 100.f));
    }
}

TEST(Healthbar, CharacterWithoutHealthShowsAnEmptyBar)
{
    auto hero = makeNamedObject("Player1");
    // Zero maximum health; the bar must still end at zero width.
    auto stats = std::make_shared<StatsCP>(hero, "PlayerStatsCP", 0, 25, "Player");
    auto bar = std::make_shared<HealthbarCP>(blank(), hero, "HealthbarCP");
    bar->getSprite()->setTextureRect(sf::IntRect(0, 0, 64, 8));
    hero->addComponent(stats);
    hero->addComponent(bar);
    stats->init();
    bar->init();
    bar->update(0.f);
    EXPECT_EQ(bar->getSprite()->getTextureRect().width, 0);
}

TEST(StatusEffect, StunIconStandsUpAndLeftOfThePlayerAndStartsHidden)
{
    auto hero = makeNamedObject("Player1");
    hero->addComponent(std::make_shared<TransformationCP>(sf::Vector2f(300.f, 90.f), hero, "PlayerTransformationCP"));
    auto stun = std::make_shared<StatusEffectCP>(blank(), hero, "StatusEffectCP");
    hero->addComponent(stun);
    for (const auto& component : hero->getAllComponents())
        component->init();
    stun->update(0.f);
    EXPECT_FALSE(stun->visible);
    // The icon is placed 20 pixels left of and 20 above the position (300, 90).
    EXPECT_EQ(stun->sprite.getPosition(), sf::Vector2f(280.f, 70.f));
    EXPECT_EQ(stun->sprite.getScale(), sf::Vector2f(1.f, 1.f));
}

TEST(Stats, InitRefillsHealthAndDamageAndClearsDeath)
{
    // The owner is left empty; `init` is expected to work on the stats alone.
    StatsCP stats({}, "EnemyStatsCP", 75, 25, "Enemy");
    stats.health = -10;
    stats.damage = 0;
    stats.isDead = true;
    stats.invulnerable = true;
    stats.init();
    EXPECT_EQ(stats.health, 75);
    EXPECT_EQ(stats.damage, 25);
    EXPECT_FALSE(stats.isDead);
    // Only the dash flips invulnerability, in pairs.
    EXPECT_TRUE(stats.invulnerable);
}
