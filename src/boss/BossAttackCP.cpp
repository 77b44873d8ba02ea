#include "boss/BossAttackCP.hpp"

#include "boss/CharmBA.hpp"
#include "core/TickClock.hpp"
#include "boss/CharmIndicator.hpp"
#include "boss/MeleeBA.hpp"
#include "boss/MeleeIndicator.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

namespace {

constexpr float meleeRangePixels = 150.f;
constexpr float decisionSeconds = 2.5f;
constexpr float heartLifetimeSeconds = 3.f;

} // namespace

BossAttackCP::BossAttackCP(std::weak_ptr<GameObject> boss, std::string name, std::weak_ptr<GameObject> player)
    : Component(boss, std::move(name)),
      target(player),
      meleeAbility(std::make_shared<MeleeBA>(player, boss)),
      charmAbility(std::make_shared<CharmBA>(player)),
      charmIndicator(std::make_shared<CharmIndicator>(boss)),
      meleeIndicator(std::make_shared<MeleeIndicator>(boss)),
      meleeRangeSquared(meleeRangePixels * meleeRangePixels),
      cooldown(decisionSeconds)
{
}

void BossAttackCP::init()
{
    charmAbility->init();
    charmIndicator->init();
    meleeIndicator->init();
    blowsAnnounced = 0;
    heartsAnnounced = 0;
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

    meleeAbility->update(dt);
    charmAbility->update(dt);
    animateIndicators(dt);
}

void BossAttackCP::decide(const sf::Vector2f& player, const sf::Vector2f& bossCentre)
{
    charmIndicator->visible = false;
    meleeIndicator->visible = false;
    meleeIndicator->frame = 0;
    TickClock::carryOver(timer, cooldown);

    const sf::Vector2f offset = player - bossCentre;
    const float distanceSquared = offset.x * offset.x + offset.y * offset.y;
    if (distanceSquared < meleeRangeSquared) {
        if (auto melee = std::dynamic_pointer_cast<MeleeBA>(meleeAbility)) {
            meleeIndicator->visible = true;
            melee->activate();
            ++blowsAnnounced;
        }
    } else {
        launchCharm(bossCentre, player);
        // Shown even when the last heart is still flying: the warning is about the decision.
        charmIndicator->visible = true;
        ++heartsAnnounced;
    }
}

void BossAttackCP::launchCharm(const sf::Vector2f& from, const sf::Vector2f& to)
{
    auto charm = std::dynamic_pointer_cast<CharmBA>(charmAbility);
    if (!charm || charm->active)
        return;
    charm->active = true;
    charm->lifetime = heartLifetimeSeconds;
    charm->frameTime = 0.f;
    charm->position = from;
    // The whole offset per second: the heart reaches the player's spot after one second.
    charm->direction = to - from;
}

void BossAttackCP::animateIndicators(float dt)
{
    charmIndicator->frameTime += dt * charmIndicator->animationSpeed;
    const int column = static_cast<int>(charmIndicator->frameTime) % charmIndicator->frameCount;
    const sf::IntRect charmCell = charmIndicator->sprite.getTextureRect();
    charmIndicator->sprite.setTextureRect(sf::IntRect(column * charmCell.width, 0, charmCell.width, charmCell.height));

    const sf::IntRect meleeCell = meleeIndicator->sprite.getTextureRect();
    meleeIndicator->sprite.setTextureRect(
        sf::IntRect(meleeIndicator->frame * meleeCell.width, 0, meleeCell.width, meleeCell.height));
}

void BossAttackCP::appendOverlays(std::vector<const sf::Drawable*>& overlays) const
{
    if (charmIndicator->visible)
        overlays.push_back(&charmIndicator->sprite);
    if (meleeIndicator->visible)
        overlays.push_back(&meleeIndicator->sprite);
    const auto* charm = dynamic_cast<const CharmBA*>(charmAbility.get());
    if (charm && charm->active)
        overlays.push_back(charm);
}
