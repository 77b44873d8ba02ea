/*
 * Drives a TransformationCP on a bare object through init, setSpeed, setDirection and update,
 * using a half-second step. It checks the speed rules, the periodic position snapshot, the origin
 * taken at init, and the copy of the position into a rigid body. Each update moves the position by
 * speed times the raw direction times dt.
 */
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

namespace {

constexpr float dt = 0.5f;

// object is declared first because members initialise in declaration order, and the
// transformation's constructor uses it.
struct Mover {
    std::shared_ptr<GameObject> object = makeNamedObject("Skeleton1");
    std::shared_ptr<TransformationCP> transformation;

    explicit Mover(sf::Vector2f start = {10.f, 20.f})
        : transformation(std::make_shared<TransformationCP>(start, object, "EnemyTransformationCP"))
    {
        object->addComponent(transformation);
    }
};

TEST(TransformationCP, SpeedIsSetForcedOrLocked)
{
    struct Case {
        const char* name;
        float baseSpeed; // forced when not 0
        bool locked;
        float setSpeedTo;
        sf::Vector2f direction;
        float speedAfter;
        sf::Vector2f positionAfter; // from (10, 20) after one update of 0.5 s
    };
    // Traced: speed 100 along (1, 0) for 0.5 s moves 50, from x 10 to 60. Base speed 60 overrides
    // setSpeed(10) and moves 30 down. When locked, speed stays at the 20 set before the lock and
    // the step is 10. The direction (2, -2) keeps its length, so 10 x 0.5 x (2, -2) = (10, -10).
    const Case cases[] = {
        {"player: last setSpeed", 0.f, false, 100.f, {1.f, 0.f}, 100.f, {60.f, 20.f}},
        {"enemy: forced beats setSpeed", 60.f, false, 10.f, {0.f, 1.f}, 60.f, {10.f, 50.f}},
        {"locked: setSpeed and force ignored, still moves", 60.f, true, 100.f, {1.f, 0.f}, 20.f, {20.f, 20.f}},
        {"direction not normalised", 0.f, false, 10.f, {2.f, -2.f}, 10.f, {20.f, 10.f}},
    };
    for (const auto& c : cases) {
        Mover mover;
        auto& t = *mover.transformation;
        t.init();
        // This is the speed a locked transformation keeps.
        t.setSpeed(20.f);
        t.setBaseSpeed(c.baseSpeed);
        t.applyBaseSpeed();
        t.speedLocked = c.locked;
        t.setSpeed(c.setSpeedTo);
        t.setDirection(c.direction);
        t.update(dt);
        EXPECT_EQ(t.getSpeed(), c.speedAfter) << c.name;
        EXPECT_EQ(t.getPosition(), c.positionAfter) << c.name;
    }
}

TEST(TransformationCP, SnapshotIsTakenEverySixthUpdateBeforeTheMove)
{
    // At 2 x 0.5 = 1 per update, five updates reach x 5 with the snapshot still at the start. The
    // sixth update saves x 5 and then moves to 6, so restoring steps back one update and
    // snapshotCounter reads 0.
    Mover mover({0.f, 0.f});
    auto& t = *mover.transformation;
    t.init();
    t.setSpeed(2.f);
    t.setDirection(1.f, 0.f);
    for (int i = 0; i < 5; ++i)
        t.update(dt);
    EXPECT_EQ(t.savedPosition, sf::Vector2f(0.f, 0.f));
    t.update(dt);
    EXPECT_EQ(t.savedPosition, sf::Vector2f(5.f, 0.f));
    EXPECT_EQ(t.getPosition(), sf::Vector2f(6.f, 0.f));
    t.restoreSavedPosition();
    EXPECT_EQ(t.getPosition(), sf::Vector2f(5.f, 0.f));
    EXPECT_EQ(t.snapshotCounter, 0);
}

TEST(TransformationCP, InitPlacesAtStartAndTakesOriginFromTheFirstGraphics)
{
    struct Case {
        const char* name;
        bool withGraphics;
        sf::Vector2f origin;
    };
    // A 33 x 65 rectangle gives half its size rounded down, (16, 32). With no graphics, the origin
    // is expected to equal the start, (10, 20).
    const Case cases[] = {{"odd rectangle rounds down", true, {16.f, 32.f}},
                          {"no graphics keeps start", false, {10.f, 20.f}}};
    const sf::Texture texture;
    for (const auto& c : cases) {
        Mover mover;
        if (c.withGraphics) {
            auto graphics = std::make_shared<GraphicsCP>(texture, mover.object, "SpriteCP");
            graphics->getSprite()->setTextureRect(sf::IntRect(0, 0, 33, 65));
            mover.object->addComponent(graphics);
        }
        // These are set before init to show that init puts the transformation back at its start
        // and clears the lock.
        mover.transformation->setPosition({99.f, 99.f});
        mover.transformation->speedLocked = true;
        mover.transformation->init();
        EXPECT_EQ(mover.transformation->getOrigin(), c.origin) << c.name;
        EXPECT_EQ(mover.transformation->getPosition(), sf::Vector2f(10.f, 20.f)) << c.name;
        EXPECT_FALSE(mover.transformation->speedLocked) << c.name;
    }
}

TEST(TransformationCP, RigidBodyMirrorFollowsOnUpdateNotOnSetPosition)
{
    Mover mover;
    auto body = std::make_shared<RigidBodyCP>(mover.object, "EnemyRigidBodyCP");
    mover.object->addComponent(body);
    auto& t = *mover.transformation;
    t.init();
    t.setPosition({50.f, 60.f});
    // setPosition alone leaves the body at (0, 0); only update copies the position into it.
    EXPECT_EQ(body->position, sf::Vector2f(0.f, 0.f));
    t.update(dt);
    EXPECT_EQ(body->position, sf::Vector2f(50.f, 60.f));
}

} // namespace
