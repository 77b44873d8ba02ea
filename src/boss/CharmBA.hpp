#pragma once

#include "boss/BossAbility.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>

class GameObject;
struct CharmIndicator;

// The thrown heart, the boss's answer to a player out of reach of her blow. It flies for up to
// three seconds; if it touches the player (the collision pass decides), the player loses
// control for one second and shows the stun icon. Drawn, it shows between where the last two
// ticks left it.
class CharmBA : public BossAbility, public sf::Drawable {
public:
    CharmBA(std::weak_ptr<GameObject> target, std::weak_ptr<GameObject> boss);

    void init() override;
    void update(float dt) override;
    // The heart has touched the player: take control away, once per heart.
    void activate() override;
    void endCharm();
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    // Throws the heart from one point at another, unless one is still in flight.
    void launch(const sf::Vector2f& from, const sf::Vector2f& to);
    // The middle ninth of the sprite: its transparent rim does not count.
    sf::FloatRect hitBox() const;

    bool suits(float) const override { return true; }
    void clearWarning() override;
    // A heart in flight is gone; a charm already on the player runs out as it would.
    void stop() override;
    // Throws a heart, and warns of it even when the last one still flies: the warning is about
    // the decision.
    void cast(const sf::Vector2f& bossCentre, const sf::Vector2f& player) override;
    void appendWarning(std::vector<const sf::Drawable*>& overlays) const override;
    void appendThrown(std::vector<const sf::Drawable*>& overlays) const override;
    void appendThrownAreas(std::vector<sf::FloatRect>& areas) const override;
    // A heart that overlaps `bounds` ends there, and charms first if `bounds` is its target's.
    void meet(const sf::FloatRect& bounds, bool target) override;
    std::optional<Flight> flight() const override;
    const char* announcement() const override { return "Dash through the heart!"; }
    void appendState(std::vector<float>& state) const override;

    std::weak_ptr<GameObject> target;
    sf::Sprite sprite;
    // The middle ninth of the sprite, written by the collision pass.
    sf::FloatRect hitRect{0.f, 0.f, 0.f, 0.f};
    float lifetime;
    float speed;
    float frameTime = 0.f;
    float animationSpeed;
    sf::Vector2f position{0.f, 0.f};
    // The whole offset to fly per second, not normalised.
    sf::Vector2f direction{0.f, 0.f};
    // Flying and drawn.
    bool active = false;
    // The charm holds the player.
    bool charming = false;
    float charmTimer;
    bool soundPlayed = false;
    // Where the heart was when the tick numbered positionTick started; only drawing reads it.
    sf::Vector2f tickStartPosition{0.f, 0.f};
    std::uint64_t positionTick = 0;
    // Keeps the sheet alive for the sprite, even if the asset store is emptied first.
    std::shared_ptr<sf::Texture> texture;
    // The warning beside the boss that a heart is on its way.
    std::shared_ptr<CharmIndicator> indicator;

private:
    void animateWarning(float dt);
    // Stuns the target or lets it go (toggleStun); false when the target cannot be stunned now.
    bool flipStun();
};
