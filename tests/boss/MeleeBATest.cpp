/*
 * Checks a single MeleeBA::landBlow against a player built by hand, across a table of health
 * values, distances, dash states and boss presence, reading back the player's health, dying flag
 * and sprite tint. Each case builds a fresh player and boss, centres both with placeAt and offsets
 * the player along a fixed unit direction, so the case's distance is the distance between the two
 * middles.
 */
#include "boss/MeleeBA.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "characters/StatsCP.hpp"
#include "support/BlankTexture.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>

#include <memory>
#include <vector>

namespace {

// A character whose picture is centred on `middle` (its transformation's position plus origin).
std::shared_ptr<TransformationCP> placeAt(const std::shared_ptr<GameObject>& object, const sf::Vector2f& middle)
{
    // A 48 x 48 box: the position is the middle minus half and the origin is half, so position
    // plus origin gives the middle back, e.g. middle (300, 200) gives position (276, 176).
    const sf::Vector2f half(24.f, 24.f);
    auto place = std::make_shared<TransformationCP>(middle - half, object, "TransformationCP");
    place->setPosition(middle - half);
    place->setOrigin(half);
    object->addComponent(place);
    return place;
}

TEST(MeleeBA, BlowTintsThePlayerInsideItsRingOrStartsItsDeathUnlessTheDashProtectsIt)
{
    struct Case {
        const char* name;
        int health;
        bool hasDash;
        bool dashing;
        float distance; // from the boss's middle to the player's
        bool hasBoss;
        int healthAfter;
        bool flashes;
        bool dies;
    };
    // The blow takes 30 within 150 pixels of the boss's middle.
    const Case cases[] = {
        {"one point to spare", 31, true, false, 100.f, true, 1, true, false},
        {"health exactly the blow", 30, true, false, 100.f, true, 0, false, true},
        {"more than the health left", 10, true, false, 100.f, true, 0, false, true},
        {"on the ring's edge", 31, true, false, 150.f, true, 1, true, false},
        {"just outside the ring", 31, true, false, 151.f, true, 31, false, false},
        {"far away", 31, true, false, 370.f, true, 31, false, false},
        {"dashing through it", 30, true, true, 100.f, true, 30, false, false},
        {"no dash", 30, false, false, 100.f, true, 30, false, false},
        {"no boss left", 30, true, false, 100.f, false, 30, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = makeNamedObject("Player1");
        // The stats start at the case's health; init runs once the components, including an
        // optional dash, are on the player.
        auto stats = std::make_shared<StatsCP>(player, "PlayerStatsCP", c.health, 25, "Player");
        auto look =
            std::make_shared<PlayerAnimationCP>(player, "PlayerSpriteCP", blankTexture(), std::vector<int>{1}, 10.f, 0);
        player->addComponent(stats);
        player->addComponent(look);
        if (c.hasDash) {
            auto dash = std::make_shared<DashCP<sf::Keyboard::Key>>(sf::Keyboard::Space, 10, player, "SpaceDashCP");
            dash->invulnerable = c.dashing;
            player->addComponent(dash);
        }
        stats->init();
        auto boss = makeNamedObject("Boss1");
        placeAt(boss, {300.f, 200.f});
        // (0.6, 0.8) has length 1, so the player's middle sits c.distance from the boss's, e.g.
        // 150 gives (390, 320).
        const sf::Vector2f playerMiddle = sf::Vector2f(300.f, 200.f) + sf::Vector2f(0.6f, 0.8f) * c.distance;
        placeAt(player, playerMiddle);
        // The player is seen where its picture is (an empty one: a point).
        look->getSprite()->setPosition(playerMiddle);

        // An empty weak pointer stands for a boss that is gone; that case expects no damage.
        MeleeBA blow(player, c.hasBoss ? std::weak_ptr<GameObject>(boss) : std::weak_ptr<GameObject>());
        blow.active = true;
        blow.landBlow();
        // Every case expects landed set and one blow counted, even those where the player takes
        // nothing.
        EXPECT_TRUE(blow.landed);
        EXPECT_EQ(blow.blows, 1);
        EXPECT_EQ(stats->health, c.healthAfter);
        EXPECT_EQ(look->dying, c.dies);
        // A survivor expects a red tint; a player that dies or is untouched stays white.
        EXPECT_EQ(look->getSprite()->getColor(), c.flashes ? sf::Color::Red : sf::Color::White);
    }
}

} // namespace
