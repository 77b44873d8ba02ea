#pragma once

#include "objects/GraphicsCP.hpp"

#include <SFML/System/Vector2.hpp>

// The grave a spawner's skeletons rise from: it rests while the spawner waits, stirs for a
// moment before it releases a skeleton and opens as the skeleton comes out, so the player sees
// where the next enemy will stand before it is there. Reads its object's SpawnerCP.
class GraveCP : public GraphicsCP {
public:
    // `centre` is where the picture's middle stands in the world.
    GraveCP(const sf::Texture& texture, std::weak_ptr<GameObject> owner, std::string id, const sf::Vector2f& centre);

    void init() override;
    void update(float dt) override;

    enum Frame { Resting = 0, StirringA = 1, StirringB = 2, Opening = 3 };
    // The frame shown now.
    int frame() const { return shown; }
    const sf::Vector2f& middle() const { return centre; }

private:
    void show(int frame);

    sf::Vector2f centre;
    int shown = Resting;
    // Seconds since the spawner last released a skeleton, as long as the opening shows.
    float sinceRelease = 0.f;
    float stirClock = 0.f;
    int enemiesOut = 0;
};
