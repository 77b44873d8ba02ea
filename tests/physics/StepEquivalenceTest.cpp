// The physics step does one contact pass per frame where the design runs one per 1 ms sub-step,
// and tests only the pairs its grid of walls says may touch. These tests run the fast step and the
// literal sub-step loop over every pair side by side, on the shipped map and on the shipped map
// repeated 6 x 6, and require the same state, bit for bit, from every object after every frame.
#include "boss/BossAttackCP.hpp"
#include "boss/BossAbility.hpp"
#include "characters/Kinds.hpp"
#include "core/Locator.hpp"
#include "core/AssetManager.hpp"
#include "core/InputManager.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "enemies/SteeringCP.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/Physics.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "player/InputCP.hpp"
#include "characters/StatsCP.hpp"
#include "characters/StatusEffectCP.hpp"
#include "support/Events.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <ios>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float frameSeconds = 1.f / 60.f;
constexpr int scriptFrames = 1200;
constexpr float oneOrTwoSubSteps = 0.0016f;

// Floats in hexadecimal: equal text means equal bits.
void put(std::ostringstream& out, const char* name, float value)
{
    out << ' ' << name << '=' << std::hexfloat << value;
}
void put(std::ostringstream& out, const char* name, const sf::Vector2f& value)
{
    put(out, name, value.x);
    put(out, "", value.y);
}
void put(std::ostringstream& out, const char* name, const sf::FloatRect& value)
{
    put(out, name, sf::Vector2f(value.left, value.top));
    put(out, "", sf::Vector2f(value.width, value.height));
}
void put(std::ostringstream& out, const char* name, int value) { out << ' ' << name << '=' << value; }
void put(std::ostringstream& out, const char* name, bool value) { out << ' ' << name << '=' << value; }

template <typename T>
void putAnimation(std::ostringstream& out, const GameObject& object)
{
    object.forEachComponent<AnimatedGraphicsCP<T>>([&](AnimatedGraphicsCP<T>& animation) {
        put(out, "row", animation.animationType);
        put(out, "frameTime", animation.frameTime);
        put(out, "frame", animation.frameIndex);
        put(out, "locked", animation.locked);
        put(out, "dying", animation.dying);
        put(out, "oneShot", animation.oneShot);
        put(out, "spriteAt", animation.getSprite()->getPosition());
    });
}

// Everything the physics step reads or writes, and what follows from it, of every object.
std::string stateOf(const std::vector<std::shared_ptr<GameObject>>& objects, const ManifoldList& manifolds)
{
    std::ostringstream out;
    for (const auto& object : objects) {
        out << '\n' << object->getId() << ':';
        if (auto* t = object->findComponent<TransformationCP>()) {
            put(out, "position", t->position);
            put(out, "saved", t->savedPosition);
            put(out, "speed", t->speed);
            put(out, "direction", t->direction);
            put(out, "counter", t->snapshotCounter);
            put(out, "locked", t->speedLocked);
        }
        if (auto* body = object->findComponent<RigidBodyCP>())
            put(out, "body", body->position);
        if (auto* collider = object->findComponent<RectCollisionCP>())
            put(out, "bounds", collider->bounds);
        if (auto* stats = object->findComponent<StatsCP>()) {
            put(out, "health", stats->health);
            put(out, "dead", stats->isDead);
            put(out, "invulnerable", stats->invulnerable);
        }
        if (auto* input = object->findComponent<InputCP>()) {
            put(out, "disabled", input->disabled);
            put(out, "moving", input->moving);
        }
        if (auto* icon = object->findComponent<StatusEffectCP>())
            put(out, "stunned", icon->visible);
        if (auto* steering = object->findComponent<SteeringCP>())
            put(out, "heading", steering->target);
        if (auto* attack = object->findComponent<EnemyAttackCP>()) {
            put(out, "attacking", attack->attacking);
            put(out, "cooldown", attack->cooldownTimer);
        }
        object->forEachComponent<BossAttackCP>([&](const BossAttackCP& scheduler) {
            for (const auto& ability : scheduler.abilities) {
                const auto flight = ability->flight();
                put(out, "thrown", flight.has_value());
                if (flight)
                    put(out, "thrownAt", flight->position);
                std::vector<sf::FloatRect> areas;
                ability->appendThrownAreas(areas);
                for (const sf::FloatRect& area : areas)
                    put(out, "hitBox", area);
                std::vector<float> state;
                ability->appendState(state);
                for (float value : state)
                    put(out, "state", value);
            }
        });
        putAnimation<Player_Animationtype>(out, *object);
        putAnimation<Enemy_Animationtype>(out, *object);
        putAnimation<Boss_Animationtype>(out, *object);
    }
    out << "\nmanifolds:";
    for (const auto& manifold : manifolds)
        out << ' ' << manifold->objectA->getId() << '/' << manifold->objectB->getId();
    return out.str();
}

// Two copies of the shipped level in one window, one stepped by stepPhysics and one by
// stepPhysicsLiteral, fed the same input. The accumulator is process-wide, so each level's is kept
// aside while the other one runs.
class SideBySide : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::filesystem::path("Assets") / mapFile()))
            GTEST_SKIP() << "no shipped map";
        sf::err().rdbuf(nullptr);
        window.create(sf::VideoMode(1920, 1080), "QUILLMERE physics");
        InputManager::instance().init(window);
        fast.mapFile = mapFile();
        literal.mapFile = mapFile();
        fast.init(window);
        literal.init(window);
        literal.physicsStep = &stepPhysicsLiteral;
    }
    void TearDown() override
    {
        fast.exit();
        literal.exit();
        Locator::reset();
        sf::err().rdbuf(std::cerr.rdbuf());
    }

    void frame(float dt)
    {
        // Each level steps its own physics clock.
        fast.update(dt);
        fastClock = fast.physics.step().accumulator;
        fastState = stateOf(fast.world.list(), fast.physics.step().manifolds);
        literal.update(dt);
        literalClock = literal.physics.step().accumulator;
        literalState = stateOf(literal.world.list(), literal.physics.step().manifolds);
        InputManager::instance().resetFrame();
    }
    virtual std::string mapFile() const { return "game.tmj"; }
    void press(sf::Keyboard::Key key) { InputManager::instance().handleEvent(events::keyPressed(key)); }
    void release(sf::Keyboard::Key key) { InputManager::instance().handleEvent(events::keyReleased(key)); }

    sf::RenderWindow window;
    GameplayState fast;
    GameplayState literal;
    float fastClock = 0.f;
    float literalClock = 0.f;
    std::string fastState;
    std::string literalState;
};

struct KeyChange {
    int frame;
    sf::Keyboard::Key key;
    bool down;
};

// Walks into the walls round the start, is carried into the boss's hall, stands still there for
// her hearts, then dashes, swings and runs into the hall's walls, while the spawners release
// skeletons.
const KeyChange script[] = {
    {0, sf::Keyboard::D, true},        {90, sf::Keyboard::D, false},     {90, sf::Keyboard::W, true},
    {170, sf::Keyboard::W, false},     {420, sf::Keyboard::W, true},     {480, sf::Keyboard::W, false},
    {480, sf::Keyboard::S, true},      {481, sf::Keyboard::Space, true}, {482, sf::Keyboard::Space, false},
    {560, sf::Keyboard::S, false},     {600, sf::Keyboard::LAlt, true},  {601, sf::Keyboard::LAlt, false},
    {620, sf::Keyboard::A, true},      {700, sf::Keyboard::A, false},    {700, sf::Keyboard::D, true},
    {701, sf::Keyboard::W, true},      {760, sf::Keyboard::W, false},    {800, sf::Keyboard::Space, true},
    {801, sf::Keyboard::Space, false}, {860, sf::Keyboard::D, false},    {900, sf::Keyboard::S, true},
    {1000, sf::Keyboard::S, false},
};
constexpr int carriedAtFrame = 180;
// Where the player is carried: the boss's hall, in front of her, well within a heart's throw.
const sf::Vector2f hallFromBoss(-364.f, 24.f);

void carryIntoTheHall(GameplayState& level)
{
    sf::Vector2f boss;
    for (const auto& object : level.world.list())
        if (object->is(Kinds::boss()))
            boss = object->findComponent<TransformationCP>()->position;
    auto* transformation = level.world.list().front()->findComponent<TransformationCP>();
    transformation->position = boss + hallFromBoss;
    transformation->savedPosition = boss + hallFromBoss;
}

TEST_F(SideBySide, OnePassPerFrameLeavesEveryObjectAsTheSubStepLoopDoes)
{
    int contacts = 0;
    int charmedFrames = 0;
    for (int i = 0; i < scriptFrames; ++i) {
        for (const auto& change : script)
            if (change.frame == i)
                change.down ? press(change.key) : release(change.key);
        if (i == carriedAtFrame) {
            carryIntoTheHall(fast);
            carryIntoTheHall(literal);
        }
        frame(frameSeconds);
        ASSERT_EQ(fastState, literalState) << "frame " << i;
        ASSERT_EQ(fastClock, literalClock) << "frame " << i;
        contacts += fast.physics.step().manifolds.empty() ? 0 : 1;
        if (fast.world.list().front()->findComponent<StatusEffectCP>()->visible)
            ++charmedFrames;
    }
    // The script is only worth something if it made the pass do its work.
    EXPECT_GT(contacts, 0);
    EXPECT_GT(charmedFrames, 0);
}

TEST_F(SideBySide, ClockKeepsTheSameRemainderForUnevenFrames)
{
    // Frames of odd lengths, some shorter than a sub-step.
    const float lengths[] = {0.0004f, 0.0007f, 1.f / 60.f, 0.0333f, 0.001f, 0.0012f, 1.f / 144.f, 0.05f};
    for (int round = 0; round < 40; ++round)
        for (float dt : lengths) {
            frame(dt);
            ASSERT_EQ(fastClock, literalClock) << "round " << round << " dt " << dt;
            ASSERT_EQ(fastState, literalState) << "round " << round << " dt " << dt;
        }
}

// The shipped level repeated 6 x 6: more than 800 walls, most of them far from the player.
class SideBySideLarge : public SideBySide {
protected:
    std::string mapFile() const override { return QUILLMERE_LARGE_MAP; }
};

void putPlayer(GameplayState& level, const sf::Vector2f& at)
{
    auto* transformation = level.world.list().front()->findComponent<TransformationCP>();
    transformation->position = at;
    transformation->savedPosition = at;
}

TEST_F(SideBySideLarge, PlayerRunningIntoWallsAllOverTheMapMeetsTheSameContacts)
{
    // Walls from every part of the map, taken in list order.
    std::vector<sf::FloatRect> walls;
    frame(frameSeconds); // the first update puts every wall's collider in place
    for (const auto& object : fast.world.list())
        if (object->is(Kinds::boundary()))
            walls.push_back(object->findComponent<RectCollisionCP>()->bounds);
    ASSERT_GT(walls.size(), 800u);
    constexpr std::size_t wallStride = 47;
    // The player's corner just outside a wall's corners, then a step along into it.
    const sf::Vector2f offsets[] = {{-40.f, -40.f}, {-20.f, 8.f}, {8.f, -30.f}};
    const sf::Keyboard::Key keys[] = {sf::Keyboard::D, sf::Keyboard::S, sf::Keyboard::W};
    int playerContacts = 0;
    for (std::size_t w = 0; w < walls.size(); w += wallStride)
        for (std::size_t o = 0; o < std::size(offsets); ++o) {
            const sf::Vector2f at = sf::Vector2f(walls[w].left, walls[w].top) + offsets[o];
            putPlayer(fast, at);
            putPlayer(literal, at);
            press(keys[o]);
            // Short frames: one or two sub-steps each, so the literal pass stays quick.
            for (int i = 0; i < 2; ++i) {
                frame(oneOrTwoSubSteps);
                ASSERT_EQ(fastState, literalState) << "wall " << w << " offset " << o << " frame " << i;
                ASSERT_EQ(fastClock, literalClock);
                for (const auto& manifold : fast.physics.step().manifolds)
                    playerContacts += manifold->objectA->is(Kinds::player()) ? 1 : 0;
            }
            release(keys[o]);
        }
    // The script is only worth something if the player met walls.
    EXPECT_GT(playerContacts, 0);
}

} // namespace
