#include "enemies/ArcherCP.hpp"
#include "characters/GameFiles.hpp"

#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/Kinds.hpp"
#include "characters/StatsCP.hpp"
#include "core/AssetManager.hpp"
#include "core/Captions.hpp"
#include "core/TickClock.hpp"
#include "enemies/WayFinderCP.hpp"
#include "enemies/WallGrid.hpp"
#include "objects/GameObject.hpp"
#include "objects/StateHash.hpp"
#include "objects/TransformationCP.hpp"
#include "objects/World.hpp"
#include "physics/RectCollisionCP.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const drawSound = GameFiles::bowDraw.name;
const char* const releaseSound = GameFiles::bowRelease.name;
const char* const wallSound = GameFiles::arrowWall.name;
const char* const heroStruckSound = GameFiles::swordHit.name;
const char* const drawCaption = "[Bow drawn]";
const char* const releaseCaption = "[Arrow loosed]";
const char* const heroStruckCaption = "[Arrow hits]";
constexpr float bowVolume = 45.f;
constexpr float wallVolume = 35.f;
constexpr float heroStruckVolume = 20.f;

// The archer is content within this many pixels either side of its preferred distance: a band
// wide enough that it does not shuffle back and forth with every step the hero takes.
constexpr float distanceBandPixels = 40.f;
// It draws on a hero no farther than this many times its preferred distance, and none nearer
// than the band unless it has nowhere to back away to.
constexpr float shotRangeShare = 2.f;
constexpr float corneredWaitSeconds = 0.2f;
// A released archer waits this long before its first draw; one that gave a shot up waits this
// long before the next.
constexpr float firstDrawSeconds = 1.f;
constexpr float retrySeconds = 0.3f;
// The aim follows the hero for this share of the draw, then stays where the arrow will go.
constexpr float followShare = 0.6f;
// The release pose shows this long.
constexpr float looseSeconds = 0.25f;
// The bow is held a little above the body's middle.
constexpr float bowAboveMiddlePixels = 4.f;

// The aim line: dots this far apart and this big, in the colours of the draw not yet full, of the
// part of it already drawn, and of the fixed aim; each on a dark outline so it reads on any floor.
// Dots on a straight line, where the boss's warning is a ring.
constexpr float dotSpacingPixels = 7.f;
constexpr float dotPixels = 3.f;
// The part not yet drawn: smaller dots, so that the draw's progress reads by size as well as by
// colour, and light enough to stand out on the dark floors.
constexpr float waitingDotPixels = 2.f;
constexpr float outlinePixels = 5.f;
const sf::Color waitingDot(205, 170, 110);
const sf::Color drawnDot(255, 214, 72);
const sf::Color fixedDot(255, 246, 214);
const sf::Color dotOutline(40, 22, 24);

bool held(const EnemyAnimationCP& animation) { return animation.locked || animation.dying || animation.oneShot; }

sf::Vector2f middleOf(const GameObject& object)
{
    auto* transformation = object.findComponent<TransformationCP>();
    const sf::Vector2f position = transformation ? transformation->getPosition() : sf::Vector2f();
    const auto* collider = object.findComponent<RectCollisionCP>();
    if (!collider)
        return position;
    return position + sf::Vector2f(collider->bounds.width * 0.5f, collider->bounds.height * 0.5f);
}

float lengthOf(const sf::Vector2f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

} // namespace

ArcherCP::ArcherCP(std::weak_ptr<GameObject> ownerObject, std::string name, const ArcherTuning& numbers,
                   std::shared_ptr<const WallGrid> wallGrid)
    : Component(std::move(ownerObject), std::move(name)), tuning(numbers), walls(std::move(wallGrid)),
      picture(sf::Quads)
{
}

void ArcherCP::init()
{
    // Also what a release from the grave calls: the archer comes back with no arrow in the air.
    stance = Stance::Moving;
    stanceSeconds = 0.f;
    corneredSeconds = 0.f;
    reloadSeconds = std::max(0.f, tuning.reloadSeconds - firstDrawSeconds);
    aimFixed = false;
    quiver.clear();
    picture.clear();
    AssetManager::setVolume(drawSound, bowVolume);
    AssetManager::setVolume(releaseSound, bowVolume);
    AssetManager::setVolume(wallSound, wallVolume);
    AssetManager::setVolume(heroStruckSound, heroStruckVolume);
}

void ArcherCP::update(float dt)
{
    auto self = owner.lock();
    if (!self || !walls)
        return;
    // Arrows in the air fly on whatever becomes of the archer, while it is in the level.
    flyArrows(dt, *self);

    auto* animation = self->findComponent<EnemyAnimationCP>();
    auto* pathFinder = self->findComponent<WayFinderCP>();
    const auto* stats = self->findComponent<StatsCP>();
    const bool down = (stats && stats->health <= 0) || (animation && animation->dying);
    const bool flinching = animation && animation->inSequence();
    if (down || flinching) {
        if (stance == Stance::Drawing)
            giveUp();
        stance = Stance::Moving;
        if (pathFinder)
            pathFinder->heading = WayFinderCP::Heading::Still;
        buildPicture();
        return;
    }

    reloadSeconds += dt;
    const Sight sight = lookForHero(*self);
    switch (stance) {
    case Stance::Moving:
        keepDistance(dt, *self, sight);
        break;
    case Stance::Drawing:
        holdDraw(dt, sight);
        if (stance == Stance::Drawing && TickClock::reached(stanceSeconds, tuning.drawSeconds))
            loose();
        break;
    case Stance::Loosing:
        stanceSeconds += dt;
        if (TickClock::reached(stanceSeconds, looseSeconds)) {
            stance = Stance::Moving;
            stanceSeconds = 0.f;
        }
        break;
    }
    if (pathFinder && stance != Stance::Moving)
        pathFinder->heading = WayFinderCP::Heading::Still;
    showStance(*self, sight);
    buildPicture();
}

sf::Vector2f ArcherCP::bowPoint() const
{
    auto self = owner.lock();
    return self ? middleOf(*self) - sf::Vector2f(0.f, bowAboveMiddlePixels) : sf::Vector2f();
}

ArcherCP::Sight ArcherCP::lookForHero(const GameObject& self) const
{
    Sight sight;
    const World* world = self.world();
    if (!world)
        return sight;
    const sf::Vector2f bow = bowPoint();
    float nearest = std::numeric_limits<float>::max();
    world->forEach(Kinds::player(), [&](GameObject& hero) {
        const auto* stats = hero.findComponent<StatsCP>();
        if (!stats || stats->health <= 0)
            return;
        const sf::Vector2f middle = middleOf(hero);
        const float distance = lengthOf(middle - bow);
        if (distance < nearest) {
            nearest = distance;
            sight.hero = &hero;
            sight.middle = middle;
            sight.distance = distance;
        }
    });
    if (sight.hero)
        sight.clear = walls->clearLine(bow, sight.middle);
    return sight;
}

void ArcherCP::keepDistance(float dt, GameObject& self, const Sight& sight)
{
    auto* pathFinder = self.findComponent<WayFinderCP>();
    if (!pathFinder)
        return;
    if (!sight.hero) {
        pathFinder->heading = WayFinderCP::Heading::Still;
        return;
    }
    pathFinder->target = sight.middle;
    const float preferred = tuning.preferredDistance;
    if (sight.distance < preferred - distanceBandPixels)
        pathFinder->heading = WayFinderCP::Heading::Away;
    else if (!sight.clear || sight.distance > preferred + distanceBandPixels)
        pathFinder->heading = WayFinderCP::Heading::Towards;
    else
        pathFinder->heading = WayFinderCP::Heading::Still;

    if (!sight.clear || !TickClock::reached(reloadSeconds, tuning.reloadSeconds) ||
        sight.distance > preferred * shotRangeShare)
        return;
    // Too close for comfort: back away first, and shoot from a corner only when there has been no
    // farther cell to go to for a moment (a friend passing behind blocks the way for a tick).
    WayFinderCP::Cell away;
    if (sight.distance < preferred - distanceBandPixels) {
        if (pathFinder->awayCell(away))
            corneredSeconds = 0.f;
        else
            corneredSeconds += dt;
        if (!TickClock::reached(corneredSeconds, corneredWaitSeconds))
            return;
    }
    beginDraw(sight);
}

void ArcherCP::beginDraw(const Sight& sight)
{
    stance = Stance::Drawing;
    stanceSeconds = 0.f;
    aimFrom = bowPoint();
    aimAt = sight.middle;
    aimFixed = false;
    facingLeft = aimAt.x < aimFrom.x;
    AssetManager::play(drawSound, aimFrom);
    Captions::heard(drawCaption, aimFrom);
}

void ArcherCP::holdDraw(float dt, const Sight& sight)
{
    stanceSeconds += dt;
    aimFrom = bowPoint();
    // A hero gone behind a wall, or out of the level, takes the shot away.
    if (!sight.hero || !sight.clear) {
        giveUp();
        return;
    }
    if (!aimFixed) {
        aimAt = sight.middle;
        facingLeft = aimAt.x < aimFrom.x;
        aimFixed = TickClock::reached(stanceSeconds, tuning.drawSeconds * followShare);
    }
    // The fixed aim is where the arrow goes: it must be as clear as the hero is.
    if (!walls->clearLine(aimFrom, aimAt))
        giveUp();
}

void ArcherCP::loose()
{
    const sf::Vector2f along = aimAt - aimFrom;
    const float length = lengthOf(along);
    const sf::Vector2f direction = length > 0.f ? along / length : sf::Vector2f(facingLeft ? -1.f : 1.f, 0.f);
    quiver.emplace_back(aimFrom, direction, tuning.arrowSpeed, tuning.arrowDamage);
    ++arrowsLoosed;
    reloadSeconds = 0.f;
    stance = Stance::Loosing;
    stanceSeconds = 0.f;
    aimFixed = false;
    AssetManager::play(releaseSound, aimFrom);
    Captions::heard(releaseCaption, aimFrom);
}

void ArcherCP::giveUp()
{
    ++shotsGivenUp;
    stance = Stance::Moving;
    stanceSeconds = 0.f;
    aimFixed = false;
    reloadSeconds = std::max(0.f, tuning.reloadSeconds - retrySeconds);
}

void ArcherCP::flyArrows(float dt, const GameObject& self)
{
    const World* world = self.world();
    if (!world)
        return;
    for (Arrow& arrow : quiver) {
        switch (arrow.fly(dt, *walls, *world, &self)) {
        case Arrow::Event::StruckWall:
            AssetManager::play(wallSound, arrow.tip());
            break;
        case Arrow::Event::StruckHero:
            ++arrowsLanded;
            AssetManager::play(heroStruckSound, arrow.tip());
            Captions::heard(heroStruckCaption, arrow.tip());
            break;
        case Arrow::Event::Dodged:
            ++arrowsDodged;
            break;
        case Arrow::Event::None:
        case Arrow::Event::FellShort:
            break;
        }
    }
    quiver.erase(std::remove_if(quiver.begin(), quiver.end(),
                                [](const Arrow& arrow) { return arrow.phase() == Arrow::Phase::Spent; }),
                 quiver.end());
}

void ArcherCP::showStance(GameObject& self, const Sight& sight) const
{
    auto* animation = self.findComponent<EnemyAnimationCP>();
    if (!animation || held(*animation))
        return;
    const auto rowFrames = [&](int row) {
        const auto index = static_cast<std::size_t>(row);
        return index < animation->framesPerRow.size() ? static_cast<float>(std::max(animation->framesPerRow[index], 1))
                                                      : 1.f;
    };
    // The draw and the release play over their own time, whatever the walking pace.
    const auto playOver = [&](int row, float seconds, float duration) {
        animation->animationType = row;
        const float share = duration > 0.f ? std::min(seconds / duration, 1.f) : 1.f;
        animation->frameTime = std::min(share * rowFrames(row), rowFrames(row) - 0.5f);
    };
    if (stance == Stance::Drawing) {
        playOver(facingLeft ? drawLeftRow : drawRightRow, stanceSeconds, tuning.drawSeconds);
        return;
    }
    if (stance == Stance::Loosing) {
        playOver(facingLeft ? looseLeftRow : looseRightRow, stanceSeconds, looseSeconds);
        return;
    }
    auto* transformation = self.findComponent<TransformationCP>();
    if (!transformation)
        return;
    const sf::Vector2f direction = transformation->getDirection();
    const bool standing = transformation->getSpeed() == 0.f || (direction.x == 1.f && direction.y == 1.f);
    const bool heroLeft = sight.hero && sight.middle.x < middleOf(self).x;
    int row;
    if (standing)
        row = static_cast<int>(heroLeft ? Enemy_Animationtype::IdleLeft : Enemy_Animationtype::IdleRight);
    else if (std::fabs(direction.y) > std::fabs(direction.x))
        row = direction.y > 0.f ? walkDownRow : walkUpRow;
    else
        row = static_cast<int>(direction.x < 0.f ? Enemy_Animationtype::RunLeft : Enemy_Animationtype::RunRight);
    animation->animationType = row;
}

void ArcherCP::buildPicture()
{
    picture.clear();
    for (const Arrow& arrow : quiver)
        arrow.appendQuads(picture);
    if (stance != Stance::Drawing)
        return;
    const sf::Vector2f along = aimAt - aimFrom;
    const float length = lengthOf(along);
    if (length <= 0.f)
        return;
    const sf::Vector2f step = along / length;
    const float drawn = std::min(stanceSeconds / std::max(tuning.drawSeconds, 1e-3f), 1.f) * length;
    // The outline under every dot first, so that the dots stay whole where outlines overlap.
    for (float at = dotSpacingPixels; at < length; at += dotSpacingPixels)
        appendSquare(picture, aimFrom + step * at, outlinePixels, dotOutline);
    for (float at = dotSpacingPixels; at < length; at += dotSpacingPixels) {
        const bool waiting = !aimFixed && at > drawn;
        const sf::Color colour = aimFixed ? fixedDot : waiting ? waitingDot : drawnDot;
        appendSquare(picture, aimFrom + step * at, waiting ? waitingDotPixels : dotPixels, colour);
    }
}

void ArcherCP::appendOverlays(std::vector<const sf::Drawable*>& overlays) const
{
    if (picture.getVertexCount() > 0)
        overlays.push_back(&picture);
}

void ArcherCP::hashState(StateHash& hash) const
{
    hash.add(static_cast<int>(stance)).add(stanceSeconds).add(reloadSeconds).add(aimFrom).add(aimAt).add(aimFixed);
    hash.add(facingLeft).add(corneredSeconds).add(static_cast<std::uint64_t>(quiver.size()));
    for (const Arrow& arrow : quiver)
        hash.add(static_cast<int>(arrow.phase())).add(arrow.tip()).add(arrow.direction()).add(arrow.age());
}
