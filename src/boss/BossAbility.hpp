#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>
#include <vector>

class GameObject;

// One of the boss's attacks against one player, owned and scheduled by BossAttackCP: what it
// draws (its warning, what it throws), when it is chosen, and whether it keeps the boss steady.
// Everything outside the boss asks an ability through these queries, never by its type.
class BossAbility {
public:
    explicit BossAbility(std::string id);
    virtual ~BossAbility() = default;

    virtual void init() {}
    virtual void update(float) {}
    // Melee: start the blow. Charm: the heart has touched the player.
    virtual void activate() {}

    // Whether the ability answers a decision taken with the player this far from the boss's
    // middle (squared, world pixels). The scheduler casts the first of its list that does.
    virtual bool suits(float distanceSquared) const = 0;
    // A decision was taken: the last one's warning goes.
    virtual void clearWarning() {}
    // The boss has fallen: what is under way ends without effect, and its warning goes with it.
    virtual void stop() { clearWarning(); }
    // Cast by a decision, from the boss's middle at where the player stands; shows its warning.
    virtual void cast(const sf::Vector2f& bossCentre, const sf::Vector2f& player) = 0;

    // Its warning while it shows, and what it throws while that flies.
    virtual void appendWarning(std::vector<const sf::Drawable*>&) const {}
    virtual void appendThrown(std::vector<const sf::Drawable*>&) const {}

    // Whether the boss takes a blow without flinching at this moment, because of this ability.
    virtual bool protectsBoss() const { return false; }

    // The hit box of what it throws; a wall elsewhere cannot end it.
    virtual void appendThrownAreas(std::vector<sf::FloatRect>&) const {}
    // What it throws may meet `bounds`: a wall, or (target) the player it was thrown at.
    virtual void meet(const sf::FloatRect&, bool) {}

    // What it throws, while it flies: where it is, how far it goes in a second, how long it
    // flies on, and the bounds of its picture.
    struct Flight {
        sf::Vector2f position;
        sf::Vector2f velocity;
        float secondsLeft = 0.f;
        sf::FloatRect picture;
    };
    virtual std::optional<Flight> flight() const { return std::nullopt; }
    // A blow announced that has not landed yet; whether its warning shows, and the column the
    // warning shows meanwhile.
    virtual bool isWindingUp() const { return false; }
    virtual bool warningShown() const { return false; }
    virtual int warningColumn() const { return 0; }
    // While a blow is announced, the seconds until it lands, as its warning's filling shows them;
    // negative otherwise.
    virtual float secondsToImpact() const { return -1.f; }
    // Whether its blow would reach `player` if it landed now.
    virtual bool reaches(const GameObject&) const { return false; }
    // Its blows landed since the level began, and how many of them the player avoided.
    virtual int blowsLanded() const { return 0; }
    virtual int blowsAvoided() const { return 0; }
    // The words that explain it to the player the first time it is cast.
    virtual const char* announcement() const = 0;
    // The numbers that make up its state, for a run's state hash.
    virtual void appendState(std::vector<float>&) const {}
    // Sets how much its blow takes, for a map that tunes it; an ability without a blow ignores it.
    virtual void setBlowDamage(int) {}
    // Sets how fast its blow plays against its own pace (the level's difficulty); the lower, the
    // longer its warning shows.
    virtual void setPace(float) {}

    const std::string& getId() const { return id; }

    // How many times the scheduler cast it since the level began.
    int casts = 0;

private:
    std::string id;
};
