/*
 * Builds one enemy per case with an AISpriteUpdateCP, sets its direction, speed, current animation
 * row, hold flag and the sprite's lastType, runs a single update and checks the row shown and
 * lastType afterwards. With no hold, a walking direction picks a run row and a standing one an
 * idle row, each facing the direction's horizontal side, while mostly vertical directions bring
 * back lastType. The exact axis directions and a standing diagonal leave the row as it was.
 */
#include "EnemyTestObjects.hpp"

#include <gtest/gtest.h>

namespace {

using namespace enemy_test;

constexpr int idleRight = static_cast<int>(Enemy_Animationtype::IdleRight);
constexpr int idleLeft = static_cast<int>(Enemy_Animationtype::IdleLeft);
constexpr int runRight = static_cast<int>(Enemy_Animationtype::RunRight);
constexpr int runLeft = static_cast<int>(Enemy_Animationtype::RunLeft);
constexpr int attackLeft = static_cast<int>(Enemy_Animationtype::AttackLeft);

// Says which one of the animation's locked, dying and oneShot flags a case sets; None leaves all
// three false.
enum class Hold { None, Locked, Dying, OneShot };

// typeBefore and lastTypeBefore are set on the animation and the sprite before the update;
// typeAfter and lastTypeAfter are what both must hold after it.
struct Case {
    const char* name;
    sf::Vector2f direction;
    float speed;
    Hold hold;
    int typeBefore;
    int lastTypeBefore;
    int typeAfter;
    int lastTypeAfter;
};

TEST(AISpriteUpdateCP, ChoosesWalkingAndStandingRowsFromTheDirection)
{
    // Held cases keep the shown row while lastType still follows the direction: dying with {-0.6,
    // 0.8} at speed 60 leaves idleRight on show but sets lastType to runLeft.
    const Case cases[] = {
        {"right and down, walking", {0.6f, 0.8f}, 60.f, Hold::None, idleLeft, idleLeft, runRight, runRight},
        {"right and up, standing", {0.6f, -0.8f}, 0.f, Hold::None, runLeft, runLeft, idleRight, idleRight},
        {"left and down, walking", {-0.71f, 0.71f}, 60.f, Hold::None, idleRight, idleRight, runLeft, runLeft},
        {"left and up, standing", {-0.96f, -0.29f}, 0.f, Hold::None, runRight, runRight, idleLeft, idleLeft},
        {"mostly vertical goes back to the last type",
         {0.2f, 0.98f},
         60.f,
         Hold::None,
         attackLeft,
         runLeft,
         runLeft,
         runLeft},
        {"mostly vertical to the left", {-0.24f, -0.97f}, 60.f, Hold::None, idleRight, runRight, runRight, runRight},
        {"exact right", {1.f, 0.f}, 60.f, Hold::None, runLeft, runLeft, runLeft, runLeft},
        {"exact left", {-1.f, 0.f}, 60.f, Hold::None, runRight, runRight, runRight, runRight},
        {"exact down", {0.f, 1.f}, 60.f, Hold::None, runLeft, runLeft, runLeft, runLeft},
        {"exact up", {0.f, -1.f}, 60.f, Hold::None, runRight, runRight, runRight, runRight},
        {"standing direction", {1.f, 1.f}, 0.f, Hold::None, runLeft, runLeft, runLeft, runLeft},
        {"locked keeps the row, follows lastType",
         {0.6f, 0.8f},
         60.f,
         Hold::Locked,
         attackLeft,
         runLeft,
         attackLeft,
         runRight},
        {"dying keeps the row", {-0.6f, 0.8f}, 60.f, Hold::Dying, idleRight, idleRight, idleRight, runLeft},
        {"hurt keeps the row", {0.6f, 0.8f}, 0.f, Hold::OneShot, runLeft, runLeft, runLeft, idleRight},
        {"held and mostly vertical", {0.1f, -0.99f}, 60.f, Hold::Locked, attackLeft, runRight, attackLeft, runRight},
    };
    for (const auto& c : cases) {
        // A fresh enemy and sprite per case, so no lastType or flag carries over from the case
        // before.
        auto enemy = makeEnemy("Skeleton1", {0.f, 0.f});
        auto sprite = std::make_shared<AISpriteUpdateCP>(enemy, "EnemyAISpriteUpdateCP");
        enemy->addComponent(sprite);
        auto transformation = part<TransformationCP>(enemy);
        auto animation = part<EnemyAnimationCP>(enemy);
        transformation->setDirection(c.direction);
        transformation->speed = c.speed;
        animation->animationType = c.typeBefore;
        animation->locked = c.hold == Hold::Locked;
        animation->dying = c.hold == Hold::Dying;
        animation->oneShot = c.hold == Hold::OneShot;
        sprite->lastType = c.lastTypeBefore;

        // A zero time step is enough, since each case checks only the row chosen from the state
        // set above.
        sprite->update(0.f);
        EXPECT_EQ(animation->animationType, c.typeAfter) << c.name;
        EXPECT_EQ(sprite->lastType, c.lastTypeAfter) << c.name;
    }
}

} // namespace
