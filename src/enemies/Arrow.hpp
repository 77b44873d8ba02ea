#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

class GameObject;
class WallGrid;
class World;

// One arrow an archer has loosed: it flies straight at its speed until a wall stops it (it
// sticks and splinters in a small burst) or it finds a hero, who takes it through the one damage
// path; a hero whose dash lets it through is passed by, and the arrow flies on. The sword does not
// cut arrows: a step aside or a dash is the answer to them.
class Arrow {
public:
    enum class Phase { Flying, Bursting, Spent };
    // What a tick of flight came to, for the archer's sounds and counts.
    enum class Event { None, StruckWall, StruckHero, Dodged, FellShort };

    // `direction` is a unit vector; `from` is where the tip starts.
    Arrow(const sf::Vector2f& from, const sf::Vector2f& direction, float speed, int damage);

    // Moves the arrow one tick and settles what it meets: walls (stops there), the heroes of
    // `world` (a Hit from `shooter`, borrowed for this call, may be nullptr).
    Event fly(float dt, const WallGrid& walls, const World& world, const GameObject* shooter);
    // The arrow (shaft, head, fletching) or its burst, as quads appended to `into`.
    void appendQuads(sf::VertexArray& into) const;

    Phase phase() const { return state; }
    const sf::Vector2f& tip() const { return at; }
    const sf::Vector2f& direction() const { return heading; }
    float speed() const { return pixelsPerSecond; }
    int damage() const { return blow; }
    // Seconds since it was loosed.
    float age() const { return flown; }

private:
    // Whether the tip's way this tick crosses a hero's body, and which.
    GameObject* heroOnTheWay(const World& world, const sf::Vector2f& from, const sf::Vector2f& to) const;

    sf::Vector2f at;
    sf::Vector2f heading;
    float pixelsPerSecond;
    int blow;
    Phase state = Phase::Flying;
    float flown = 0.f;
    float bursting = 0.f;
    // The hero a dash let the arrow through: passed, never struck later in the same flight.
    const GameObject* passed = nullptr;
};

// Appends a square of `size` pixels round `centre` as one quad: a splinter, a dot of an aim line.
void appendSquare(sf::VertexArray& into, const sf::Vector2f& centre, float size, const sf::Color& colour);
