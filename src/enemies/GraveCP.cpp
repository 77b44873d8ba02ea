#include "enemies/GraveCP.hpp"

#include "enemies/SpawnerCP.hpp"
#include "objects/GameObject.hpp"

namespace {

constexpr int sheetColumns = 4;
// The grave is drawn at twice its sheet's size, like the characters.
constexpr float graveScale = 2.f;
// How long before a release the grave stirs, how fast it rocks meanwhile, and how long it stays
// open after the skeleton has come out.
constexpr float stirSeconds = 0.75f;
constexpr float stirFrameSeconds = 0.1f;
constexpr float openSeconds = 0.3f;

} // namespace

GraveCP::GraveCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name,
                 const sf::Vector2f& middle)
    : GraphicsCP(texture, std::move(ownerObject), std::move(name)), centre(middle)
{
}

void GraveCP::init()
{
    const sf::Vector2u size = sprite->getTexture() ? sprite->getTexture()->getSize() : sf::Vector2u();
    const int width = static_cast<int>(size.x) / sheetColumns;
    sprite->setTextureRect(sf::IntRect(0, 0, width, static_cast<int>(size.y)));
    sprite->setOrigin(static_cast<float>(width / 2), static_cast<float>(size.y / 2));
    sprite->setScale(graveScale, graveScale);
    sprite->setPosition(centre);
    shown = -1;
    sinceRelease = openSeconds;
    stirClock = 0.f;
    enemiesOut = 0;
    show(Resting);
}

void GraveCP::update(float dt)
{
    auto object = owner.lock();
    const SpawnerCP* spawner = object ? object->findComponent<SpawnerCP>() : nullptr;
    if (!spawner)
        return;
    const int out = (spawner->firstSlotActive ? 1 : 0) + (spawner->secondSlotActive ? 1 : 0);
    if (out > enemiesOut)
        sinceRelease = 0.f;
    enemiesOut = out;

    // The spawner releases when its timer reaches spawnTime with a slot free.
    const bool slotFree = out < static_cast<int>(spawner->enemies.size());
    const bool aboutToRelease = slotFree && spawner->timer >= spawner->spawnTime - stirSeconds;
    if (sinceRelease < openSeconds) {
        show(Opening);
    } else if (aboutToRelease) {
        stirClock += dt;
        show(static_cast<int>(stirClock / stirFrameSeconds) % 2 == 0 ? StirringA : StirringB);
    } else {
        stirClock = 0.f;
        show(Resting);
    }
    sinceRelease += dt;
}

void GraveCP::show(int frame)
{
    if (frame == shown)
        return;
    shown = frame;
    sf::IntRect rect = sprite->getTextureRect();
    rect.left = frame * rect.width;
    sprite->setTextureRect(rect);
}
