#pragma once

#include "core/GameState.hpp"
#include "screens/ScreenButtons.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <string>
#include <vector>

// The level select: one button per level of the campaign, top to bottom, each with its title,
// the best time at the difficulty played and whether it is won; a level not yet open shows as
// locked and cannot be chosen. "Back" (or the pad's east button, or Escape) returns to the title.
// Mouse, keys and pad as in every menu.
class LevelSelectState : public GameState {
public:
    void init(sf::RenderWindow& window) override;
    void exit() override;
    void update(float dt) override;
    void draw() override;

    const ScreenButtons& getButtons() const { return buttons; }
    // The words on a level's button, as drawn.
    static std::string labelOf(std::size_t index);

private:
    std::shared_ptr<sf::RenderWindow> window;
    sf::Sprite background;
    ScreenButtons buttons;
    sf::Text heading;
    sf::Text note;
    float noteSeconds = 0.f;
    float noteY = 0.f;
};
