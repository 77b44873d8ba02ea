/*
 * This is a door touchable with two frames. The level calls setOpen each tick to choose the frame.
 * While the door is open, the first player who touches it makes update post ExitReached to the
 * world.
 */
#include "level/ExitCP.hpp"

#include "objects/GameObject.hpp"
#include "objects/World.hpp"

namespace {

constexpr int shutFrame = 0;
constexpr int openFrame = 1;

} // namespace

ExitCP::ExitCP(const sf::Texture& texture, std::weak_ptr<GameObject> ownerObject, std::string name,
               const sf::Vector2f& middle)
    : TouchableCP(texture, std::move(ownerObject), std::move(name), middle, 2)
{
}

void ExitCP::init()
{
    TouchableCP::init();
    // Each start of the level shuts the door and allows a new ExitReached.
    open = false;
    reached = false;
}

void ExitCP::setOpen(bool opened)
{
    open = opened;
    show(open ? openFrame : shutFrame);
}

void ExitCP::update(float)
{
    if (!open || reached)
        return;
    GameObject* player = touchingPlayer();
    if (!player)
        return;
    // Setting this before posting keeps the event to one per level start.
    reached = true;
    world()->post({WorldEvent::Type::ExitReached, player});
}
