#pragma once

#include "support/LevelHarness.hpp"

#include "boss/BossAttackCP.hpp"
#include "boss/CharmBA.hpp"
#include "boss/CharmIndicator.hpp"
#include "boss/MeleeBA.hpp"
#include "boss/MeleeIndicator.hpp"
#include "boss/ScreenShakeCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/InputCP.hpp"
#include "characters/StatsCP.hpp"
#include "characters/StatusEffectCP.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The scheduler's first ability of type A, or none.
template <typename A>
std::shared_ptr<A> abilityOf(const BossAttackCP& scheduler)
{
    for (const auto& ability : scheduler.abilities)
        if (auto typed = std::dynamic_pointer_cast<A>(ability))
            return typed;
    return nullptr;
}

// A fixture level with one player and the boss, and the pieces of the boss the tests watch.
struct BossFight {
    static constexpr float dt = 1.f / 60.f;

    explicit BossFight(const std::string& map) : harness(map)
    {
        player = harness.find("Player");
        boss = harness.find("Boss");
        if (!player || !boss)
            return;
        scheduler = boss->getComponent<BossAttackCP>();
        melee = abilityOf<MeleeBA>(*scheduler);
        charm = abilityOf<CharmBA>(*scheduler);
        bossAnimation = boss->getComponent<BossAnimationCP>();
        shake = boss->getComponent<ScreenShakeCP>();
        playerStats = player->getComponent<StatsCP>();
        input = player->getComponent<InputCP>();
        stunIcon = player->getComponent<StatusEffectCP>();
    }

    bool ready() const { return player && boss && scheduler && melee && charm; }

    TransformationCP& playerBody() const { return *player->getComponent<TransformationCP>(); }
    TransformationCP& bossBody() const { return *boss->getComponent<TransformationCP>(); }
    sf::Vector2f bossCentre() const { return bossBody().getPosition() + bossBody().getOrigin(); }

    // Puts the player somewhere before the fight starts, snapshot included, so no collision pulls it back.
    void placePlayer(const sf::Vector2f& at) const
    {
        playerBody().setPosition(at);
        playerBody().savedPosition = at;
    }

    // Steps until the condition holds (checked after each frame); the number of frames, or -1.
    int stepUntil(const std::function<bool()>& condition, int maxFrames)
    {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            harness.step(1, dt);
            if (condition())
                return frame;
        }
        return -1;
    }

    // A key pressed for exactly one frame.
    void tap(sf::Keyboard::Key key)
    {
        harness.press(key);
        harness.step(1, dt);
        harness.release(key);
    }

    LevelHarness harness;
    std::shared_ptr<GameObject> player;
    std::shared_ptr<GameObject> boss;
    std::shared_ptr<BossAttackCP> scheduler;
    std::shared_ptr<MeleeBA> melee;
    std::shared_ptr<CharmBA> charm;
    std::shared_ptr<BossAnimationCP> bossAnimation;
    std::shared_ptr<ScreenShakeCP> shake;
    std::shared_ptr<StatsCP> playerStats;
    std::shared_ptr<InputCP> input;
    std::shared_ptr<StatusEffectCP> stunIcon;
};

// The first decision comes once 2.5 s have passed; a little slack for the frame it lands in.
constexpr int framesToFirstDecision = 160;
