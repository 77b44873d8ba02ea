#include "boss/MeleeBA.hpp"
#include "objects/GameObject.hpp"
#include "player/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "player/StatsCP.hpp"
#include "support/BlankTexture.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>

#include <memory>
#include <vector>

namespace {

TEST(MeleeBA, BlowTintsThePlayerOrStartsItsDeathUnlessTheDashProtectsIt)
{
    struct Case {
        const char* name;
        int health;
        bool hasDash;
        bool dashing;
        int healthAfter;
        bool flashes;
        bool dies;
    };
    // The blow takes 30.
    const Case cases[] = {
        {"one point to spare", 31, true, false, 1, true, false},
        {"health exactly the blow", 30, true, false, 0, false, true},
        {"dashing through it", 30, true, true, 30, false, false},
        {"no dash", 30, false, false, 30, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = std::make_shared<GameObject>("Player1");
        auto stats = std::make_shared<StatsCP>(player, "PlayerStatsCP", c.health, 25, "Player");
        auto look = std::make_shared<PlayerAnimationCP>(player, "PlayerSpriteCP", blankTexture(), std::vector<int>{1}, 10.f, 0);
        player->addComponent(stats);
        player->addComponent(look);
        if (c.hasDash) {
            auto dash = std::make_shared<DashCP<sf::Keyboard::Key>>(sf::Keyboard::Space, 10, player, "SpaceDashCP");
            dash->invulnerable = c.dashing;
            player->addComponent(dash);
        }
        stats->init();

        MeleeBA blow(player, std::weak_ptr<GameObject>());
        blow.active = true;
        blow.landBlow();
        EXPECT_FALSE(blow.active);
        EXPECT_EQ(stats->health, c.healthAfter);
        EXPECT_EQ(look->dying, c.dies);
        EXPECT_EQ(look->getSprite()->getColor(), c.flashes ? sf::Color::Red : sf::Color::White);
    }
}

} // namespace
