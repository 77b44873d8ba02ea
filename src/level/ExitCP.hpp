#pragma once

#include "level/TouchableCP.hpp"

// A level's way out, drawn as a door in the wall: shut until the level opens it (the level's rule,
// told each tick through setOpen), then open, and a player who walks into it while it is open
// is posted to the world as having reached it. Its sheet: shut, open.
class ExitCP : public TouchableCP {
public:
    ExitCP(const sf::Texture& texture, std::weak_ptr<GameObject> owner, std::string id, const sf::Vector2f& middle);

    void init() override;
    void update(float dt) override;

    void setOpen(bool open);
    bool isOpen() const { return open; }

private:
    bool open = false;
    bool reached = false;
};
