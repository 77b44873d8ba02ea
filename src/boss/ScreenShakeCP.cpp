#include "boss/ScreenShakeCP.hpp"
#include "characters/GameFiles.hpp"

#include "objects/GameObject.hpp"
#include "objects/StateHash.hpp"
#include "objects/TransformationCP.hpp"

#include "core/AssetManager.hpp"
#include "core/Captions.hpp"
#include "core/Settings.hpp"
#include "core/TickClock.hpp"

#include <cmath>

namespace {

const char* const soundName = GameFiles::punch.name;
const char* const blowCaption = "[Boss's blow lands]";
constexpr float soundVolume = 10.f;
constexpr float amplitudePixels = ScreenShakeCP::reachPixels;
constexpr float frequencyRadiansPerSecond = 100.f;
constexpr float durationSeconds = 0.5f;
// The column of the boss's melee row where her staff strikes the ground and the blow lands: the
// punch is heard and the picture shakes then, not before.
constexpr int impactColumn = 5;
constexpr int punchColumn = impactColumn;
constexpr int shakeColumn = impactColumn;

constexpr int meleeRow = static_cast<int>(Boss_Animationtype::Melee);

} // namespace

ScreenShakeCP::ScreenShakeCP(std::shared_ptr<AnimatedGraphicsCP<Boss_Animationtype>> graphics,
                             std::weak_ptr<GameObject> ownerObject, std::string name,
                             std::weak_ptr<sf::RenderWindow> target)
    : Component(std::move(ownerObject), std::move(name)), bossGraphics(std::move(graphics)), window(target.lock()),
      shakeFrame(shakeColumn), soundFrame(punchColumn), duration(durationSeconds)
{
}

void ScreenShakeCP::init()
{
    timer = 0.f;
    amplitude = amplitudePixels;
    frequency = frequencyRadiansPerSecond;
    shaking = false;
    if (window)
        baseView = window->getView();
    AssetManager::setVolume(soundName, soundVolume);
}

void ScreenShakeCP::update(float dt)
{
    if (!bossGraphics)
        return;
    const bool melee = bossGraphics->animationType == meleeRow;

    // Once, as the impact's column comes (the shake it starts keeps it from playing again).
    if (melee && bossGraphics->frameIndex == soundFrame && !shaking) {
        const auto boss = owner.lock();
        const auto* place = boss ? boss->findComponent<TransformationCP>() : nullptr;
        if (place) {
            AssetManager::play(soundName, place->position);
            Captions::heard(blowCaption, place->position);
        } else {
            AssetManager::play(soundName);
            Captions::heard(blowCaption);
        }
    }

    // The shake lasts as long as the striking column is shown, plus its duration.
    if (melee && bossGraphics->frameIndex == shakeFrame) {
        shaking = true;
        timer = 0.f;
    }

    if (shaking) {
        sf::View shaken = baseView;
        // The player may have asked for less of it, or none.
        const float reach = amplitude * static_cast<float>(Settings::current().screenShake) / 100.f;
        shaken.move(std::sin(frequency * timer) * reach, std::cos(frequency * timer) * reach);
        if (window)
            window->setView(shaken);
        if (TickClock::reached(timer, duration)) {
            shaking = false;
            if (window)
                window->setView(baseView);
        }
    }

    timer += dt;
}

void ScreenShakeCP::hashState(StateHash& hash) const { hash.add(timer).add(shaking); }
