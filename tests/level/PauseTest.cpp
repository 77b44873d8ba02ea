// The shipped level paused and resumed by the window's focus events, as alt-tab causes them.
#include "support/LevelHarness.hpp"

#include "boss/BossAttackCP.hpp"
#include "core/AssetManager.hpp"
#include "core/InputManager.hpp"
#include "enemies/SpawnerCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "player/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "player/StatsCP.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr float dt = 1.f / 64.f;
// Long enough for the boss to decide and the spawners to release before, during and after.
constexpr int framesBefore = 150;
constexpr int framesPaused = 400;
constexpr int framesAfter = 150;

sf::Event focusEvent(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

void loseFocus() { InputManager::instance().handleEvent(focusEvent(sf::Event::LostFocus)); }
void gainFocus() { InputManager::instance().handleEvent(focusEvent(sf::Event::GainedFocus)); }

template <typename Animation>
void describeAnimation(std::ostream& out, const GameObject& object)
{
    if (auto animation = object.getComponent<Animation>())
        out << " row " << animation->animationType << " clock " << animation->frameTime;
}

// Everything in the level that moves or counts time, as text, so a difference names itself.
std::string snapshot(LevelHarness& level)
{
    std::ostringstream out;
    out << "physics clock " << physicsAccumulator() << "\n";
    for (const auto& object : level.level().gameObjects) {
        out << object->getId();
        if (auto transformation = object->getComponent<TransformationCP>())
            out << " at " << transformation->getPosition().x << "," << transformation->getPosition().y << " speed "
                << transformation->getSpeed();
        if (auto stats = object->getComponent<StatsCP>())
            out << " health " << stats->health;
        describeAnimation<PlayerAnimationCP>(out, *object);
        describeAnimation<EnemyAnimationCP>(out, *object);
        describeAnimation<BossAnimationCP>(out, *object);
        if (auto dash = object->getComponent<DashCP<sf::Keyboard::Key>>())
            out << " dash " << dash->dashTimer << "/" << dash->cooldownTimer;
        object->forEachComponent<BossAttackCP>(
            [&](const BossAttackCP& scheduler) { out << " boss schedule " << scheduler.timer; });
        object->forEachComponent<SpawnerCP>([&](const SpawnerCP& spawner) { out << " spawner " << spawner.timer; });
        out << "\n";
    }
    return out.str();
}

// The player walks right and down and dashes every 40 frames of play: the level has plenty going on.
class Player {
public:
    explicit Player(LevelHarness& harness) : level(harness)
    {
        level.press(sf::Keyboard::D);
        level.press(sf::Keyboard::S);
    }
    void play(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            if (played++ % 40 == 0)
                level.press(sf::Keyboard::Space);
            level.step(1, dt);
        }
    }

private:
    LevelHarness& level;
    int played = 0;
};

} // namespace

TEST(Pause, LostFocusStopsTheLevelAndGainedFocusGoesOnAsIfNoTimeHadPassed)
{
    std::string straight;
    {
        LevelHarness level(LevelHarness::Options{});
        Player(level).play(framesBefore + framesAfter);
        straight = snapshot(level);
    }

    LevelHarness level(LevelHarness::Options{});
    Player player(level);
    player.play(framesBefore);
    const std::string beforePause = snapshot(level);
    const auto music = level.level().music;
    ASSERT_TRUE(music);
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);

    loseFocus();
    level.step(1, dt);
    EXPECT_TRUE(level.level().paused);
    EXPECT_EQ(music->getStatus(), sf::Music::Paused);
    for (int frame = 0; frame < framesPaused; ++frame) {
        if (frame % 40 == 0)
            level.press(sf::Keyboard::LAlt);
        level.step(1, dt);
    }
    EXPECT_EQ(snapshot(level), beforePause);
    EXPECT_EQ(level.currentScreen(), "Gameplay");

    // The keys held when the focus went were let go of in another window.
    gainFocus();
    level.press(sf::Keyboard::D);
    level.press(sf::Keyboard::S);
    player.play(1);
    EXPECT_FALSE(level.level().paused);
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    player.play(framesAfter - 1);
    EXPECT_EQ(snapshot(level), straight);
}

TEST(Pause, KeysHeldWhenTheFocusGoesAreLetGo)
{
    LevelHarness level(LevelHarness::Options{});
    level.press(sf::Keyboard::D);
    level.step(5, dt);
    loseFocus();
    level.step(5, dt);
    gainFocus();
    EXPECT_FALSE(InputManager::instance().isKeyDown(sf::Keyboard::D));
    const auto player = level.find("Player")->getComponent<TransformationCP>();
    level.step(2, dt);
    const sf::Vector2f stopped = player->getPosition();
    level.step(5, dt);
    EXPECT_EQ(player->getPosition(), stopped);
}

TEST(Pause, EffectsCutOffByThePauseGoOnAfterIt)
{
    LevelHarness level(LevelHarness::Options{});
    level.step(1, dt);
    const auto swing = AssetManager::getMusic("Player_Hit");
    ASSERT_TRUE(swing);
    level.press(sf::Keyboard::LAlt);
    level.step(1, dt);
    ASSERT_EQ(swing->getStatus(), sf::Music::Playing);
    loseFocus();
    level.step(1, dt);
    EXPECT_EQ(swing->getStatus(), sf::Music::Paused);
    gainFocus();
    level.step(1, dt);
    EXPECT_EQ(swing->getStatus(), sf::Music::Playing);
}

TEST(Pause, PausedLevelIsDimmedUnderTheWordPaused)
{
    auto options = LevelHarness::Options{};
    LevelHarness level(options);
    level.step(1, dt);
    const sf::Image playing = level.screenshot();
    loseFocus();
    level.step(1, dt);
    const sf::Image paused = level.screenshot();

    // Away from the words the picture is the same, only darker.
    const sf::Vector2u corner(level.window.getSize().x - 40, level.window.getSize().y - 40);
    const sf::Color before = playing.getPixel(corner.x, corner.y);
    const sf::Color after = paused.getPixel(corner.x, corner.y);
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b);

    // The word sits in the middle of the window, in light letters on the dimmed level.
    const sf::FloatRect word = level.level().pauseOverlay.title().getGlobalBounds();
    const sf::Vector2u centre(level.window.getSize() / 2u);
    EXPECT_TRUE(word.contains(static_cast<float>(centre.x), static_cast<float>(centre.y)));
    int light = 0;
    for (int x = static_cast<int>(word.left); x < static_cast<int>(word.left + word.width); ++x)
        for (int y = static_cast<int>(word.top); y < static_cast<int>(word.top + word.height); ++y) {
            const sf::Color c = paused.getPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
            light += c.r > 200 && c.g > 200 && c.b > 180;
        }
    EXPECT_GT(light, 500);

    gainFocus();
    level.step(1, dt);
    const sf::Image resumed = level.screenshot();
    const sf::Color back = resumed.getPixel(corner.x, corner.y);
    EXPECT_EQ(back.toInteger(), level.screenshot().getPixel(corner.x, corner.y).toInteger());
    EXPECT_GT(back.r + back.g + back.b, after.r + after.g + after.b);
}
