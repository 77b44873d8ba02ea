/*
 * This is a lantern touchable with a two-frame sheet. When the level starts, init lights it again
 * if the campaign's kept checkpoint is this lantern's starting place. Update then lights it the
 * first time a player touches it and stores that place.
 */
#include "level/CheckpointCP.hpp"

#include "characters/CampaignRun.hpp"

namespace {

constexpr int darkFrame = 0;
constexpr int litFrame = 1;
// The hero starts again just below the lantern, its 48-pixel box centred under it.
const sf::Vector2f startBelowMiddle(-24.f, 16.f);

} // namespace

CheckpointCP::CheckpointCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name,
                           const sf::Vector2f& middle)
    : TouchableCP(texture, std::move(ownerObject), std::move(name), middle, 2)
{
}

// For a middle of (100, 200) this returns (76, 216).
sf::Vector2f CheckpointCP::startingPlace() const { return middle() + startBelowMiddle; }

void CheckpointCP::init()
{
    TouchableCP::init();
    const auto& kept = CampaignRun::shared().checkpoint;
    // Exact float equality holds here because the kept value came from this same expression.
    lit = kept && *kept == startingPlace();
    show(lit ? litFrame : darkFrame);
}

void CheckpointCP::update(float)
{
    // Once lit, a lantern ignores further touches, so its checkpoint is written only once.
    if (lit || !touchingPlayer())
        return;
    lit = true;
    show(litFrame);
    CampaignRun::shared().checkpoint = startingPlace();
}
