// The shipped level paused and resumed by the window's focus events, as alt-tab causes them.
#include "support/LevelHarness.hpp"

#include "boss/BossAttackCP.hpp"
#include "core/AssetManager.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "enemies/SpawnerCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "characters/StatsCP.hpp"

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
    out << "physics clock " << level.level().physics.step().accumulator << "\n";
    for (const auto& object : level.level().world.list()) {
        out << object->getId();
        if (auto transformation = object->getComponent<TransformationCP>())
            out << " at " << transformation->getPosition().x << "," << transformation->getPosition().y << " speed "
                << transformation->getSpeed();
        if (auto stats = object->getComponent<StatsCP>())
            out << " health " << stats->health;
        describeAnimation<PlayerAnimationCP>(out, *object);
        describeAnimation<EnemyAnimationCP>(out, *object);
        describeAnimation<BossAnimationCP>(out, *object);
        if (auto dash = object->getComponent<DashCP<ActionTrigger>>())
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

// The level played for as long as a paused run plays, without the pause.
std::string straightRun()
{
    LevelHarness level(LevelHarness::Options{});
    Player(level).play(framesBefore + framesAfter);
    return snapshot(level);
}

} // namespace

TEST(Pause, LostFocusStopsTheLevelAndGainedFocusGoesOnAsIfNoTimeHadPassed)
{
    const std::string straight = straightRun();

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
    ASSERT_TRUE(AssetManager::getSound("Player_Hit"));
    const auto voices = [](sf::SoundSource::Status status) { return AssetManager::voicesOf("Player_Hit", status); };
    level.press(sf::Keyboard::LAlt);
    level.step(1, dt);
    ASSERT_EQ(voices(sf::SoundSource::Playing), 1u);
    loseFocus();
    level.step(1, dt);
    EXPECT_EQ(voices(sf::SoundSource::Paused), 1u);
    EXPECT_EQ(voices(sf::SoundSource::Playing), 0u);
    gainFocus();
    level.step(1, dt);
    EXPECT_EQ(voices(sf::SoundSource::Playing), 1u);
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

namespace {

void tap(LevelHarness& level, sf::Keyboard::Key key)
{
    level.press(key);
    level.step(1, dt);
    level.release(key);
}

// Stands in for the title, which the pause menu goes back to.
class TitleStandIn : public GameState {
public:
    void init(sf::RenderWindow&) override { ++visits; }
    void exit() override {}
    void update(float) override {}
    void draw() override {}
    int visits = 0;
};

} // namespace

// P stops the level exactly as a lost focus does, under a menu the keys drive; the level goes on
// as if no time had passed.
TEST(Pause, ThePauseKeyStopsTheLevelUnderAMenuAndResumeGoesOnAsIfNoTimeHadPassed)
{
    const std::string straight = straightRun();

    LevelHarness level(LevelHarness::Options{});
    Player player(level);
    player.play(framesBefore);
    const std::string beforePause = snapshot(level);
    const auto music = level.level().music;

    tap(level, sf::Keyboard::P);
    EXPECT_TRUE(level.level().paused);
    EXPECT_TRUE(level.level().pauseOverlay.isMenuOpen());
    EXPECT_EQ(music->getStatus(), sf::Music::Paused);
    EXPECT_EQ(level.level().pauseOverlay.getButtons().focused(), "Resume");
    // Down to Options and up again; the sword key does nothing to the stopped level.
    tap(level, sf::Keyboard::Down);
    EXPECT_EQ(level.level().pauseOverlay.getButtons().focused(), "Options");
    tap(level, sf::Keyboard::Up);
    for (int frame = 0; frame < framesPaused; ++frame) {
        if (frame % 40 == 0)
            level.press(sf::Keyboard::LAlt);
        level.step(1, dt);
    }
    EXPECT_EQ(snapshot(level), beforePause);
    // The picture shows the menu: the focused button's white outline is in the frame.
    const sf::Image shot = level.screenshot();
    const auto& resume = level.level().pauseOverlay.getButtons().getButtons().at("Resume");
    EXPECT_EQ(resume.getOutlineColor(), sf::Color::White);
    const sf::Vector2u size = level.window.getSize();
    const sf::FloatRect bounds = resume.getGlobalBounds();
    // Layout pixels to window pixels: the window is the layout's own size here.
    const unsigned int x = static_cast<unsigned int>(bounds.left + bounds.width / 2.f) * size.x / 1920;
    const unsigned int y = static_cast<unsigned int>(bounds.top + 1.f) * size.y / 1080;
    EXPECT_EQ(shot.getPixel(x, y), sf::Color::White);

    // D and S are still held: no focus went. The frame that chooses Resume runs the level.
    level.press(sf::Keyboard::Enter);
    player.play(1);
    level.release(sf::Keyboard::Enter);
    EXPECT_FALSE(level.level().paused);
    EXPECT_FALSE(level.level().pauseOverlay.isMenuOpen());
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    player.play(framesAfter - 1);
    EXPECT_EQ(snapshot(level), straight);
}

TEST(Pause, PauseMenuOpensTheOptionsAndGoesBackToTheTitle)
{
    LevelHarness level(LevelHarness::Options{});
    auto title = std::make_shared<TitleStandIn>();
    GameStateManager::instance().registerState("Menu", title);
    level.step(5, dt);

    // P again closes the menu; a second P opens it.
    tap(level, sf::Keyboard::P);
    tap(level, sf::Keyboard::P);
    EXPECT_FALSE(level.level().paused);
    tap(level, sf::Keyboard::P);
    ASSERT_TRUE(level.level().pauseOverlay.isMenuOpen());

    // Options over the level: P is a key like any other there, and Back returns to the menu.
    tap(level, sf::Keyboard::Down);
    tap(level, sf::Keyboard::Enter);
    EXPECT_EQ(level.level().pauseOverlay.mode(), PauseOverlay::Mode::Options);
    tap(level, sf::Keyboard::P);
    EXPECT_EQ(level.level().pauseOverlay.mode(), PauseOverlay::Mode::Options);
    EXPECT_TRUE(level.level().paused);
    // Down from Music to Back: five settings, six keys, four pad buttons, the dead zone, rumble,
    // the shake, the game speed, the text size and captions.
    for (int i = 0; i < 21; ++i)
        tap(level, sf::Keyboard::Down);
    tap(level, sf::Keyboard::Enter);
    EXPECT_EQ(level.level().pauseOverlay.mode(), PauseOverlay::Mode::Menu);
    EXPECT_EQ(level.level().pauseOverlay.getButtons().focused(), "Options");

    tap(level, sf::Keyboard::Down);
    tap(level, sf::Keyboard::Enter);
    EXPECT_TRUE(GameStateManager::instance().isCurrent("Menu"));
    EXPECT_EQ(title->visits, 1);
    EXPECT_EQ(level.level().music->getStatus(), sf::Music::Stopped);
}

// The gamepad's Start opens the menu like P, once per press.
TEST(Pause, GamepadStartOpensTheMenuOncePerPress)
{
    LevelHarness::Options options;
    options.useGamepad = true;
    LevelHarness level(options);
    level.step(2, dt);
    level.joystick->press(0, PadButton::Start);
    level.step(5, dt);
    EXPECT_TRUE(level.level().pauseOverlay.isMenuOpen());
    level.joystick->release(0, PadButton::Start);
    level.step(1, dt);
    level.joystick->press(0, PadButton::South);
    level.step(1, dt);
    EXPECT_FALSE(level.level().pauseOverlay.isMenuOpen());
    EXPECT_FALSE(level.level().paused);
}
