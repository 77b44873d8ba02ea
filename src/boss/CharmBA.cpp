#include "boss/CharmBA.hpp"

#include "boss/StripSprite.hpp"
#include "core/AssetManager.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "player/InputCP.hpp"
#include "characters/StatsCP.hpp"
#include "characters/StatusEffectCP.hpp"

#include <cmath>

namespace {

const char* const textureName = "heartSprite";
const char* const textureFile = "Assets\\Textures\\heartSpriteSheet.png";
const char* const soundName = "Charm";
constexpr float soundVolume = 8.f;

constexpr int sheetColumns = 4;
constexpr float spriteScale = 4.f;
constexpr float framesPerSecond = 10.f;
constexpr float unlaunchedLifetimeSeconds = 10.f;
constexpr float flightSpeed = 1.f;
constexpr float charmSeconds = 1.f;
// Degrees per radian of the flight direction: the heart leans only half way into its course.
constexpr float tiltPerRadian = 28.653296f;

} // namespace

CharmBA::CharmBA(std::weak_ptr<GameObject> player)
    : BossAbility("CharmBA"),
      target(std::move(player)),
      lifetime(unlaunchedLifetimeSeconds),
      speed(flightSpeed),
      animationSpeed(framesPerSecond),
      charmTimer(charmSeconds)
{
}

void CharmBA::init()
{
    texture = StripSprite::showFirstFrame(sprite, textureName, textureFile, sheetColumns);
    sprite.setScale(spriteScale, spriteScale);
    AssetManager::setVolume(soundName, soundVolume);
}

void CharmBA::update(float dt)
{
    // The clock and the position run on while the heart is idle; only active shows it.
    tickStartPosition = position;
    positionTick = TickClock::shared().tick;
    lifetime -= dt;
    frameTime += dt * animationSpeed;
    position += speed * direction * dt;

    if (lifetime > 0.f) {
        const int column = static_cast<int>(frameTime) % sheetColumns;
        const sf::IntRect cell = sprite.getTextureRect();
        sprite.setTextureRect(sf::IntRect(column * cell.width, 0, cell.width, cell.height));
        sprite.setPosition(position);
        const float angle = std::atan2(direction.y, direction.x) * tiltPerRadian;
        sprite.setRotation(static_cast<float>(static_cast<int>(angle)));
    } else {
        active = false;
        position = {0.f, 0.f};
    }

    if (charming) {
        if (!soundPlayed) {
            AssetManager::play(soundName);
            soundPlayed = true;
        }
        charmTimer -= dt;
        if (TickClock::reached(charmSeconds - charmTimer, charmSeconds)) {
            charmTimer += charmSeconds;
            endCharm();
            soundPlayed = false;
        }
    }
}

void CharmBA::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform.translate(TickClock::drawnAt(tickStartPosition, position, positionTick) - position);
    target.draw(sprite, states);
}

void CharmBA::activate()
{
    // The collision pass reports the touch in every sub-step; a heart takes hold once.
    if (!active)
        return;
    // A second heart while the charm still holds must not flip the flags a second time, or
    // the player would be left without control once the first charm ends.
    if (charming)
        return;
    auto player = target.lock();
    if (!player)
        return;
    auto input = player->getComponent<InputCP>();
    if (!input)
        return;
    // Once the boss has begun to die, nothing of hers takes hold of the player any more.
    if (auto stats = player->getComponent<StatsCP>(); stats && stats->spared)
        return;
    input->toggleDisabled();
    charming = true;
    if (auto icon = player->getComponent<StatusEffectCP>())
        icon->visible = !icon->visible;
}

void CharmBA::endCharm()
{
    auto player = target.lock();
    if (!player)
        return;
    auto input = player->getComponent<InputCP>();
    if (!input)
        return;
    // Once the boss has begun to die, nothing of hers takes hold of the player any more.
    if (auto stats = player->getComponent<StatsCP>(); stats && stats->spared)
        return;
    input->toggleDisabled();
    charming = false;
    if (auto icon = player->getComponent<StatusEffectCP>())
        icon->visible = !icon->visible;
}
