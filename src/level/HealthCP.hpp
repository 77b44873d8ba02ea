#pragma once

#include "level/TouchableCP.hpp"

// A flask of health on the floor: a player who touches it while hurt drinks it, healed by `heal`
// up to the most health and never above; then it is gone. A player at full health leaves it.
class HealthCP : public TouchableCP {
public:
    HealthCP(const sf::Texture& texture, std::weak_ptr<GameObject> owner, std::string id, const sf::Vector2f& middle,
             int heal);

    void init() override;
    void update(float dt) override;
    bool isTaken() const { return taken; }

private:
    int heal;
    bool taken = false;
};
