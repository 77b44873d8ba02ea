#include "enemies/Arrow.hpp"

#include "characters/Hit.hpp"
#include "characters/Kinds.hpp"
#include "characters/StatsCP.hpp"
#include "enemies/WallGrid.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"
#include "physics/RectCollisionCP.hpp"

#include <SFML/Graphics/Color.hpp>

#include <cmath>

namespace {

// An arrow that meets nothing falls to the floor after this long (about a screen's width).
constexpr float flightSeconds = 2.5f;
// How long the stuck arrow and its splinters show after a wall stops it.
constexpr float burstSeconds = 0.3f;
// The arrow's look, in pixels: shaft length, head and fletching sizes, line width.
constexpr float shaftPixels = 18.f;
constexpr float headPixels = 5.f;
constexpr float fletchPixels = 4.f;
constexpr float linePixels = 2.f;
// The burst: splinters thrown back off the wall, this far at most, this big.
constexpr int splinters = 6;
constexpr float splinterReachPixels = 12.f;
constexpr float splinterPixels = 2.f;
// A stuck arrow shows this share of its shaft; the rest is in the wall.
constexpr float stuckShare = 0.6f;
// The body an arrow must find: the collider with its edges pulled in by this share on each
// side, so that an arrow grazing the empty corner of a hero's picture flies past.
constexpr float bodyInsetShare = 0.15f;

const sf::Color shaftColour(139, 94, 52);
const sf::Color headColour(214, 222, 230);
const sf::Color fletchColour(226, 72, 60);
const sf::Color outlineColour(36, 24, 30);
const sf::Color splinterColours[] = {sf::Color(196, 150, 96), sf::Color(139, 94, 52), sf::Color(240, 226, 190)};

// A quad of the given width along the segment from a to b.
void segmentQuad(sf::VertexArray& into, const sf::Vector2f& a, const sf::Vector2f& b, float width,
                 const sf::Color& colour)
{
    const sf::Vector2f along = b - a;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    if (length <= 0.f)
        return;
    const sf::Vector2f side(-along.y / length * width * 0.5f, along.x / length * width * 0.5f);
    into.append(sf::Vertex(a + side, colour));
    into.append(sf::Vertex(b + side, colour));
    into.append(sf::Vertex(b - side, colour));
    into.append(sf::Vertex(a - side, colour));
}

sf::FloatRect body(const RectCollisionCP& collider)
{
    const sf::FloatRect& box = collider.bounds;
    const float insetX = box.width * bodyInsetShare;
    const float insetY = box.height * bodyInsetShare;
    return sf::FloatRect(box.left + insetX, box.top + insetY, box.width - 2.f * insetX, box.height - 2.f * insetY);
}

} // namespace

void appendSquare(sf::VertexArray& into, const sf::Vector2f& centre, float size, const sf::Color& colour)
{
    const float half = size * 0.5f;
    into.append(sf::Vertex(centre + sf::Vector2f(-half, -half), colour));
    into.append(sf::Vertex(centre + sf::Vector2f(half, -half), colour));
    into.append(sf::Vertex(centre + sf::Vector2f(half, half), colour));
    into.append(sf::Vertex(centre + sf::Vector2f(-half, half), colour));
}

Arrow::Arrow(const sf::Vector2f& from, const sf::Vector2f& direction, float speed, int damage)
    : at(from), heading(direction), pixelsPerSecond(speed), blow(damage)
{
}

Arrow::Event Arrow::fly(float dt, const WallGrid& walls, const World& world, const GameObject* shooter)
{
    flown += dt;
    if (state == Phase::Bursting) {
        bursting += dt;
        if (bursting >= burstSeconds)
            state = Phase::Spent;
        return Event::None;
    }
    if (state == Phase::Spent)
        return Event::None;
    if (flown >= flightSeconds) {
        state = Phase::Spent;
        return Event::FellShort;
    }

    const sf::Vector2f from = at;
    sf::Vector2f to = at + heading * (pixelsPerSecond * dt);
    sf::Vector2f struck;
    const bool wall = walls.firstWall(from, to, struck);
    if (wall)
        to = struck;
    Event event = Event::None;
    if (GameObject* hero = heroOnTheWay(world, from, to)) {
        auto* stats = hero->findComponent<StatsCP>();
        const HitOutcome outcome = stats->takeDamage(Hit{blow, shooter});
        if (outcome == HitOutcome::Dodged) {
            passed = hero;
            event = Event::Dodged;
        } else {
            at = to;
            state = Phase::Spent;
            return outcome == HitOutcome::Refused ? Event::None : Event::StruckHero;
        }
    }
    at = to;
    if (!wall)
        return event;
    state = Phase::Bursting;
    bursting = 0.f;
    return Event::StruckWall;
}

GameObject* Arrow::heroOnTheWay(const World& world, const sf::Vector2f& from, const sf::Vector2f& to) const
{
    GameObject* found = nullptr;
    world.forEach(Kinds::player(), [&](GameObject& hero) {
        if (found || &hero == passed)
            return;
        const auto* collider = hero.findComponent<RectCollisionCP>();
        const auto* stats = hero.findComponent<StatsCP>();
        if (!collider || !stats || stats->health <= 0)
            return;
        // The tip moves a few pixels a tick, far less than a body is wide: its two ends and the
        // middle between them find any body it passes.
        const sf::FloatRect box = body(*collider);
        if (box.contains(from) || box.contains(to) || box.contains((from + to) * 0.5f))
            found = &hero;
    });
    return found;
}

void Arrow::appendQuads(sf::VertexArray& into) const
{
    if (state == Phase::Spent)
        return;
    const float shaft = state == Phase::Bursting ? shaftPixels * stuckShare : shaftPixels;
    const sf::Vector2f tail = at - heading * shaft;
    const sf::Vector2f side(-heading.y, heading.x);
    // Outline first, one pixel wider all round, so the arrow reads on any floor.
    segmentQuad(into, tail - heading, at + heading, linePixels + 2.f, outlineColour);
    segmentQuad(into, tail, at, linePixels, shaftColour);
    if (state == Phase::Flying) {
        const sf::Vector2f headBase = at - heading * headPixels;
        segmentQuad(into, headBase + side * 2.f, at, linePixels, headColour);
        segmentQuad(into, headBase - side * 2.f, at, linePixels, headColour);
        segmentQuad(into, tail, tail - heading * fletchPixels + side * fletchPixels * 0.6f, linePixels, fletchColour);
        segmentQuad(into, tail, tail - heading * fletchPixels - side * fletchPixels * 0.6f, linePixels, fletchColour);
        return;
    }
    // Splinters thrown back from the wall, fanned round the way the arrow came.
    const float share = bursting / burstSeconds;
    const float back = std::atan2(-heading.y, -heading.x);
    for (int i = 0; i < splinters; ++i) {
        const float angle = back + (static_cast<float>(i) - (splinters - 1) * 0.5f) * 0.45f;
        const float reach = splinterReachPixels * share * (0.6f + 0.4f * static_cast<float>(i % 3) / 2.f);
        const sf::Vector2f place = at + sf::Vector2f(std::cos(angle), std::sin(angle)) * reach;
        appendSquare(into, place, splinterPixels, splinterColours[i % 3]);
    }
}
