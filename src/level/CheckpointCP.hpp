#pragma once

#include "level/TouchableCP.hpp"

// A lantern that lights when a player touches it: the campaign's level then starts again there
// after a death (CampaignRun::checkpoint), with full health. A lantern lit before the retry is lit
// from the start. Its sheet: dark, lit.
class CheckpointCP : public TouchableCP {
public:
    CheckpointCP(const sf::Texture& texture, std::weak_ptr<GameObject> owner, std::string id,
                 const sf::Vector2f& middle);

    void init() override;
    void update(float dt) override;

    bool isLit() const { return lit; }
    // Where a player starts again from this lantern: beside it, its position as a player's.
    sf::Vector2f startingPlace() const;

private:
    bool lit = false;
};
