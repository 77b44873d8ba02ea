#pragma once

#include "objects/GraphicsCP.hpp"

#include <SFML/System/Vector2.hpp>

#include <vector>

class GameObject;
class World;

// A picture on the floor that a player walks into: a door, a lantern, a flask. Its sheet holds its
// frames side by side; it stands with its middle at `middle` and asks its world each tick which
// player, if any, touches it.
class TouchableCP : public GraphicsCP {
public:
    TouchableCP(const sf::Texture& texture, std::weak_ptr<GameObject> owner, std::string id, const sf::Vector2f& middle,
                int frames);

    void init() override;
    const sf::Vector2f& middle() const { return centre; }
    int frame() const { return shown; }

    // How near a player's middle must come to the middle of the thing to touch it.
    static constexpr float reachPixels = 40.f;

protected:
    // The first player whose middle is within reach, or nullptr; borrowed for this tick.
    GameObject* touchingPlayer();
    World* world() const;
    void show(int frame);

private:
    sf::Vector2f centre;
    int frames;
    int shown = 0;
    std::vector<GameObject*> nearby;
};
