/*
 * Runs one thrown heart against one player. cast shows the warning beside the boss and launches
 * the heart, and update moves and animates it each tick. meet ends the heart when given bounds it
 * overlaps. A touch on its player starts the charm through activate. Update then plays the sound
 * once, reports the stun share left and, after one second, endCharm toggles the stun back. While a
 * heart flies, launch ignores new throws.
 */
#include "boss/CharmBA.hpp"
#include "characters/GameFiles.hpp"

#include "boss/CharmIndicator.hpp"
#include "boss/StripSprite.hpp"
#include "core/AssetManager.hpp"
#include "core/Captions.hpp"
#include "objects/GraphicsCP.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "physics/Physics.hpp"
#include "characters/Stun.hpp"
#include "characters/StatsCP.hpp"

#include <algorithm>
#include <cmath>

namespace {

const char* const textureName = "heartSprite";
const char* const textureFile = "Assets\\Textures\\heartSpriteSheet.png";
const char* const soundName = GameFiles::charm.name;
const char* const charmCaption = "[Hero charmed]";
constexpr float soundVolume = 8.f;

constexpr int sheetColumns = 4;
constexpr float spriteScale = 4.f;
constexpr float framesPerSecond = 10.f;
// An unthrown heart still counts this down in update, which only decides whether the sprite is
// posed; nothing is drawn until a launch makes it active.
constexpr float unlaunchedLifetimeSeconds = 10.f;
constexpr float thrownLifetimeSeconds = 3.f;
constexpr float flightSpeed = 1.f;
// Both the charm's length and the divisor that turns charmTimer into the stun share the player is
// shown.
constexpr float charmSeconds = 1.f;
// Degrees per radian of the flight direction: the heart leans only half way into its course.
constexpr float tiltPerRadian = 28.653296f;

} // namespace

CharmBA::CharmBA(std::weak_ptr<GameObject> player, std::weak_ptr<GameObject> boss)
    : BossAbility("CharmBA"), target(std::move(player)), lifetime(unlaunchedLifetimeSeconds), speed(flightSpeed),
      animationSpeed(framesPerSecond), charmTimer(charmSeconds),
      indicator(std::make_shared<CharmIndicator>(std::move(boss)))
{
}

void CharmBA::init()
{
    texture = StripSprite::showFirstFrame(sprite, textureName, textureFile, sheetColumns);
    sprite.setScale(spriteScale, spriteScale);
    AssetManager::setVolume(soundName, soundVolume);
    indicator->init();
}

void CharmBA::clearWarning() { indicator->visible = false; }

void CharmBA::stop()
{
    active = false;
    position = sf::Vector2f(0.f, 0.f);
    clearWarning();
}

void CharmBA::cast(const sf::Vector2f& bossCentre, const sf::Vector2f& player)
{
    launch(bossCentre, player);
    indicator->visible = true;
}

void CharmBA::launch(const sf::Vector2f& from, const sf::Vector2f& to)
{
    if (active)
        return;
    active = true;
    // Each throw gets a fresh three seconds and restarts the sprite's columns from the first.
    lifetime = thrownLifetimeSeconds;
    frameTime = 0.f;
    position = from;
    // The whole offset per second: the heart reaches the player's spot after one second.
    direction = to - from;
}

sf::FloatRect CharmBA::hitBox() const
{
    // Example: global bounds 120 px wide at left 300 give a box starting at 340 and 40 px wide;
    // the height is cut the same way.
    const sf::FloatRect g = sprite.getGlobalBounds();
    return sf::FloatRect(g.left + g.width / 3.f, g.top + g.height / 3.f, g.width / 3.f, g.height / 3.f);
}

void CharmBA::appendWarning(std::vector<const sf::Drawable*>& overlays) const
{
    if (indicator->visible)
        overlays.push_back(&indicator->sprite);
}

void CharmBA::appendThrown(std::vector<const sf::Drawable*>& overlays) const
{
    if (active)
        overlays.push_back(this);
}

void CharmBA::appendThrownAreas(std::vector<sf::FloatRect>& areas) const { areas.push_back(hitBox()); }

void CharmBA::meet(const sf::FloatRect& bounds, bool targetMet)
{
    hitRect = hitBox();
    sf::Vector2f normal;
    float penetration = 0.f;
    if (!testOverlap(bounds, hitRect, normal, penetration))
        return;
    // activate runs before active is cleared because it does nothing for an inactive heart, so the
    // other order would never charm.
    if (targetMet)
        activate();
    active = false;
    position = sf::Vector2f(0.f, 0.f);
}

std::optional<BossAbility::Flight> CharmBA::flight() const
{
    if (!active)
        return std::nullopt;
    return Flight{position, speed * direction, lifetime, sprite.getGlobalBounds()};
}

void CharmBA::appendState(std::vector<float>& state) const
{
    state.push_back(active ? 1.f : 0.f);
    state.push_back(charming ? 1.f : 0.f);
    state.push_back(lifetime);
    state.push_back(charmTimer);
}

void CharmBA::animateWarning(float dt)
{
    indicator->frameTime += dt * indicator->animationSpeed;
    const int column = static_cast<int>(indicator->frameTime) % indicator->frameCount;
    const sf::IntRect cell = indicator->sprite.getTextureRect();
    indicator->sprite.setTextureRect(sf::IntRect(column * cell.width, 0, cell.width, cell.height));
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
        // Example at 10 frames per second: 0.35 s after a launch frameTime is 3.5, column 3; at
        // 0.45 s it is 4.5 and wraps to column 0.
        const int column = static_cast<int>(frameTime) % sheetColumns;
        const sf::IntRect cell = sprite.getTextureRect();
        sprite.setTextureRect(sf::IntRect(column * cell.width, 0, cell.width, cell.height));
        sprite.setPosition(position);
        // Example: a throw straight down, direction (0, 1), gives atan2 π/2 ≈ 1.571 rad, times
        // 28.65 ≈ 45.0, so the heart tilts 45 degrees; the cast to int drops any fraction.
        const float angle = std::atan2(direction.y, direction.x) * tiltPerRadian;
        sprite.setRotation(static_cast<float>(static_cast<int>(angle)));
    } else {
        // Once lifetime is spent the heart stays hidden and is parked back at the origin each tick
        // until the next launch.
        active = false;
        position = {0.f, 0.f};
    }

    if (charming) {
        // The sound and caption come once per charm; soundPlayed is cleared when the charm ends so
        // the next charm is heard.
        if (!soundPlayed) {
            AssetManager::play(soundName);
            if (const auto player = target.lock())
                Captions::heard(charmCaption, pictureMiddle(*player));
            else
                Captions::heard(charmCaption);
            soundPlayed = true;
        }
        charmTimer -= dt;
        // The share of the charm left, never below zero: 0.25 s remaining reports 0.25, an
        // overshoot to -0.01 reports 0.
        if (auto player = target.lock())
            tellStunLeft(*player, std::max(0.f, charmTimer / charmSeconds));
        if (TickClock::reached(charmSeconds - charmTimer, charmSeconds)) {
            // Adding a second instead of setting it keeps the overshoot: a timer at -0.01 becomes
            // 0.99.
            charmTimer += charmSeconds;
            endCharm();
            soundPlayed = false;
        }
    }
    animateWarning(dt);
}

void CharmBA::draw(sf::RenderTarget& surface, sf::RenderStates states) const
{
    // The sprite itself sits at position; this shift moves the drawing to the point
    // TickClock::drawnAt gives between tickStartPosition and position for tick positionTick.
    states.transform.translate(TickClock::drawnAt(tickStartPosition, position, positionTick) - position);
    surface.draw(sprite, states);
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
    // charming is set only when the stun was really toggled, so endCharm owes exactly one toggle
    // back.
    if (flipStun())
        charming = true;
}

void CharmBA::endCharm()
{
    if (flipStun())
        charming = false;
}

bool CharmBA::flipStun()
{
    auto player = target.lock();
    if (!player)
        return false;
    // Once the boss has begun to die, nothing of hers takes hold of the player any more.
    if (auto* stats = player->findComponent<StatsCP>(); stats && stats->spared)
        return false;
    return toggleStun(*player);
}
