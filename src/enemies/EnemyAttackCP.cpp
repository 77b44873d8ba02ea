#include "enemies/EnemyAttackCP.hpp"
#include "characters/GameFiles.hpp"

#include "objects/StateHash.hpp"

#include "core/AssetManager.hpp"
#include "core/Captions.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/Hit.hpp"
#include "characters/Kinds.hpp"
#include "characters/StatsCP.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/World.hpp"
#include "enemies/WayFinderCP.hpp"

#include <SFML/Graphics/Color.hpp>

#include <cmath>

namespace {

const char* const hitSound = GameFiles::swordHit.name;
const char* const strikeCaption = "[Skeleton strikes]";
constexpr float hitVolume = 20.f;
// The range is a squared distance scaled down by this, so 200 reaches about 44.7 pixels.
constexpr float rangeDivisor = 10.f;
// The enemy is held during the swing, gets its walking animation back after it, may strike
// again only after the cooldown.
constexpr float holdSeconds = 0.2f;
constexpr float recoverySeconds = 0.4f;
constexpr float cooldownSeconds = 2.f;
// A wind-up broken off by a sword hit is tried again this much later.
constexpr float retrySeconds = 0.6f;
// The swing plays this many times faster than the walk, so it reads as one quick blow.
constexpr float swingSpeedFactor = 8.f;

// An enemy stops this far inside its reach, so a player who steps back a little is followed
// before it is out of reach.
constexpr float standOffShareOfReach = 0.8f;

// Waiting for a token, an enemy keeps this far from the player's position, backs off when closer
// than the inner share of it, and circles at this share of its walking speed meanwhile.
constexpr float ringPixels = 110.f;
constexpr float ringInnerShare = 0.75f;
constexpr float circleSpeedShare = 0.5f;
// An enemy that holds a token gives it back when the player gets this share of the ring away.
constexpr float ringLeaveShare = 1.5f;
// Enemies closer to each other than this push apart while they wait.
constexpr float spacingPixels = 44.f;
// A token holder counts as level with the player, and so beside it, within this many pixels up or
// down; only from there does it wind up (unless walls leave it no side to stand on).
constexpr float levelPixels = 12.f;
// Nor does it wind up from closer than this to the player's side: a player who walked into it
// sees it step back out first, not strike from inside the player's picture.
constexpr float asidePixels = 24.f;

// Whether an enemy `offset` from the player (its position less the player's) stands level with it
// and far enough to its side to strike.
bool levelAndAside(const sf::Vector2f& offset)
{
    return std::fabs(offset.y) <= levelPixels && std::fabs(offset.x) >= asidePixels;
}

// The glint over a raised weapon: a four-pointed star that grows from the first share of its
// size to the whole as the wind-up runs, beside the picture's middle on the side it faces.
constexpr float glintOuterPixels = 13.f;
constexpr float glintInnerPixels = 3.5f;
constexpr float glintFirstShare = 0.35f;
const sf::Vector2f glintOffset{16.f, -24.f};
const sf::Color glintFill{255, 250, 215};
const sf::Color glintEdge{230, 40, 30};
constexpr float glintEdgePixels = 2.f;

// The sheet's last row has no name in the enumeration but faces left like its odd neighbours.
constexpr int unnamedLeftRow = 13;

bool held(const EnemyAnimationCP& animation) { return animation.locked || animation.dying || animation.oneShot; }

// The rows after which a swing goes to the left; all others swing to the right.
bool swingsLeft(int type)
{
    return type == static_cast<int>(Enemy_Animationtype::IdleLeft) ||
           type == static_cast<int>(Enemy_Animationtype::RunLeft) ||
           type == static_cast<int>(Enemy_Animationtype::HurtLeft) || type == unnamedLeftRow;
}

} // namespace

EnemyAttackCP::EnemyAttackCP(std::weak_ptr<GameObject> ownerObject, std::string name, std::weak_ptr<GameObject> player,
                             int reach)
    : Component(std::move(ownerObject), std::move(name)), target(std::move(player)), range(reach)
{
    constexpr int points = 8;
    glint.setPointCount(points);
    for (int i = 0; i < points; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 4.f;
        const float radius = i % 2 == 0 ? glintOuterPixels : glintInnerPixels;
        glint.setPoint(static_cast<std::size_t>(i), {radius * std::sin(angle), -radius * std::cos(angle)});
    }
    glint.setFillColor(glintFill);
    glint.setOutlineColor(glintEdge);
    glint.setOutlineThickness(glintEdgePixels);
}

void EnemyAttackCP::init()
{
    cooldownTimer = 0.f;
    // A skeleton released again starts with no strike in flight; init has unlocked its row.
    engaged = false;
    windingUp = false;
    windUpTimer = 0.f;
    attacking = false;
    animationRestorePending = false;
    swing = {};
    holdingAtReach = false;
    // Neighbours made one after the other circle opposite ways, so they do not queue on one side.
    if (auto object = owner.lock())
        circleSense = std::hash<std::string>{}(object->getId()) % 2 == 0 ? 1.f : -1.f;
    AssetManager::setVolume(hitSound, hitVolume);
}

int EnemyAttackCP::attackersOn(const World& level, const GameObject& player)
{
    int count = 0;
    level.forEach(Kinds::enemy(), [&](const GameObject& enemy) {
        const auto* attack = enemy.findComponent<EnemyAttackCP>();
        const auto* stats = enemy.findComponent<StatsCP>();
        // A fallen enemy gives its token back.
        if (attack && attack->holdsToken() && stats && stats->health > 0 && attack->target.lock().get() == &player)
            ++count;
    });
    return count;
}

bool EnemyAttackCP::anotherWindsUpOn(const World& level, const GameObject& player, const GameObject& self)
{
    bool found = false;
    level.forEach(Kinds::enemy(), [&](const GameObject& enemy) {
        const auto* attack = enemy.findComponent<EnemyAttackCP>();
        if (&enemy != &self && attack && attack->windingUp && attack->target.lock().get() == &player)
            found = true;
    });
    return found;
}

void EnemyAttackCP::update(float dt)
{
    auto object = owner.lock();
    if (!object)
        return;
    auto transformation = object->getComponent<TransformationCP>();
    auto animation = object->getComponent<EnemyAnimationCP>();

    auto player = target.lock();
    // A sword hit (its flinch) or a death takes the row: the raised weapon comes down unused.
    if (windingUp && (animation->oneShot || animation->dying || animation->inSequence()))
        breakWindUp(animation);
    if (player)
        keepToReach(*object, *player, *transformation);
    else if (holdingAtReach) {
        transformation->speedLocked = false;
        holdingAtReach = false;
    }
    if (windingUp) {
        transformation->setSpeed(0.f);
        windUpTimer += dt;
        if (TickClock::reached(windUpTimer, windUpSeconds)) {
            windingUp = false;
            beginStrike(transformation, animation);
            if (player)
                strike(*object, *player);
        }
    } else if (player && mayWindUp(*object, *player, transformation, animation)) {
        beginWindUp(transformation, animation);
    }
    if (attacking)
        finishStrike(transformation, animation);
    // A row a broken wind-up left behind comes back once the sequence lets go of it.
    if (animationRestorePending && !windingUp && !attacking && !held(*animation)) {
        animation->animationType = savedAnimationType;
        animationRestorePending = false;
    }
    if (windingUp)
        placeGlint(*object, *animation);

    cooldownTimer += dt;
    attackTimer += dt;
}

void EnemyAttackCP::appendOverlays(std::vector<const sf::Drawable*>& overlays) const
{
    if (windingUp)
        overlays.push_back(&glint);
}

void EnemyAttackCP::placeGlint(const GameObject& self, const EnemyAnimationCP& animation)
{
    const bool left = animation.animationType == static_cast<int>(Enemy_Animationtype::AttackLeft);
    const float share = std::min(1.f, windUpTimer / std::max(windUpSeconds, TickClock::tickSeconds));
    const float size = glintFirstShare + (1.f - glintFirstShare) * share;
    glint.setScale(size, size);
    glint.setRotation(share * 45.f);
    glint.setPosition(pictureMiddle(self) + sf::Vector2f(left ? -glintOffset.x : glintOffset.x, glintOffset.y));
}

bool EnemyAttackCP::inReach(const GameObject& player, TransformationCP& transformation) const
{
    auto* playerTransformation = player.findComponent<TransformationCP>();
    if (!playerTransformation)
        return false;
    const sf::Vector2f offset = transformation.getPosition() - playerTransformation->getPosition();
    return (offset.x * offset.x + offset.y * offset.y) / rangeDivisor <= static_cast<float>(range);
}

bool EnemyAttackCP::mayWindUp(const GameObject& self, const GameObject& player,
                              const std::shared_ptr<TransformationCP>& transformation,
                              const std::shared_ptr<EnemyAnimationCP>& animation) const
{
    auto playerTransformation = player.getComponent<TransformationCP>();
    if (!playerTransformation || !player.hasComponent<StatsCP>() || animation->inSequence() || animation->oneShot ||
        animation->dying)
        return false;
    const sf::Vector2f own = transformation->getPosition();
    const sf::Vector2f other = playerTransformation->getPosition();
    // An enemy strikes only towards the side it faces, walking or standing at its reach.
    const int row = animation->animationType;
    const bool facingRight = row == static_cast<int>(Enemy_Animationtype::RunRight) ||
                             row == static_cast<int>(Enemy_Animationtype::IdleRight);
    const bool facingLeft =
        row == static_cast<int>(Enemy_Animationtype::RunLeft) || row == static_cast<int>(Enemy_Animationtype::IdleLeft);
    const bool facing = (other.x > own.x && facingRight) || (other.x < own.x && facingLeft);
    if (!inReach(player, *transformation) || !facing || !TickClock::reached(cooldownTimer, cooldownSeconds))
        return false;
    if (besidePlace && !levelAndAside(own - other))
        return false;
    const World* level = self.world();
    // One glint at a time on a player: the other holder's blow comes first.
    if (level && anotherWindsUpOn(*level, player, self))
        return false;
    return engaged || !level || attackersOn(*level, player) < attackTokens;
}

// The steering lets go of the lock whenever it has somewhere to go; taking it again here, after
// the steering, keeps the enemy standing (or circling) through the next movement step.
void EnemyAttackCP::keepToReach(const GameObject& self, const GameObject& player, TransformationCP& transformation)
{
    auto* playerPlace = player.findComponent<TransformationCP>();
    const auto* playerStats = player.findComponent<StatsCP>();
    const auto* animation = self.findComponent<EnemyAnimationCP>();
    // A flinch or a death holds the enemy's speed and gives it back itself.
    if (animation && (animation->inSequence() || animation->oneShot || animation->dying)) {
        holdingAtReach = false;
        return;
    }
    if (!playerPlace || !playerStats || playerStats->health <= 0) {
        if (holdingAtReach)
            transformation.speedLocked = false;
        holdingAtReach = false;
        return;
    }
    const sf::Vector2f offset = transformation.getPosition() - playerPlace->getPosition();
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    const float standOff = std::sqrt(static_cast<float>(range) * rangeDivisor) * standOffShareOfReach;
    const World* level = self.world();
    // A token is taken on coming into the ring while one is free, and given back on leaving it.
    if (engaged && distance > ringPixels * ringLeaveShare)
        engaged = false;
    else if (!engaged && distance <= ringPixels && (!level || attackersOn(*level, player) < attackTokens))
        engaged = true;
    if (holdsToken())
        takeSide(self, player, offset, standOff);
    else {
        side = 0;
        besidePlace.reset();
    }
    const bool waits = !holdsToken() && level;
    // Within reach but above or below the player, a holder goes on round to its side.
    const bool beside = besidePlace && levelAndAside(offset) && offset.x * static_cast<float>(side) > 0.f;
    if (waits && distance <= ringPixels && distance > 0.f) {
        circle(self, *level, offset / distance, distance, transformation);
        holdingAtReach = true;
    } else if (distance <= standOff && (!besidePlace || beside)) {
        transformation.setSpeed(0.f);
        transformation.speedLocked = true;
        holdingAtReach = true;
        if (beside)
            facePlayer(self, offset);
    } else if (holdingAtReach) {
        transformation.speedLocked = false;
        holdingAtReach = false;
    }
}

void EnemyAttackCP::takeSide(const GameObject& self, const GameObject& player, const sf::Vector2f& offset,
                             float standOff)
{
    auto* legs = self.findComponent<WayFinderCP>();
    auto* playerPlace = player.findComponent<TransformationCP>();
    // Without legs to walk round the player it closes in wherever it stands.
    if (!legs || !playerPlace) {
        besidePlace.reset();
        return;
    }
    if (side == 0) {
        // The side it comes from, unless the other holder has taken it.
        side = offset.x >= 0.f ? 1 : -1;
        if (const World* level = self.world())
            level->forEach(Kinds::enemy(), [&](const GameObject& other) {
                const auto* attack = other.findComponent<EnemyAttackCP>();
                if (&other != &self && attack && attack->holdsToken() && attack->side == side &&
                    attack->target.lock().get() == &player)
                    side = -side;
            });
    }
    // A side against a wall is no place to stand: the other one, and when both are walled, none.
    for (int tries = 0; tries < 2; ++tries) {
        const sf::Vector2f there = playerPlace->getPosition() + sf::Vector2f(static_cast<float>(side) * standOff, 0.f);
        if (legs->freeToStandAt(there)) {
            besidePlace = there;
            return;
        }
        side = -side;
    }
    besidePlace.reset();
}

void EnemyAttackCP::facePlayer(const GameObject& self, const sf::Vector2f& offset) const
{
    const auto animation = self.getComponent<EnemyAnimationCP>();
    if (!animation || held(*animation) || windingUp || attacking || offset.x == 0.f)
        return;
    animation->animationType =
        static_cast<int>(offset.x > 0.f ? Enemy_Animationtype::IdleLeft : Enemy_Animationtype::IdleRight);
}

// Round the player at the ring's distance: out when too close, along the ring otherwise, and away
// from any other enemy close by.
void EnemyAttackCP::circle(const GameObject& self, const World& level, const sf::Vector2f& outward, float distance,
                           TransformationCP& transformation)
{
    sf::Vector2f heading = distance < ringPixels * ringInnerShare
                               ? outward
                               : sf::Vector2f(-outward.y * circleSense, outward.x * circleSense);
    const sf::Vector2f here = transformation.getPosition();
    std::vector<GameObject*> near;
    level.within(Kinds::enemy(), here, spacingPixels, near);
    for (const GameObject* other : near) {
        auto* place = other->findComponent<TransformationCP>();
        if (other == &self || !place)
            continue;
        const sf::Vector2f apart = here - place->getPosition();
        const float length = std::sqrt(apart.x * apart.x + apart.y * apart.y);
        if (length > 0.f)
            heading += apart / length;
    }
    const float length = std::sqrt(heading.x * heading.x + heading.y * heading.y);
    transformation.speedLocked = false;
    if (length <= 0.f) {
        transformation.setSpeed(0.f);
    } else {
        transformation.setDirection(heading / length);
        transformation.setSpeed(transformation.getBaseSpeed() * circleSpeedShare);
    }
    transformation.speedLocked = true;
}

void EnemyAttackCP::beginWindUp(const std::shared_ptr<TransformationCP>& transformation,
                                const std::shared_ptr<EnemyAnimationCP>& animation)
{
    windingUp = true;
    windUpTimer = 0.f;
    animationRestorePending = true;
    savedAnimationType = animation->animationType;
    if (!held(*animation))
        animation->animationType = static_cast<int>(swingsLeft(savedAnimationType) ? Enemy_Animationtype::AttackLeft
                                                                                   : Enemy_Animationtype::AttackRight);
    animation->frameTime = 0.f;
    // The first column, the weapon raised, held still until the blow.
    swing = animation->beginQuickMove(0.f);
    transformation->setSpeed(0.f);
}

void EnemyAttackCP::breakWindUp(const std::shared_ptr<EnemyAnimationCP>& animation)
{
    windingUp = false;
    animation->endQuickMove(swing);
    // It gathers itself and tries again soon: a crowd is kept off only by a sword kept busy.
    cooldownTimer = cooldownSeconds - retrySeconds;
}

void EnemyAttackCP::beginStrike(const std::shared_ptr<TransformationCP>& transformation,
                                const std::shared_ptr<EnemyAnimationCP>& animation)
{
    attacking = true;
    attackTimer = 0.f;
    cooldownTimer = 0.f;
    animation->endQuickMove(swing);
    animation->frameTime = 0.f;
    swing = animation->beginQuickMove(swingSpeedFactor);
    transformation->setSpeed(0.f);
}

void EnemyAttackCP::strike(const GameObject& enemy, const GameObject& player)
{
    const auto playerStats = player.getComponent<StatsCP>();
    const auto enemyStats = enemy.getComponent<StatsCP>();
    auto* transformation = enemy.findComponent<TransformationCP>();
    // A player who stepped out of reach while the weapon was raised is missed.
    if (!playerStats || !enemyStats || !transformation || !inReach(player, *transformation))
        return;
    const HitOutcome outcome = playerStats->takeDamage(Hit{enemyStats->damage, &enemy, windUpTimer});
    // The blade rings on anyone it reaches: not on a won fight, nor on a dash it went through.
    if (outcome == HitOutcome::Refused || outcome == HitOutcome::Dodged)
        return;
    if (const auto* place = enemy.findComponent<TransformationCP>()) {
        AssetManager::play(hitSound, place->position);
        Captions::heard(strikeCaption, place->position);
    } else {
        AssetManager::play(hitSound);
        Captions::heard(strikeCaption);
    }
}

void EnemyAttackCP::finishStrike(const std::shared_ptr<TransformationCP>& transformation,
                                 const std::shared_ptr<EnemyAnimationCP>& animation)
{
    if (TickClock::reached(attackTimer, holdSeconds)) {
        if (animationRestorePending) {
            animation->endQuickMove(swing);
            animationRestorePending = false;
            if (!held(*animation))
                animation->animationType = savedAnimationType;
        }
        if (TickClock::reached(cooldownTimer, recoverySeconds))
            attacking = false;
    } else {
        transformation->setSpeed(0.f);
    }
}

void EnemyAttackCP::hashState(StateHash& hash) const
{
    hash.add(cooldownTimer).add(attacking).add(attackTimer).add(side);
}
