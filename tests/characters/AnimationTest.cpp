#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/StatsCP.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

// A power of two, so the animation clock sums exactly and every column change has a known frame.
constexpr float dt = 1.f / 64.f;
constexpr float framesPerSecond = 10.f;
constexpr float baseSpeed = 50.f;
constexpr int cellPixels = 10;
// The frame count of each row, indexed by the row's enum value; the widest row sets the sheet's
// column count.
const std::vector<int> playerFrames = {15, 15, 8, 8, 11, 11, 15, 15, 15, 15};
const std::vector<int> skeletonFrames = {11, 11, 13, 13, 18, 18, 4, 4, 8, 8, 15, 15, 15, 15};
const std::vector<int> bossFrames = {4, 6, 5, 9, 6, 7, 2, 7};

// A character drawn from a sheet of 10 x 10 pixel cells, with a transformation and stats.
template <typename T>
struct Character {
    Character(const std::vector<int>& frames, int row)
        : object(std::make_shared<GameObject>("Character")),
          transformation(std::make_shared<TransformationCP>(sf::Vector2f(40.f, 30.f), object, "TransformationCP")),
          animation(std::make_shared<AnimatedGraphicsCP<T>>(object, "SpriteCP", blank(), frames, framesPerSecond, row)),
          stats(std::make_shared<StatsCP>(object, "StatsCP", 100, 25, "Enemy"))
    {
        // At least one column and one row, so an empty or all-zero table still gives a one-cell
        // sheet; playerFrames gives 15 x 10 cells, a 150 x 100 rectangle.
        const int columns = frames.empty() ? 1 : std::max(1, *std::max_element(frames.begin(), frames.end()));
        const int rows = std::max(1, static_cast<int>(frames.size()));
        // The sprite's rectangle stands in for a loaded sheet of that size.
        animation->getSprite()->setTextureRect(sf::IntRect(0, 0, cellPixels * columns, cellPixels * rows));
        transformation->setBaseSpeed(baseSpeed);
        object->addComponent(transformation);
        object->addComponent(animation);
        object->addComponent(stats);
        // Every component is added before any init runs.
        init();
    }
    void init()
    {
        for (const auto& component : object->getAllComponents())
            component->init();
    }
    void step()
    {
        for (const auto& component : object->getAllComponents())
            component->update(dt);
    }
    // One default texture shared by every character; a function-local static outlives the sprites
    // that use it.
    static const sf::Texture& blank()
    {
        static const sf::Texture texture;
        return texture;
    }

    std::shared_ptr<GameObject> object;
    std::shared_ptr<TransformationCP> transformation;
    std::shared_ptr<AnimatedGraphicsCP<T>> animation;
    std::shared_ptr<StatsCP> stats;
};

// The row index of an animation enum value, as animationType stores it.
template <typename E>
constexpr int row(E value)
{
    return static_cast<int>(value);
}

// What a sequence showed: the rows, how many updates it took, whether the character stood locked.
struct Played {
    // Each animationType seen after an update.
    std::set<int> rows;
    int updates = 0;
    // Stays true only if every update left both the animation locked and the transformation's
    // speed locked.
    bool heldStill = true;
};

template <typename T>
Played playUntil(Character<T>& character, const std::function<bool()>& done)
{
    Played played;
    // The cap of 500 updates stops a sequence that never ends; the count then reads 500.
    while (!done() && played.updates < 500) {
        character.step();
        ++played.updates;
        played.rows.insert(character.animation->animationType);
        played.heldStill = played.heldStill && character.animation->locked && character.transformation->speedLocked;
    }
    return played;
}

template <typename T>
Played die(const std::vector<int>& frames, int row)
{
    Character<T> character(frames, row);
    // Setting dying starts the death sequence; it ends when the stats report isDead.
    character.animation->dying = true;
    return playUntil(character, [&] { return character.stats->isDead; });
}

template <typename T>
Played hurt(const std::vector<int>& frames, int row)
{
    Character<T> character(frames, row);
    // Setting oneShot starts the hurt sequence; it ends when the flag clears.
    character.animation->oneShot = true;
    Played played = playUntil(character, [&] { return !character.animation->oneShot; });
    // Back to the row and speed it had, free to move again.
    EXPECT_EQ(character.animation->animationType, row);
    EXPECT_EQ(character.animation->animationSpeed, framesPerSecond);
    EXPECT_FALSE(character.animation->locked);
    EXPECT_TRUE(character.animation->interruptible);
    EXPECT_FALSE(character.transformation->speedLocked);
    return played;
}

} // namespace

TEST(Animation, DeathPlaysTheFacedDeathRowTwiceAsFastAndMarksTheLastFrame)
{
    struct Case {
        const char* name;
        std::function<Played()> play;
        int deathRow;
        int updates;
    };
    // At 20 columns per second a row of n frames shows its last column after ceil((n - 1) / 0.3125)
    // updates; the update after that sets isDead.
    using P = Player_Animationtype;
    using E = Enemy_Animationtype;
    using B = Boss_Animationtype;
    const Case cases[] = {
        {"player facing right", [] { return die<P>(playerFrames, row(P::RunRight)); }, row(P::DeathRight), 47},
        {"player facing left", [] { return die<P>(playerFrames, row(P::AttackLeft)); }, row(P::DeathLeft), 47},
        {"skeleton facing left", [] { return die<E>(skeletonFrames, row(E::RunLeft)); }, row(E::DeathLeft), 47},
        {"skeleton facing right", [] { return die<E>(skeletonFrames, row(E::IdleRight)); }, row(E::DeathRight), 47},
        {"boss", [] { return die<B>(bossFrames, row(B::Melee)); }, row(B::Death), 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = c.play();
        // The set holds only the death row, so the first update already shows it; the facing of
        // the starting row picks DeathLeft or DeathRight.
        EXPECT_EQ(played.rows, std::set<int>{c.deathRow});
        EXPECT_EQ(played.updates, c.updates);
        EXPECT_TRUE(played.heldStill);
    }
}

TEST(Animation, HurtPlaysThreeTimesAsFastThenReturnsToTheRowItHad)
{
    struct Case {
        const char* name;
        std::function<Played()> play;
        int hurtRow;
        int updates;
    };
    // At 30 columns per second: 0.46875 columns per update.
    using E = Enemy_Animationtype;
    using B = Boss_Animationtype;
    const Case cases[] = {
        {"skeleton running left", [] { return hurt<E>(skeletonFrames, row(E::RunLeft)); }, row(E::HurtLeft), 17},
        {"skeleton standing right", [] { return hurt<E>(skeletonFrames, row(E::IdleRight)); }, row(E::HurtRight), 17},
        {"boss", [] { return hurt<B>(bossFrames, row(B::Idle)); }, row(B::Hurt), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = c.play();
        // The last update already shows the old row again.
        EXPECT_EQ(played.rows.count(c.hurtRow), 1u);
        EXPECT_EQ(played.rows.size(), 2u);
        EXPECT_EQ(played.updates, c.updates);
    }
}

TEST(Animation, PlayerHasNoHurtSequence)
{
    Character<Player_Animationtype> player(playerFrames, row(Player_Animationtype::IdleLeft));
    // For the player, oneShot changes neither the row nor the lock.
    player.animation->oneShot = true;
    player.step();
    EXPECT_EQ(player.animation->animationType, row(Player_Animationtype::IdleLeft));
    EXPECT_FALSE(player.animation->locked);
    EXPECT_TRUE(player.animation->interruptible);
}

TEST(Animation, InitMakesACharacterReleasedAfterItsDeathFresh)
{
    Character<Enemy_Animationtype> skeleton(skeletonFrames, row(Enemy_Animationtype::IdleLeft));
    skeleton.animation->oneShot = true;
    skeleton.step(); // hurt first, then killed in the middle of it
    skeleton.animation->dying = true;
    while (!skeleton.stats->isDead)
        skeleton.step();
    // Health below zero shows that init puts it back to the 100 the stats were built with.
    skeleton.stats->health = -20;

    skeleton.init();
    EXPECT_EQ(skeleton.animation->animationType, row(Enemy_Animationtype::IdleLeft));
    EXPECT_EQ(skeleton.animation->animationSpeed, framesPerSecond);
    EXPECT_FALSE(skeleton.animation->locked);
    EXPECT_FALSE(skeleton.animation->dying);
    EXPECT_TRUE(skeleton.animation->interruptible);
    EXPECT_FALSE(skeleton.transformation->speedLocked);
    EXPECT_EQ(skeleton.stats->health, 100);
    EXPECT_FALSE(skeleton.stats->isDead);

    // It can die again, and moves again once the speed is set.
    skeleton.transformation->setSpeed(baseSpeed);
    EXPECT_EQ(skeleton.transformation->getSpeed(), baseSpeed);
    skeleton.animation->dying = true;
    // One update with dying set is enough to switch to the death row matching the left-facing idle
    // row.
    skeleton.step();
    EXPECT_EQ(skeleton.animation->animationType, row(Enemy_Animationtype::DeathLeft));
}

// init keeps a row and clock set from outside rather than resetting them to the constructor's row
// and zero.
TEST(Animation, InitLeavesARowChosenByOthersAlone)
{
    Character<Player_Animationtype> player(playerFrames, row(Player_Animationtype::IdleRight));
    player.animation->animationType = row(Player_Animationtype::RunLeft);
    player.animation->frameTime = 3.5f;
    player.init();
    EXPECT_EQ(player.animation->animationType, row(Player_Animationtype::RunLeft));
    EXPECT_EQ(player.animation->frameTime, 3.5f);
}

TEST(Animation, ColumnFollowsTheClockAndKeepsItAcrossARowChange)
{
    Character<Player_Animationtype> player(playerFrames, row(Player_Animationtype::IdleRight));
    const auto column = [&] { return player.animation->getSprite()->getTextureRect().left / cellPixels; };
    // 64 updates of 1/64 s make exactly one second, so at 10 frames per second the clock reaches
    // column 10.
    for (int i = 0; i < 64; ++i)
        player.step();
    EXPECT_EQ(column(), 10); // one second at 10 frames per second
    player.animation->animationType = row(Player_Animationtype::RunRight);
    player.step();
    // The clock carries over to the new row and wraps by its frame count: 10 % 8 = 2.
    EXPECT_EQ(column(), 10 % 8);
    EXPECT_EQ(player.animation->getSprite()->getTextureRect().top, row(Player_Animationtype::RunRight) * cellPixels);
}

TEST(Animation, SpriteIsCentredOnTheCellSizedBoxAtThePosition)
{
    Character<Player_Animationtype> player(playerFrames, 0);
    player.transformation->setScale(2.f);
    player.step();
    const sf::Sprite& sprite = *player.animation->getSprite();
    // The cell is 10 pixels, so the origin is its middle (5, 5) and the position is the
    // transformation's (40, 30) moved by that half cell; the scale comes from the transformation.
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(40.f + 5.f, 30.f + 5.f));
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(5.f, 5.f));
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(2.f, 2.f));
}

TEST(Animation, DamageTintTurnsBackToWhiteAfterHalfASecond)
{
    Character<Enemy_Animationtype> skeleton(skeletonFrames, 0);
    skeleton.animation->getSprite()->setColor(sf::Color::Red);
    skeleton.animation->flashTimer = 0.f;
    // 31 updates make 31/64 s, still short of half a second, so the red stays.
    for (int i = 0; i < 31; ++i)
        skeleton.step();
    EXPECT_EQ(skeleton.animation->getSprite()->getColor(), sf::Color::Red);
    skeleton.step(); // 32 / 64 = 0.5 s
    EXPECT_EQ(skeleton.animation->getSprite()->getColor(), sf::Color::White);
}

TEST(Animation, MissingOrEmptyFrameCountsShowOneFrame)
{
    struct Case {
        const char* name;
        std::vector<int> frames;
        int row;
    };
    // Each case leaves a row with no usable frame count: frameIndex stays at 0, and death still
    // completes within three updates.
    const Case cases[] = {
        {"empty table", {}, 0},
        {"zero frames in the row", {0, 4}, 0},
        {"row beyond the table", {4, 4}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Character<Enemy_Animationtype> character(c.frames, c.row);
        for (int i = 0; i < 20; ++i)
            character.step();
        character.animation->dying = true;
        for (int i = 0; i < 3; ++i)
            character.step();
        EXPECT_EQ(character.animation->frameIndex, 0);
        EXPECT_TRUE(character.stats->isDead);
    }
}

TEST(Animation, AQuickMoveGivesBackOnlyWhatItChangedWhileNoSequenceTookOver)
{
    using E = Enemy_Animationtype;
    // Undone at once: the row's own lock and speed come back.
    Character<E> striking(skeletonFrames, row(E::RunLeft));
    // The returned value records whether the quick move took effect; the second call below, on a
    // row already taken, reports that it did not, and ending it changes nothing.
    auto strike = striking.animation->beginQuickMove(8.f);
    EXPECT_TRUE(strike.applied);
    EXPECT_TRUE(striking.animation->locked);
    EXPECT_EQ(striking.animation->animationSpeed, 8.f * framesPerSecond);
    auto second = striking.animation->beginQuickMove(3.f); // the row is taken: nothing changes
    EXPECT_FALSE(second.applied);
    striking.animation->endQuickMove(second);
    EXPECT_TRUE(striking.animation->locked);
    striking.animation->endQuickMove(strike);
    EXPECT_FALSE(striking.animation->locked);
    EXPECT_EQ(striking.animation->animationSpeed, framesPerSecond);

    // A flinch in the middle owns the row: it plays at three times the row's own speed, and the
    // strike's end, coming while it plays, leaves it locked.
    Character<E> flinching(skeletonFrames, row(E::RunLeft));
    strike = flinching.animation->beginQuickMove(8.f);
    // A flinch started while the strike holds the row plays at three times framesPerSecond, not at
    // the strike's eightfold speed; ending the strike then leaves the lock and speed in place
    // until the flinch clears.
    flinching.animation->oneShot = true;
    flinching.step();
    EXPECT_EQ(flinching.animation->animationSpeed, 3.f * framesPerSecond);
    flinching.animation->endQuickMove(strike);
    EXPECT_TRUE(flinching.animation->locked);
    EXPECT_EQ(flinching.animation->animationSpeed, 3.f * framesPerSecond);
    playUntil(flinching, [&] { return !flinching.animation->oneShot; });
    EXPECT_FALSE(flinching.animation->locked);
    EXPECT_EQ(flinching.animation->animationSpeed, framesPerSecond);
}

TEST(Animation, ASequenceEndsEvenWhenTheClockStepsOverItsLastColumn)
{
    using E = Enemy_Animationtype;
    // Four columns per update on a row of eight: the columns shown stop at the last one.
    Character<E> skeleton(skeletonFrames, row(E::RunRight));
    skeleton.animation->oneShot = true;
    // A hurt sequence plays at three times initialSpeed, so 3 x initialSpeed x dt = 4 columns per
    // update on an eight-column row.
    skeleton.animation->initialSpeed = 4.f / dt / 3.f;
    int updates = 0;
    while (skeleton.animation->oneShot && updates < 100) {
        skeleton.step();
        ++updates;
    }
    EXPECT_FALSE(skeleton.animation->oneShot);
    // Eight columns at four per update means the sequence has to end within four updates even
    // though the clock skips the last column.
    EXPECT_LE(updates, 4);
}
