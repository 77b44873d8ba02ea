#include "BossFight.hpp"

#include "boss/BossAbility.hpp"
#include "level/GameplayState.hpp"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

bool skipWithoutDisplay() { return std::getenv("DISPLAY") == nullptr; }

#define REQUIRE_DISPLAY()                                                                                              \
    if (skipWithoutDisplay())                                                                                          \
    GTEST_SKIP() << "needs an X display (run under xvfb-run)"

// An ability no decision picks, which keeps the boss steady while it is raised.
class Ward : public BossAbility {
public:
    Ward() : BossAbility("Ward") {}
    bool suits(float) const override { return false; }
    void cast(const sf::Vector2f&, const sf::Vector2f&) override {}
    bool protectsBoss() const override { return raised; }
    const char* announcement() const override { return "The boss is warded!"; }

    bool raised = false;
};

// An ability that answers every decision, with a warning of its own.
class Beacon : public BossAbility {
public:
    Beacon() : BossAbility("Beacon") {}
    bool suits(float) const override { return true; }
    void clearWarning() override { lit = false; }
    void cast(const sf::Vector2f&, const sf::Vector2f& player) override
    {
        lit = true;
        aimedAt = player;
    }
    void appendWarning(std::vector<const sf::Drawable*>& overlays) const override
    {
        if (lit)
            overlays.push_back(&light);
    }
    const char* announcement() const override { return "Mind the beacon!"; }

    bool lit = false;
    sf::Vector2f aimedAt;
    sf::RectangleShape light{sf::Vector2f(4.f, 4.f)};
};

// The sword asks nothing of the boss: her own abilities say whether she flinches.
TEST(BossAbility, WhetherTheSwordMakesTheBossFlinchIsHerAbilitiesToSay)
{
    REQUIRE_DISPLAY();
    for (const bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "warded" : "open");
        BossFight fight("boss_arena.tmj");
        ASSERT_TRUE(fight.ready());
        auto ward = std::make_shared<Ward>();
        ward->raised = raised;
        fight.scheduler->abilities.push_back(ward);
        // Left of the boss and facing it, within the sword's 100 pixels, long before her first decision.
        fight.placePlayer(fight.bossBody().getPosition() - sf::Vector2f(80.f, 0.f));
        fight.harness.step(1, BossFight::dt);
        auto bossStats = fight.boss->getComponent<StatsCP>();
        const int before = bossStats->health;

        fight.tap(sf::Keyboard::LAlt);
        EXPECT_FALSE(fight.melee->active);
        EXPECT_EQ(bossStats->health, before - fight.playerStats->damage);
        EXPECT_EQ(fight.bossAnimation->oneShot, !raised);
    }
}

// The scheduler casts the first ability of its list that suits the decision, draws its warning
// and the HUD explains it in its own words, with no knowledge of what the ability is.
TEST(BossAbility, AnAbilityFirstInTheListIsChosenDrawnAndAnnounced)
{
    REQUIRE_DISPLAY();
    BossFight fight("boss_arena.tmj");
    ASSERT_TRUE(fight.ready());
    auto beacon = std::make_shared<Beacon>();
    fight.scheduler->abilities.insert(fight.scheduler->abilities.begin(), beacon);
    fight.placePlayer(fight.bossCentre() + sf::Vector2f(60.f, 0.f));

    ASSERT_GT(fight.stepUntil([&] { return fight.scheduler->castsSoFar() > 0; }, framesToFirstDecision), 0);
    EXPECT_EQ(beacon->casts, 1);
    EXPECT_TRUE(beacon->lit);
    EXPECT_EQ(beacon->aimedAt, fight.playerBody().getPosition());
    EXPECT_FALSE(fight.melee->active) << "the blow would have suited, but comes later in the list";
    EXPECT_FALSE(fight.charm->active);

    std::vector<const sf::Drawable*> overlays;
    fight.scheduler->appendOverlays(overlays);
    EXPECT_NE(std::find(overlays.begin(), overlays.end(), &beacon->light), overlays.end());
    EXPECT_EQ(fight.harness.level().hud.message(), "Mind the beacon!");
}

} // namespace
