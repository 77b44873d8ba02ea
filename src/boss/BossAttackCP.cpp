/*
 * Runs the boss's attacks each tick. First, update stops every ability once her health is gone.
 * Next, it steps her into faster phases as her health share drops below thresholds. Then, when the
 * timer reaches the cooldown, decide casts the first ability in list order that suits the player's
 * distance. After every ability has updated, the component notices a protection that has just
 * ended and opens a short window, marked by a gold ring. init must run before update: it sizes the
 * per-ability flags, builds the ring, sets the pace and zeroes the cast counts.
 */
#include "boss/BossAttackCP.hpp"
#include "characters/GameFiles.hpp"

#include "objects/StateHash.hpp"

#include "boss/CharmBA.hpp"
#include "boss/MeleeBA.hpp"
#include "core/AssetManager.hpp"
#include "core/Captions.hpp"
#include "objects/GraphicsCP.hpp"
#include "core/TickClock.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "characters/StatsCP.hpp"
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "objects/TransformationCP.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Seconds between decisions in the first phase; the constructor starts the cooldown here, and each
// phase shrinks it.
constexpr float decisionSeconds = 2.5f;
// Each phase after the first decides this much faster than the one before.
constexpr float phaseQuickening = 0.88f;
// Compounds per phase. applyPace multiplies blowPace by this value raised to the phase, so phase 2
// plays blows at 1.15² ≈ 1.32 times blowPace.
constexpr float phaseBlowQuickening = 1.15f;
// After each blow she stays open to the sword this long, marked by a gold ring round her.
constexpr float openingSeconds = 0.45f;
// Pixels; init puts the ring's origin at its middle, so setPosition centres it on her picture.
constexpr float openMarkRadius = 70.f;
constexpr float openMarkEdgePixels = 5.f;
const sf::Color openMarkColour{255, 215, 90, 230};
// A new phase is announced by her laugh and her pose: the hurt row with the picture tinted.
const char* const phaseSound = GameFiles::laugh.name;
const char* const phaseCaption = "[Boss laughs]";
const sf::Color phaseTint{255, 120, 200};

} // namespace

// Melee is listed before charm, so when both suit a distance, decide casts melee.
BossAttackCP::BossAttackCP(std::weak_ptr<GameObject> boss, std::string name, std::weak_ptr<GameObject> player)
    : Component(boss, std::move(name)),
      target(player), abilities{std::make_shared<MeleeBA>(player, boss), std::make_shared<CharmBA>(player, boss)},
      cooldown(decisionSeconds)
{
}

void BossAttackCP::init()
{
    openSeconds = 0.f;
    applyPace();
    // One flag per ability, so followOpening can see a protection end; assign clears flags left
    // from an earlier run.
    wasProtecting.assign(abilities.size(), false);
    openMark.setRadius(openMarkRadius);
    openMark.setOrigin(openMarkRadius, openMarkRadius);
    openMark.setFillColor(sf::Color::Transparent);
    openMark.setOutlineColor(openMarkColour);
    openMark.setOutlineThickness(openMarkEdgePixels);
    for (const auto& ability : abilities) {
        ability->init();
        // Counts restart with the level, since castsSoFar sums them.
        ability->casts = 0;
    }
}

void BossAttackCP::update(float dt)
{
    // Asked first, so that once she is down no decision is taken this tick and her open window is
    // dropped at the end.
    const bool down = followFall();
    timer += dt;
    // Runs before the cooldown check, so a cooldown quickened this tick already applies to it.
    followPhase();

    auto player = target.lock();
    auto boss = owner.lock();
    if (player && boss) {
        auto playerTransformation = player->getComponent<TransformationCP>();
        auto bossTransformation = boss->getComponent<TransformationCP>();
        // The boss's position plus its origin is her middle, the point the abilities cast from.
        if (!down && playerTransformation && bossTransformation && TickClock::reached(timer, cooldown))
            decide(playerTransformation->getPosition(),
                   bossTransformation->getPosition() + bossTransformation->getOrigin());
    }

    for (const auto& ability : abilities)
        ability->update(dt);
    // Runs after the abilities' update, so a protection that ended this tick opens her at once.
    followOpening(dt);
    if (down)
        openSeconds = 0.f;
}

bool BossAttackCP::followFall()
{
    auto boss = owner.lock();
    auto* stats = boss ? boss->findComponent<StatsCP>() : nullptr;
    if (!stats || stats->health > 0)
        return false;
    // Stopping what is already stopped changes nothing, so each tick of her death may ask again.
    for (const auto& ability : abilities)
        ability->stop();
    return true;
}

void BossAttackCP::applyPace()
{
    const float pace = blowPace * std::pow(phaseBlowQuickening, static_cast<float>(phase));
    for (const auto& ability : abilities)
        ability->setPace(pace);
}

void BossAttackCP::followOpening(float dt)
{
    openSeconds = std::max(0.f, openSeconds - dt);
    wasProtecting.resize(abilities.size(), false);
    for (std::size_t i = 0; i < abilities.size(); ++i) {
        const bool protecting = abilities[i]->protectsBoss();
        // Only a drop from protecting to not protecting opens her, and it resets the window to the
        // full 0.45 s rather than adding to it.
        if (wasProtecting[i] && !protecting)
            openSeconds = openingSeconds;
        wasProtecting[i] = protecting;
    }
    if (auto boss = owner.lock())
        openMark.setPosition(pictureMiddle(*boss));
}

void BossAttackCP::followPhase()
{
    auto boss = owner.lock();
    auto* stats = boss ? boss->findComponent<StatsCP>() : nullptr;
    // Needs a positive maximum to divide by; a fallen boss changes phase no more.
    if (!stats || stats->maxHealth <= 0 || stats->health <= 0)
        return;
    const float share = static_cast<float>(stats->health) / static_cast<float>(stats->maxHealth);
    int reached = 0;
    // Counts the thresholds her share is below. If phaseShares held 0.66 and 0.33, then 50 of 100
    // health (share 0.5) reaches 1.
    for (float below : phaseShares)
        reached += share < below ? 1 : 0;
    if (reached <= phase)
        return;
    // One blow can pass several thresholds; each phase passed shrinks the cooldown again, so two
    // phases from 2.5 s give 2.5 × 0.88 × 0.88 ≈ 1.94 s.
    while (phase < reached) {
        ++phase;
        cooldown *= phaseQuickening;
    }
    applyPace();
    AssetManager::play(phaseSound);
    Captions::heard(phaseCaption, pictureMiddle(*boss));
    // A blow under way keeps its row: the tint alone marks the change then.
    auto* animation = boss->findComponent<BossAnimationCP>();
    if (animation && !steady(Hit{}))
        animation->pain(Hit{});
    if (animation) {
        if (auto* sprite = animation->getSprite()) {
            sprite->setColor(phaseTint);
            animation->flashTimer = 0.f;
        }
    }
}

void BossAttackCP::decide(const sf::Vector2f& player, const sf::Vector2f& bossCentre)
{
    // Settled before the sight check, so a decision skipped for sight uses up its turn just as a
    // cast does.
    TickClock::carryOver(timer, cooldown);
    const sf::Vector2f offset = player - bossCentre;
    // A player who cannot see her is not attacked: nothing is thrown from beyond the picture.
    if ((sight.x > 0.f && std::abs(offset.x) > sight.x) || (sight.y > 0.f && std::abs(offset.y) > sight.y))
        return;
    // Warnings are cleared only when she can see the player.
    for (const auto& ability : abilities)
        ability->clearWarning();

    const float distanceSquared = offset.x * offset.x + offset.y * offset.y;
    // Only the first ability that suits is counted and cast; when none suits, nothing is cast this
    // turn.
    for (const auto& ability : abilities)
        if (ability->suits(distanceSquared)) {
            ++ability->casts;
            ability->cast(bossCentre, player);
            return;
        }
}

void BossAttackCP::appendOverlays(std::vector<const sf::Drawable*>& overlays) const
{
    if (isOpen())
        overlays.push_back(&openMark);
    for (const auto& ability : abilities)
        ability->appendWarning(overlays);
    for (const auto& ability : abilities)
        ability->appendThrown(overlays);
}

bool BossAttackCP::steady(const Hit&) const
{
    // Any protecting ability makes her steady; the hit itself is not examined.
    for (const auto& ability : abilities)
        if (ability->protectsBoss())
            return true;
    return false;
}

int BossAttackCP::castsSoFar() const
{
    int casts = 0;
    for (const auto& ability : abilities)
        casts += ability->casts;
    return casts;
}

void BossAttackCP::hashState(StateHash& hash) const
{
    // The timer goes first, then each ability's numbers in list order, so reordering the abilities
    // changes the hash.
    hash.add(timer);
    std::vector<float> state;
    for (const auto& ability : abilities)
        ability->appendState(state);
    for (float value : state)
        hash.add(value);
}
