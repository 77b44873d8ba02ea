#include "boss/BossAttackCP.hpp"

#include "objects/StateHash.hpp"

#include "boss/CharmBA.hpp"
#include "boss/MeleeBA.hpp"
#include "core/TickClock.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

namespace {

constexpr float decisionSeconds = 2.5f;

} // namespace

BossAttackCP::BossAttackCP(std::weak_ptr<GameObject> boss, std::string name, std::weak_ptr<GameObject> player)
    : Component(boss, std::move(name)),
      target(player), abilities{std::make_shared<MeleeBA>(player, boss), std::make_shared<CharmBA>(player, boss)},
      cooldown(decisionSeconds)
{
}

void BossAttackCP::init()
{
    for (const auto& ability : abilities) {
        ability->init();
        ability->casts = 0;
    }
}

void BossAttackCP::update(float dt)
{
    timer += dt;

    auto player = target.lock();
    auto boss = owner.lock();
    if (player && boss) {
        auto playerTransformation = player->getComponent<TransformationCP>();
        auto bossTransformation = boss->getComponent<TransformationCP>();
        if (playerTransformation && bossTransformation && TickClock::reached(timer, cooldown))
            decide(playerTransformation->getPosition(),
                   bossTransformation->getPosition() + bossTransformation->getOrigin());
    }

    for (const auto& ability : abilities)
        ability->update(dt);
}

void BossAttackCP::decide(const sf::Vector2f& player, const sf::Vector2f& bossCentre)
{
    for (const auto& ability : abilities)
        ability->clearWarning();
    TickClock::carryOver(timer, cooldown);

    const sf::Vector2f offset = player - bossCentre;
    const float distanceSquared = offset.x * offset.x + offset.y * offset.y;
    for (const auto& ability : abilities)
        if (ability->suits(distanceSquared)) {
            ++ability->casts;
            ability->cast(bossCentre, player);
            return;
        }
}

void BossAttackCP::appendOverlays(std::vector<const sf::Drawable*>& overlays) const
{
    for (const auto& ability : abilities)
        ability->appendWarning(overlays);
    for (const auto& ability : abilities)
        ability->appendThrown(overlays);
}

bool BossAttackCP::steady(const Hit&) const
{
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
    hash.add(timer);
    std::vector<float> state;
    for (const auto& ability : abilities)
        ability->appendState(state);
    for (float value : state)
        hash.add(value);
}
