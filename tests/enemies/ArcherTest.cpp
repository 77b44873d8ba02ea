#include "support/LevelHarness.hpp"

#include "characters/GameSettings.hpp"
#include "characters/StatsCP.hpp"
#include "enemies/ArcherCP.hpp"
#include "enemies/SpawnerCP.hpp"
#include "map/TiledMap.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// archer_pillars.tmj: a room of 20 x 14 tiles of 32 pixels with four pillars of 2 x 2 tiles, the
// hero (health 100000) on the left, a grave on the right releasing two archers half a second
// apart (arrow damage 20, speed 360, distance kept 200, reload 1.6 s).
namespace {

constexpr float tick = TickClock::tickSeconds;
constexpr float normalDrawSeconds = 0.5f;

// The room's walls as the map file has them, read here without the game's own wall grid, and a
// line tested against them by sampling it every half pixel.
struct Room {
    std::vector<std::vector<bool>> walls; // [row][column]
    int tile = 32;

    Room()
    {
        const tiled::TiledMap map = tiled::parseMapFile(LevelHarness::fixtureFolder() / "archer_pillars.tmj");
        tile = map.tileWidth;
        walls.assign(static_cast<std::size_t>(map.height), std::vector<bool>(static_cast<std::size_t>(map.width)));
        for (const auto& layer : map.layers)
            if (layer.properties.getInt("LayerNr") == 2)
                for (int row = 0; row < map.height; ++row)
                    for (int column = 0; column < map.width; ++column)
                        if (layer.data[static_cast<std::size_t>(row * map.width + column)] != 0)
                            walls[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
    }

    bool wallAt(const sf::Vector2f& point) const
    {
        const int column = static_cast<int>(std::floor(point.x / static_cast<float>(tile)));
        const int row = static_cast<int>(std::floor(point.y / static_cast<float>(tile)));
        if (row < 0 || column < 0 || row >= static_cast<int>(walls.size()) ||
            column >= static_cast<int>(walls[0].size()))
            return true;
        return walls[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    bool clearLine(const sf::Vector2f& from, const sf::Vector2f& to) const
    {
        const sf::Vector2f along = to - from;
        const float length = std::hypot(along.x, along.y);
        for (float at = 0.f; at <= length; at += 0.5f)
            if (wallAt(from + along * (length > 0.f ? at / length : 0.f)))
                return false;
        return true;
    }

    // Whether the rectangle, pulled in by `inset` pixels on each side, overlaps a wall tile.
    bool overlapsWall(const sf::FloatRect& box, float inset = 1.f) const
    {
        for (float y = box.top + inset; y <= box.top + box.height - inset; y += 2.f)
            for (float x = box.left + inset; x <= box.left + box.width - inset; x += 2.f)
                if (wallAt({x, y}))
                    return true;
        return false;
    }

    // Whether a walker stands in a wall: its middle on a wall tile, or its body over one by more
    // than a third of a tile. Enemies walk from cell middle to cell middle with bodies wider than
    // a cell (38 pixels on 32), so a body's edge passes over a pillar's side or corner by a few
    // pixels, the skeletons' as the archers'; a walker whose way led into the wall would be over it
    // by half its body.
    bool walkerInWall(const sf::FloatRect& box) const
    {
        const float grazePixels = static_cast<float>(tile) / 3.f;
        return wallAt({box.left + box.width * 0.5f, box.top + box.height * 0.5f}) || overlapsWall(box, grazePixels);
    }
};

sf::Vector2f middleOf(const GameObject& object)
{
    const auto* collider = object.findComponent<RectCollisionCP>();
    const sf::Vector2f position = object.findComponent<TransformationCP>()->getPosition();
    return position + sf::Vector2f(collider->bounds.width * 0.5f, collider->bounds.height * 0.5f);
}

float distance(const sf::Vector2f& a, const sf::Vector2f& b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct ArcherRoom {
    explicit ArcherRoom(Difficulty difficulty = Difficulty::Normal)
    {
        GameSettings::current().difficulty = difficulty;
        harness = std::make_unique<LevelHarness>("archer_pillars.tmj");
        hero = harness->find("Player");
        for (const auto& archer : harness->find("Spawner")->getComponent<SpawnerCP>()->enemies)
            archers.push_back(archer);
    }

    // Steps until `done` answers yes or the time is up; answers whether it did.
    bool stepUntil(float seconds, const std::function<bool()>& done)
    {
        for (int i = 0; i < static_cast<int>(seconds / tick); ++i) {
            harness->step();
            if (done())
                return true;
        }
        return false;
    }

    ArcherCP& bow(std::size_t i) { return *archers[i]->getComponent<ArcherCP>(); }
    bool released(std::size_t i) const { return archers[i]->world() != nullptr; }
    int heroHealth() const { return hero->getComponent<StatsCP>()->health; }
    void placeHero(const sf::Vector2f& corner)
    {
        auto place = hero->getComponent<TransformationCP>();
        place->position = corner;
        place->startPosition = corner;
    }

    std::unique_ptr<LevelHarness> harness;
    std::shared_ptr<GameObject> hero;
    std::vector<std::shared_ptr<GameObject>> archers;
    Room room;
};

// The hero runs a loop round the pillars, in and out of the archers' sight and up to them, and
// every tick the archers are held to their rules.
TEST(ArcherPillarRoom, NoArrowWithoutAClearLineEveryArrowTelegraphedNoArcherInAWall)
{
    ArcherRoom level;
    struct Leg {
        std::vector<sf::Keyboard::Key> keys;
        float seconds;
    };
    const std::vector<Leg> loop = {
        {{sf::Keyboard::D}, 1.2f},
        {{sf::Keyboard::W}, 1.0f},
        {{sf::Keyboard::D}, 1.5f},
        {{sf::Keyboard::S}, 0.6f},
        {{}, 1.5f},
        {{sf::Keyboard::S}, 1.6f},
        {{sf::Keyboard::A}, 2.0f},
        {{sf::Keyboard::W}, 0.7f},
        {{}, 2.0f},
        {{sf::Keyboard::D}, 2.5f},
        {{sf::Keyboard::A}, 2.5f},
        {{sf::Keyboard::W}, 1.2f},
    };
    std::vector<int> loosed(level.archers.size(), 0);
    std::vector<int> telegraphTicks(level.archers.size(), 0);
    std::vector<int> ticksOut(level.archers.size(), 0);
    int arrows = 0;
    int checkedTicks = 0;
    for (int round = 0; round < 3; ++round)
        for (const Leg& leg : loop) {
            for (auto key : leg.keys)
                level.harness->press(key);
            for (int i = 0; i < static_cast<int>(leg.seconds / tick); ++i) {
                level.harness->step();
                const sf::Vector2f hero = middleOf(*level.hero);
                for (std::size_t a = 0; a < level.archers.size(); ++a) {
                    // A collider takes its place in the first tick after a release.
                    if (!level.released(a) || ++ticksOut[a] < 2)
                        continue;
                    ++checkedTicks;
                    const ArcherCP& bow = level.bow(a);
                    const auto* collider = level.archers[a]->findComponent<RectCollisionCP>();
                    ASSERT_FALSE(level.room.walkerInWall(collider->bounds))
                        << "archer " << a << " at " << collider->bounds.left << ", " << collider->bounds.top << " size "
                        << collider->bounds.width << " x " << collider->bounds.height;
                    if (bow.arrowsLoosed > loosed[a]) {
                        ASSERT_EQ(bow.arrowsLoosed, loosed[a] + 1);
                        loosed[a] = bow.arrowsLoosed;
                        ++arrows;
                        // Its way to where it was aimed is clear, and so was the hero, as the bow
                        // saw it before the step's physics moved the hero by a pixel or so.
                        const Arrow& arrow = bow.arrows().back();
                        EXPECT_TRUE(level.room.clearLine(arrow.tip(), bow.aimAt))
                            << "arrow " << arrows << " loosed from " << arrow.tip().x << ", " << arrow.tip().y;
                        bool heroSeen = false;
                        for (const sf::Vector2f nudge :
                             {sf::Vector2f(0.f, 0.f), sf::Vector2f(2.f, 0.f), sf::Vector2f(-2.f, 0.f),
                              sf::Vector2f(0.f, 2.f), sf::Vector2f(0.f, -2.f)})
                            heroSeen = heroSeen || level.room.clearLine(arrow.tip(), hero + nudge);
                        EXPECT_TRUE(heroSeen) << "arrow " << arrows;
                        // The aim line was shown for the whole draw, the tick of the release aside.
                        EXPECT_GE(telegraphTicks[a], static_cast<int>(std::lround(normalDrawSeconds / tick)) - 1)
                            << "arrow " << arrows;
                    }
                    if (bow.stance == ArcherCP::Stance::Drawing) {
                        std::vector<const sf::Drawable*> shown;
                        bow.appendOverlays(shown);
                        EXPECT_FALSE(shown.empty());
                        ++telegraphTicks[a];
                    } else {
                        telegraphTicks[a] = 0;
                    }
                }
            }
            for (auto key : leg.keys)
                level.harness->release(key);
        }
    EXPECT_GT(checkedTicks, 60 * 30);
    EXPECT_GE(arrows, 8);
    for (std::size_t a = 0; a < level.archers.size(); ++a)
        EXPECT_GE(loosed[a], 2) << "archer " << a;
    EXPECT_LT(level.heroHealth(), 100000);
}

// The hero walks straight at an archer standing at its distance: the archer gives ground, on
// the floor, and keeps the hero from closing in as it would on one that stood.
TEST(ArcherPillarRoom, AnArcherBacksAwayFromAHeroWhoClosesIn)
{
    ArcherRoom level;
    // The first archer comes out and walks up to its distance.
    ASSERT_TRUE(level.stepUntil(6.f, [&] {
        return level.released(0) && distance(middleOf(*level.archers[0]), middleOf(*level.hero)) <
                                        level.bow(0).tuning.preferredDistance + 40.f;
    }));
    level.stepUntil(0.5f, [] { return false; });
    const sf::Vector2f archerBefore = middleOf(*level.archers[0]);
    const sf::Vector2f heroBefore = middleOf(*level.hero);
    const sf::Vector2f toward = archerBefore - heroBefore;
    const sf::Keyboard::Key horizontal = toward.x > 0.f ? sf::Keyboard::D : sf::Keyboard::A;
    level.harness->press(horizontal);
    float nearest = distance(archerBefore, heroBefore);
    for (int i = 0; i < static_cast<int>(1.5f / tick); ++i) {
        level.harness->step();
        const auto* collider = level.archers[0]->findComponent<RectCollisionCP>();
        ASSERT_FALSE(level.room.walkerInWall(collider->bounds));
        nearest = std::min(nearest, distance(middleOf(*level.archers[0]), middleOf(*level.hero)));
    }
    level.harness->release(horizontal);
    const sf::Vector2f heroAfter = middleOf(*level.hero);
    const float heroWalked = distance(heroAfter, heroBefore);
    const float archerMoved = distance(middleOf(*level.archers[0]), archerBefore);
    ASSERT_GT(heroWalked, 150.f);
    // It moved away from the hero's way, not towards it...
    EXPECT_GT(archerMoved, 60.f);
    EXPECT_GT(distance(middleOf(*level.archers[0]), heroBefore), distance(archerBefore, heroBefore));
    // ...so the hero never got as close as walking up to a standing archer would have brought it.
    EXPECT_GT(nearest, distance(archerBefore, heroBefore) - heroWalked + 40.f);
}

// An archer drawing on the hero gives the shot up when the hero steps behind a pillar.
TEST(ArcherPillarRoom, AnArcherGivesUpTheShotWhenTheLineBreaks)
{
    ArcherRoom level;
    ASSERT_TRUE(
        level.stepUntil(8.f, [&] { return level.released(0) && level.bow(0).stance == ArcherCP::Stance::Drawing; }));
    const ArcherCP& bow = level.bow(0);
    const int loosedBefore = bow.arrowsLoosed;
    const int givenUpBefore = bow.shotsGivenUp;
    // A floor spot near the hero that the pillars hide from the bow.
    const sf::Vector2f hero = middleOf(*level.hero);
    const sf::Vector2f corner = level.hero->getComponent<TransformationCP>()->getPosition();
    sf::Vector2f hidden;
    float best = 1e9f;
    for (float y = 48.f; y < 400.f; y += 8.f)
        for (float x = 48.f; x < 600.f; x += 8.f) {
            const sf::Vector2f spot(x, y);
            const sf::Vector2f offset = hero - corner;
            const sf::FloatRect body(spot - offset, offset * 2.f);
            if (level.room.overlapsWall(body) || level.room.clearLine(bow.bowPoint(), spot))
                continue;
            if (distance(spot, hero) < best) {
                best = distance(spot, hero);
                hidden = spot - offset;
            }
        }
    ASSERT_LT(best, 1e9f);
    level.placeHero(hidden);
    level.harness->step(2);
    EXPECT_EQ(bow.shotsGivenUp, givenUpBefore + 1);
    EXPECT_EQ(bow.arrowsLoosed, loosedBefore);
    EXPECT_NE(bow.stance, ArcherCP::Stance::Drawing);
}

// An arrow flying at the hero: a dash through it lets it by untouched, standing still takes it.
TEST(ArcherPillarRoom, ADashThroughAnArrowProtects)
{
    struct Case {
        const char* name;
        bool dash;
        int damage;
    };
    const Case cases[] = {{"dash through it", true, 0}, {"stand", false, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArcherRoom level;
        ASSERT_TRUE(level.stepUntil(8.f, [&] { return level.released(0) && !level.bow(0).arrows().empty(); }));
        const ArcherCP& bow = level.bow(0);
        const int before = level.heroHealth();
        // Waits for the arrow to come within a few ticks of the hero, then dashes at it.
        ASSERT_TRUE(level.stepUntil(2.f, [&] {
            return !bow.arrows().empty() && distance(bow.arrows().front().tip(), middleOf(*level.hero)) < 50.f;
        }));
        const sf::Keyboard::Key towardArrow =
            bow.arrows().front().direction().x < 0.f ? sf::Keyboard::D : sf::Keyboard::A;
        if (c.dash) {
            level.harness->press(towardArrow);
            level.harness->press(sf::Keyboard::Space);
        }
        level.harness->step(12);
        level.harness->release(sf::Keyboard::Space);
        level.harness->release(towardArrow);
        EXPECT_EQ(level.heroHealth(), before - c.damage);
        EXPECT_EQ(bow.arrowsDodged, c.dash ? 1 : 0);
        EXPECT_EQ(bow.arrowsLanded, c.dash ? 0 : 1);
        if (c.dash) {
            // Let through, it flies on past the hero.
            ASSERT_FALSE(bow.arrows().empty());
            EXPECT_EQ(bow.arrows().front().phase(), Arrow::Phase::Flying);
        }
    }
}

// The draw, from its first tick to the release, lasts the difficulty's time; the rest of the
// shot is the same.
TEST(ArcherPillarRoom, TheDifficultyChangesTheDrawTime)
{
    struct Case {
        Difficulty difficulty;
        float drawSeconds;
    };
    for (const Case& c :
         {Case{Difficulty::Easy, 0.75f}, Case{Difficulty::Normal, 0.5f}, Case{Difficulty::Hard, 0.35f}}) {
        SCOPED_TRACE(difficultyName(c.difficulty));
        ArcherRoom level(c.difficulty);
        ASSERT_TRUE(level.stepUntil(
            8.f, [&] { return level.released(0) && level.bow(0).stance == ArcherCP::Stance::Drawing; }));
        int drawing = 1;
        ASSERT_TRUE(level.stepUntil(2.f, [&] {
            if (level.bow(0).stance == ArcherCP::Stance::Drawing)
                ++drawing;
            return level.bow(0).arrowsLoosed > 0;
        }));
        EXPECT_NEAR(static_cast<float>(drawing) * tick, c.drawSeconds, 1.5f * tick);
    }
}

} // namespace
