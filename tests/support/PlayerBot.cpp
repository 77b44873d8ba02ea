#include "PlayerBot.hpp"
#include "characters/Kinds.hpp"

#include "Events.hpp"
#include "GameSession.hpp"
#include "boss/BossAbility.hpp"
#include "boss/BossAttackCP.hpp"
#include "core/TickClock.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/DashCP.hpp"
#include "player/InputCP.hpp"
#include "player/PlayerAttackCP.hpp"
#include "characters/StatsCP.hpp"
#include "enemies/ArcherCP.hpp"
#include "enemies/EnemyAttackCP.hpp"
#include "enemies/GraveCP.hpp"
#include "enemies/SpawnerCP.hpp"
#include "level/CheckpointCP.hpp"
#include "level/ExitCP.hpp"
#include "level/HealthCP.hpp"
#include "level/TouchableCP.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using Key = sf::Keyboard::Key;

constexpr float tickSeconds = TickClock::tickSeconds;
// The player's collider as the map gives it, for a player that has none.
constexpr float fallbackBoxPixels = 48.f;
// The sword's reach: attackRange bounds the squared distance over ten.
constexpr float rangeDivisor = 10.f;
// Kept off the very edge of the reach: the player may still drift a few pixels before the swing.
constexpr float reachSafetyPixels = 6.f;
// Where to stand by the boss: this far inside the reach, and clearly on one side of it so the
// faced side is never in doubt.
constexpr float standInsideReachPixels = 20.f;
constexpr float standSidewaysPixels = 24.f;
// Room left between the player's box and the boss's, so no contact throws the player back.
constexpr float bossClearancePixels = 6.f;
// The melee warning runs through its columns at 8 per second and the blow lands as the sixth
// (column 5) shows. A dash on column 4 (at most 0.125 s before the blow) keeps its 0.25 s of
// invulnerability over the blow; no swing may start from column 2 on, as a swing holds the dash
// for 0.2 s.
constexpr int dashColumn = 4;
constexpr int lastSwingColumn = 2;
// How far ahead a thrown heart is watched for contact.
constexpr int heartLookaheadFrames = 6;
// Walking: look this many nodes ahead and take the farthest one reachable in a straight line.
constexpr int lookaheadNodes = 8;
constexpr float sweepMarginPixels = 2.f;
constexpr float arrivedPixels = 3.f;
// Beyond this ratio of the two axes one key does better than a diagonal (tan 67.5 degrees).
constexpr float diagonalRatio = 2.414f;
constexpr float diagonalFactor = 0.75f;
// A person's limits.
constexpr float humanReactionSeconds = 0.25f;
constexpr float humanDashErrorSeconds = 0.15f;
constexpr float humanSwingsPerSecond = 3.f;
// A dash keeps the player unhurt for 0.25 s: it best starts half of that before the impact.
constexpr int halfDashShieldFrames = 7;
// How far ahead a person judges a heart's flight, and how long before its first touch they dash.
constexpr int heartHorizonFrames = 120;
constexpr int heartDashLeadFrames = 2;
// A swing holds the dash for 0.2 s.
constexpr int keepDashFreeFrames = 14;
// How far ahead an arrow's flight is judged, and how long before it would strike the dash comes:
// the dash's quarter second of invulnerability then covers the arrow's way through the body.
constexpr int arrowHorizonFrames = 60;
constexpr int arrowDashLeadFrames = 3;
// On a level without a boss, the errand is chosen again this often: an enemy hunted moves.
constexpr int errandFrames = 12;
// A door, lantern or flask is touched this far inside its reach.
constexpr float touchMarginPixels = 8.f;
// An enemy is hunted from this far inside the sword's reach.
constexpr float huntInsideReachPixels = 14.f;
// Waiting for the graves: out of the ring where nothing rises, but close enough to meet what does.
constexpr float graveWaitBeyondPixels = 24.f;
constexpr float graveWaitBandPixels = 120.f;
// Below this share of its health the player goes for a flask before anything else but the door.
constexpr float drinkBelowHealthShare = 0.5f;

float lengthOf(const sf::Vector2f& v) { return std::hypot(v.x, v.y); }

std::shared_ptr<GameObject> firstWith(const GameplayState& level, const char* idPart)
{
    for (const auto& object : level.world.list())
        if (object->getId().find(idPart) != std::string::npos)
            return object;
    return nullptr;
}

// Whether any of the scheduler's abilities answers yes.
template <typename Ask>
bool anyAbility(const BossAttackCP* scheduler, Ask&& ask)
{
    if (scheduler)
        for (const auto& ability : scheduler->abilities)
            if (ask(*ability))
                return true;
    return false;
}

// What the scheduler's abilities have thrown and still fly: the first of them.
std::optional<BossAbility::Flight> thrown(const BossAttackCP* scheduler)
{
    if (scheduler)
        for (const auto& ability : scheduler->abilities)
            if (auto flight = ability->flight())
                return flight;
    return std::nullopt;
}

// What the blow's filling zone says of its impact: frames from now until it lands.
int framesToImpact(const BossAttackCP* scheduler)
{
    float seconds = 0.f;
    anyAbility(scheduler, [&seconds](const BossAbility& a) {
        seconds = a.secondsToImpact();
        return seconds >= 0.f;
    });
    return static_cast<int>(std::lround(std::max(0.f, seconds) / tickSeconds));
}

} // namespace

PlayerBot::PlayerBot(GameSession& game) : PlayerBot(game, Options()) {}

PlayerBot::PlayerBot(GameSession& game, const Options& chosen) : session(game), options(chosen), random(chosen.seed) {}

PlayerBot::Options PlayerBot::humanLimits(unsigned int seed)
{
    Options limits;
    limits.reactionSeconds = humanReactionSeconds;
    limits.dashErrorSeconds = humanDashErrorSeconds;
    limits.swingGapSeconds = 1.f / humanSwingsPerSecond;
    limits.seesOnlyTheScreen = true;
    limits.seed = seed;
    return limits;
}

int PlayerBot::errorFrames()
{
    if (options.dashErrorSeconds <= 0.f)
        return 0;
    std::uniform_real_distribution<float> error(-options.dashErrorSeconds, options.dashErrorSeconds);
    return static_cast<int>(std::lround(error(random) / tickSeconds));
}

bool PlayerBot::inView(const GameplayState& level, const sf::Vector2f& at) const
{
    if (!options.seesOnlyTheScreen)
        return true;
    const sf::Vector2f size = level.camera.getSize();
    const sf::FloatRect shown(level.camera.getCenter() - size / 2.f, size);
    return shown.contains(at);
}

// A person sees a warning some time after it appears and plans one dash against it then: at the
// best moment they can tell, moved by their error. The best moment for the blow puts its impact
// in the middle of the dash's invulnerability; for a heart, just before it first touches.
bool PlayerBot::plannedDashDue(GameplayState& level, GameObject& player, const std::shared_ptr<GameObject>& boss)
{
    std::shared_ptr<BossAttackCP> scheduler = boss ? boss->getComponent<BossAttackCP>() : nullptr;
    const int reaction = static_cast<int>(std::lround(options.reactionSeconds / tickSeconds));

    // Nothing is known of a blow before its warning is drawn.
    const bool blowComing =
        anyAbility(scheduler.get(), [](const BossAbility& a) { return a.isWindingUp() && a.warningShown(); });
    if (blowComing && !wasBlowActive) {
        blowSeenFrame = frame + reaction;
        blowDashFrame = -1;
    }
    wasBlowActive = blowComing;
    if (!blowComing)
        blowSeenFrame = blowDashFrame = -1;
    if (blowComing && frame == blowSeenFrame && inView(level, bossPosition))
        blowDashFrame = frame + framesToImpact(scheduler.get()) - halfDashShieldFrames + errorFrames();

    const auto heart = thrown(scheduler.get());
    const bool heartFlying = heart.has_value();
    if (heartFlying && !wasHeartActive) {
        heartSeenFrame = frame + reaction;
        heartDashFrame = -1;
    }
    wasHeartActive = heartFlying;
    if (!heartFlying)
        heartSeenFrame = heartDashFrame = -1;
    if (heartFlying && frame >= heartSeenFrame && heartDashFrame < 0 && inView(level, heart->position)) {
        const int touch = framesToHeart(player, boss, heartHorizonFrames);
        if (touch >= 0)
            heartDashFrame = frame + std::max(0, touch - heartDashLeadFrames) + errorFrames();
    }

    const bool blowDue = blowDashFrame >= 0 && frame >= blowDashFrame &&
                         anyAbility(scheduler.get(), [&player](const BossAbility& a) { return a.reaches(player); });
    const bool heartDue = heartDashFrame >= 0 && frame >= heartDashFrame;
    if (blowDue)
        blowDashFrame = -1;
    if (heartDue)
        heartDashFrame = -1;
    return blowDue || heartDue;
}

bool PlayerBot::arrowDashDue(const GameplayState& level, GameObject& player)
{
    const int reaction = static_cast<int>(std::lround(options.reactionSeconds / tickSeconds));
    for (const auto& object : level.world.list()) {
        const auto* bow = object->findComponent<ArcherCP>();
        if (!bow)
            continue;
        const bool drawing = bow->stance == ArcherCP::Stance::Drawing;
        bool& wasDrawing = archerWasDrawing[object.get()];
        // A draw begun off the screen is seen when the archer comes into view.
        if (drawing && (!wasDrawing || !archerSeenFrom.count(object.get())) && inView(level, bow->bowPoint()))
            archerSeenFrom[object.get()] = frame + reaction;
        wasDrawing = drawing;
    }
    if (arrowDashFrame < 0) {
        const int touch = framesToArrow(level, player, arrowHorizonFrames);
        if (touch >= 0)
            arrowDashFrame = frame + std::max(0, touch - arrowDashLeadFrames) + errorFrames();
    }
    const bool due = arrowDashFrame >= 0 && frame >= arrowDashFrame;
    if (due || framesToArrow(level, player, arrowHorizonFrames) < 0)
        arrowDashFrame = -1;
    return due;
}

int PlayerBot::framesToArrow(const GameplayState& level, GameObject& player, int horizon) const
{
    auto collider = player.getComponent<RectCollisionCP>();
    auto place = player.getComponent<TransformationCP>();
    if (!collider || !place)
        return -1;
    const sf::Vector2f playerVelocity = place->getSpeed() * place->getDirection();
    int first = -1;
    for (const auto& object : level.world.list()) {
        const auto* bow = object->findComponent<ArcherCP>();
        if (!bow)
            continue;
        const auto seen = archerSeenFrom.find(object.get());
        if (seen == archerSeenFrom.end() || frame < seen->second)
            continue;
        for (const Arrow& arrow : bow->arrows()) {
            if (arrow.phase() != Arrow::Phase::Flying)
                continue;
            for (int ahead = 1; ahead <= horizon && (first < 0 || ahead < first); ++ahead) {
                const float t = static_cast<float>(ahead) * tickSeconds;
                const sf::Vector2f tip = arrow.tip() + arrow.direction() * (arrow.speed() * t);
                const sf::Vector2f body = place->getPosition() + playerVelocity * t;
                if (sf::FloatRect(body.x, body.y, collider->bounds.width, collider->bounds.height).contains(tip)) {
                    first = ahead;
                    break;
                }
            }
        }
    }
    return first;
}

void PlayerBot::act()
{
    ++frame;
    if (session.currentScreen() != "Gameplay") {
        apply(Decision());
        return;
    }
    GameplayState& level = session.level();
    const auto player = firstWith(level, "Player");
    const auto boss = firstWith(level, "Boss");
    if (!player || !player->getComponent<TransformationCP>()) {
        apply(Decision());
        return;
    }
    if (player != knownPlayer.lock())
        learnLevel(level, player, boss);
    countKills(level);
    apply(decide(level, *player, boss));
}

void PlayerBot::releaseAll() { apply(Decision()); }

void PlayerBot::learnLevel(GameplayState& level, const std::shared_ptr<GameObject>& player,
                           const std::shared_ptr<GameObject>& boss)
{
    knownPlayer = player;
    wasDying.clear();
    const auto collider = player->getComponent<RectCollisionCP>();
    const float box = collider ? collider->bounds.width : fallbackBoxPixels;
    planner.emplace(level.builder.gridSize.first, level.builder.gridSize.second, level.builder.blockedCells,
                    level.builder.tileSize, box);
    boxSize = box;
    bossLevel = boss != nullptr;
    errand = Errand::None;
    errandFrame = frame - errandFrames;
    if (!boss)
        return;
    auto bossPlace = boss->getComponent<TransformationCP>();
    auto bossCollider = boss->getComponent<RectCollisionCP>();
    auto sword = player->getComponent<PlayerAttackCP<ActionTrigger>>();
    if (!bossPlace || !bossCollider || !sword)
        return;
    bossPosition = bossPlace->getPosition();
    // The collider follows the boss's position from its first update on.
    sf::FloatRect body(bossPosition.x, bossPosition.y, bossCollider->bounds.width, bossCollider->bounds.height);
    body.left -= bossClearancePixels;
    body.top -= bossClearancePixels;
    body.width += 2.f * bossClearancePixels;
    body.height += 2.f * bossClearancePixels;
    planner->blockArea(body);
    const float reach = std::sqrt(static_cast<float>(sword->attackRange) * rangeDivisor);
    const sf::Vector2f at = bossPosition;
    planner->setGoals([&](const sf::Vector2f& spot) {
        return lengthOf(spot - at) <= reach - standInsideReachPixels && std::fabs(spot.x - at.x) >= standSidewaysPixels;
    });
}

void PlayerBot::countKills(const GameplayState& level)
{
    for (const auto& object : level.world.list()) {
        if (!object->is(Kinds::skeleton()))
            continue;
        auto animation = object->getComponent<EnemyAnimationCP>();
        const bool dying = animation && animation->dying;
        bool& before = wasDying[object.get()];
        if (dying && !before)
            ++kills;
        before = dying;
    }
}

PlayerBot::Decision PlayerBot::decide(GameplayState& level, GameObject& player, const std::shared_ptr<GameObject>& boss)
{
    Decision decision;
    auto place = player.getComponent<TransformationCP>();
    auto sword = player.getComponent<PlayerAttackCP<ActionTrigger>>();
    auto dash = player.getComponent<DashCP<ActionTrigger>>();
    auto input = player.getComponent<InputCP>();
    auto stats = player.getComponent<StatsCP>();
    if (!place || !sword || !dash || !input || !stats || stats->health <= 0)
        return decision;
    const sf::Vector2f me = place->getPosition();
    const int swingGap = static_cast<int>(std::lround(options.swingGapSeconds / tickSeconds));
    const bool canSwing = !sword->attacking && !input->isDisabled() && frame - lastSwingFrame >= swingGap;
    const bool canDash = !dash->dashing && !dash->blocked;
    const bool human = options.reactionSeconds > 0.f;

    // The boss's warnings.
    std::shared_ptr<BossAttackCP> scheduler = boss ? boss->getComponent<BossAttackCP>() : nullptr;
    int column = 0;
    const bool warned = anyAbility(scheduler.get(), [&column](const BossAbility& a) {
        if (!a.isWindingUp() || !a.warningShown())
            return false;
        column = a.warningColumn();
        return true;
    });
    if (human) {
        // Both plans run every frame, so that each keeps track of what it has seen.
        const bool bossDash = plannedDashDue(level, player, boss);
        const bool arrowDash = arrowDashDue(level, player);
        if (options.dash && (bossDash || arrowDash) && canDash) {
            decision.dash = true;
            return decision;
        }
    } else if (options.dash && warned && column >= dashColumn && canDash) {
        // Standing still: a dash from a standstill stays put, out of the walls and the boss.
        decision.dash = true;
        return decision;
    } else if (options.dash && arrowDashDue(level, player) && canDash) {
        // An arrow seen as it is loosed, dashed through at the best moment.
        decision.dash = true;
        return decision;
    }
    // A swing holds the dash for a moment: none just before a planned dash.
    const bool dashPlannedSoon = (blowDashFrame >= 0 && blowDashFrame - frame < keepDashFreeFrames) ||
                                 (heartDashFrame >= 0 && heartDashFrame - frame < keepDashFreeFrames) ||
                                 (arrowDashFrame >= 0 && arrowDashFrame - frame < keepDashFreeFrames);
    const bool keepDashFree = options.dash && (human ? dashPlannedSoon : warned && column >= lastSwingColumn);

    if (!bossLevel)
        chooseErrand(level, me);
    const std::set<Key> walking =
        options.pushIntoBoss && planner && planner->distanceFrom(planner->nearestNode(me)) == 0
            ? std::set<Key>{bossPosition.x > me.x ? sf::Keyboard::D : sf::Keyboard::A}
            : walk(me, place->getBaseSpeed());
    if (!human && options.dash && canDash && heartComing(player, boss)) {
        decision.held = walking;
        decision.dash = true;
        return decision;
    }

    if (options.fight) {
        const float reach = std::sqrt(static_cast<float>(sword->attackRange) * rangeDivisor) - reachSafetyPixels;
        std::shared_ptr<GameObject> target;
        float nearest = reach;
        // The perfect player strikes first at a skeleton raising its weapon (a hit breaks the
        // blow off), then at the nearest.
        bool targetWindsUp = false;
        for (const auto& object : level.world.list()) {
            if (!object->is(Kinds::enemy()))
                continue;
            auto enemyPlace = object->getComponent<TransformationCP>();
            auto enemyStats = object->getComponent<StatsCP>();
            auto enemyAnimation = object->getComponent<EnemyAnimationCP>();
            if (!enemyPlace || !enemyStats || enemyStats->health <= 0 || (enemyAnimation && enemyAnimation->dying))
                continue;
            const sf::Vector2f at = enemyPlace->getPosition();
            if (!inView(level, at))
                continue;
            const float d = lengthOf(at - me);
            const auto* attack = object->findComponent<EnemyAttackCP>();
            const bool windsUp = !human && attack && attack->windingUp;
            if (at.x != me.x && d <= reach &&
                ((windsUp && !targetWindsUp) || (windsUp == targetWindsUp && d <= nearest))) {
                nearest = d;
                target = object;
                targetWindsUp = windsUp;
            }
        }
        if (!target && boss) {
            auto bossStats = boss->getComponent<StatsCP>();
            const sf::Vector2f at = boss->getComponent<TransformationCP>()->getPosition();
            if (bossStats && bossStats->health > 0 && lengthOf(at - me) <= reach && at.x != me.x)
                target = boss;
        }
        if (target) {
            // Wait for the sword rather than walk away from what is in reach.
            if (canSwing && !keepDashFree) {
                const bool left = target->getComponent<TransformationCP>()->getPosition().x < me.x;
                // Holding the side's key in the swing's frame turns the player before the blow.
                decision.held = {left ? sf::Keyboard::A : sf::Keyboard::D};
                decision.swing = true;
                lastSwingFrame = frame;
            }
            return decision;
        }
    }
    decision.held = walking;
    return decision;
}

template <typename Accept>
bool PlayerBot::headFor(const sf::Vector2f& me, Accept accept)
{
    return planner->setGoals(accept) > 0 && planner->distanceFrom(planner->nearestNode(me)) >= 0;
}

// What a person does on a level that ends at a door: the door once it is open; else a flask when
// badly hurt; else whatever enemy is in sight; else the lantern not yet lit, which they see on the way; else stand near the graves
// that still have skeletons to raise, just out of the ring where none rises, and meet them there.
void PlayerBot::chooseErrand(const GameplayState& level, const sf::Vector2f& me)
{
    if (!planner || frame - errandFrame < errandFrames)
        return;
    errandFrame = frame;
    const float half = boxSize / 2.f;
    const auto touches = [half](const sf::Vector2f& middle) {
        return [middle, half](const sf::Vector2f& spot) {
            return lengthOf(spot + sf::Vector2f(half, half) - middle) <= TouchableCP::reachPixels - touchMarginPixels;
        };
    };
    for (const auto& object : level.world.list())
        if (const auto* door = object->findComponent<ExitCP>())
            if (door->isOpen() && headFor(me, touches(door->middle()))) {
                errand = Errand::Exit;
                return;
            }

    const auto player = firstWith(level, "Player");
    const auto health = player ? player->getComponent<StatsCP>() : nullptr;
    if (health && static_cast<float>(health->health) < drinkBelowHealthShare * static_cast<float>(health->maxHealth)) {
        std::vector<sf::Vector2f> flasks;
        for (const auto& object : level.world.list())
            if (const auto* flask = object->findComponent<HealthCP>())
                if (!flask->isTaken())
                    flasks.push_back(flask->middle());
        std::sort(flasks.begin(), flasks.end(),
                  [&me](const sf::Vector2f& a, const sf::Vector2f& b) { return lengthOf(a - me) < lengthOf(b - me); });
        for (const sf::Vector2f& at : flasks)
            if (headFor(me, touches(at))) {
                errand = Errand::Flask;
                return;
            }
    }
    const auto sword = player ? player->getComponent<PlayerAttackCP<ActionTrigger>>() : nullptr;
    const float reach = sword ? std::sqrt(static_cast<float>(sword->attackRange) * rangeDivisor) : 0.f;
    // Even a player who misses nothing goes after what the screen shows, not across the map.
    const sf::FloatRect shown(level.camera.getCenter() - level.camera.getSize() / 2.f, level.camera.getSize());
    std::vector<sf::Vector2f> enemies;
    for (const auto& object : level.world.list()) {
        if (!object->is(Kinds::enemy()))
            continue;
        auto place = object->getComponent<TransformationCP>();
        auto stats = object->getComponent<StatsCP>();
        auto animation = object->getComponent<EnemyAnimationCP>();
        if (place && stats && stats->health > 0 && !(animation && animation->dying) &&
            shown.contains(place->getPosition()))
            enemies.push_back(place->getPosition());
    }
    std::sort(enemies.begin(), enemies.end(),
              [&me](const sf::Vector2f& a, const sf::Vector2f& b) { return lengthOf(a - me) < lengthOf(b - me); });
    for (const sf::Vector2f& at : enemies)
        if (headFor(me, [&at, reach](const sf::Vector2f& spot) {
                return lengthOf(spot - at) <= reach - huntInsideReachPixels && std::fabs(spot.x - at.x) >= 1.f;
            })) {
            errand = Errand::Enemy;
            return;
        }

    for (const auto& object : level.world.list())
        if (const auto* lantern = object->findComponent<CheckpointCP>())
            if (!lantern->isLit() && headFor(me, touches(lantern->middle()))) {
                errand = Errand::Lantern;
                return;
            }

    std::vector<sf::Vector2f> graves;
    for (const auto& object : level.world.list()) {
        const auto* spawner = object->findComponent<SpawnerCP>();
        const auto* grave = object->findComponent<GraveCP>();
        if (spawner && grave && spawner->releasesLeft != 0)
            graves.push_back(grave->middle());
    }
    const float near = SpawnerCP::clearOfPlayerPixels + graveWaitBeyondPixels;
    if (headFor(me, [&graves, half, near](const sf::Vector2f& spot) {
            for (const sf::Vector2f& grave : graves) {
                const float d = lengthOf(spot + sf::Vector2f(half, half) - grave);
                if (d >= near && d <= near + graveWaitBandPixels)
                    return true;
            }
            return false;
        })) {
        errand = Errand::Graves;
        return;
    }
    errand = Errand::None;
    planner->setGoals([](const sf::Vector2f&) { return false; });
}

std::set<Key> PlayerBot::walk(const sf::Vector2f& position, float speed) const
{
    if (!planner)
        return {};
    const std::vector<sf::Vector2f> nodes = planner->walkFrom(position, lookaheadNodes);
    if (nodes.empty())
        return {};
    if (nodes.size() == 1)
        return keysToward(position, nodes.front(), speed);
    // The farthest node that the box can slide to in a straight line.
    for (std::size_t i = nodes.size() - 1; i > 0; --i)
        if (planner->sweepFits(position, nodes[i], sweepMarginPixels))
            return keysToward(position, nodes[i], speed);
    return keysToward(position, nodes.front(), speed);
}

std::set<Key> PlayerBot::keysToward(const sf::Vector2f& position, const sf::Vector2f& target, float speed) const
{
    const sf::Vector2f offset = target - position;
    int x = std::fabs(offset.x) > arrivedPixels ? (offset.x > 0.f ? 1 : -1) : 0;
    int y = std::fabs(offset.y) > arrivedPixels ? (offset.y > 0.f ? 1 : -1) : 0;
    if (x != 0 && y != 0) {
        if (std::fabs(offset.x) > diagonalRatio * std::fabs(offset.y))
            y = 0;
        else if (std::fabs(offset.y) > diagonalRatio * std::fabs(offset.x))
            x = 0;
    }
    // A diagonal whose next steps would graze a wall gives way to the straight move that fits.
    if (x != 0 && y != 0 && planner) {
        const float step = speed * tickSeconds * 2.f;
        const sf::Vector2f diagonal(static_cast<float>(x) * diagonalFactor * step,
                                    static_cast<float>(y) * diagonalFactor * step);
        if (!planner->boxFits(position + diagonal, 0.f)) {
            if (planner->boxFits(position + sf::Vector2f(static_cast<float>(x) * step, 0.f), 0.f))
                y = 0;
            else
                x = 0;
        }
    }
    std::set<Key> keys;
    if (x > 0)
        keys.insert(sf::Keyboard::D);
    if (x < 0)
        keys.insert(sf::Keyboard::A);
    if (y > 0)
        keys.insert(sf::Keyboard::S);
    if (y < 0)
        keys.insert(sf::Keyboard::W);
    return keys;
}

bool PlayerBot::heartComing(GameObject& player, const std::shared_ptr<GameObject>& boss) const
{
    const int touch = framesToHeart(player, boss, heartLookaheadFrames);
    return touch >= 1;
}

int PlayerBot::framesToHeart(GameObject& player, const std::shared_ptr<GameObject>& boss, int horizon) const
{
    if (!boss)
        return -1;
    auto scheduler = boss->getComponent<BossAttackCP>();
    const auto flight = thrown(scheduler.get());
    auto collider = player.getComponent<RectCollisionCP>();
    auto place = player.getComponent<TransformationCP>();
    if (!flight || !collider || !place)
        return -1;
    // The heart only counts with the middle ninth of its picture.
    const sf::FloatRect picture = flight->picture;
    const sf::Vector2f hitSize(picture.width / 3.f, picture.height / 3.f);
    const sf::Vector2f playerVelocity = place->getSpeed() * place->getDirection();
    for (int ahead = 1; ahead <= horizon && static_cast<float>(ahead) * tickSeconds < flight->secondsLeft; ++ahead) {
        const float t = static_cast<float>(ahead) * tickSeconds;
        const sf::Vector2f heart = flight->position + flight->velocity * t;
        const sf::FloatRect hit(heart.x - hitSize.x * 0.5f, heart.y - hitSize.y * 0.5f, hitSize.x, hitSize.y);
        const sf::Vector2f body = place->getPosition() + playerVelocity * t;
        if (hit.intersects(sf::FloatRect(body.x, body.y, collider->bounds.width, collider->bounds.height)))
            return ahead;
    }
    return -1;
}

void PlayerBot::apply(const Decision& decision)
{
    if (options.hands) {
        options.hands(decision.held, decision.swing, decision.dash);
        swingCount += decision.swing;
        dashCount += decision.dash;
        return;
    }
    // Taps last one frame.
    for (Key key : tapped)
        session.post(events::keyReleased(key));
    tapped.clear();
    for (Key key : held)
        if (!decision.held.count(key))
            session.post(events::keyReleased(key));
    for (Key key : decision.held)
        if (!held.count(key))
            session.post(events::keyPressed(key));
    held = decision.held;
    if (decision.swing) {
        session.post(events::keyPressed(sf::Keyboard::LAlt));
        tapped.insert(sf::Keyboard::LAlt);
        ++swingCount;
    }
    if (decision.dash) {
        session.post(events::keyPressed(sf::Keyboard::Space));
        tapped.insert(sf::Keyboard::Space);
        ++dashCount;
    }
}
