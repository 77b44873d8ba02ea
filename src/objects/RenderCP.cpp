#include "objects/RenderCP.hpp"
#include "core/DrawnText.hpp"

#include "core/Locator.hpp"

RenderCP::RenderCP(int drawLayer, std::weak_ptr<GameObject> ownerObject, std::string name,
                   std::weak_ptr<sf::RenderWindow> target)
    : Component(std::move(ownerObject), std::move(name)), window(target.lock()), layer(drawLayer)
{
}

namespace {

// The process's count of draw calls, kept with its other services.
struct DrawCallCount {
    std::size_t count = 0;
};

} // namespace

std::size_t& RenderCP::submittedDrawCalls() { return Locator::get<DrawCallCount>().count; }

void RenderCP::submit(sf::RenderTarget& target, const sf::Drawable& drawable, const sf::RenderStates& states)
{
    ++submittedDrawCalls();
    // Words on the floor are measured like every other text the game shows.
    if (const auto* text = dynamic_cast<const sf::Text*>(&drawable))
        DrawnText::draw(target, *text, states);
    else
        target.draw(drawable, states);
}

void RenderCP::submit(sf::RenderTarget& target, const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                      const sf::RenderStates& states)
{
    ++submittedDrawCalls();
    target.draw(vertices, count, type, states);
}
