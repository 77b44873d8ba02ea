#pragma once

#include "core/GameState.hpp"
#include "screens/OptionsPanel.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <memory>

// The options screen, reached from the title: the title's picture dimmed behind the player's
// settings; "Back" returns to the title.
class OptionsState : public GameState {
public:
    void init(sf::RenderWindow& window) override;
    void exit() override;
    void update(float dt) override;
    void draw() override;

    const OptionsPanel& getPanel() const { return panel; }

private:
    std::shared_ptr<sf::RenderWindow> window;
    sf::Sprite background;
    sf::RectangleShape dim;
    OptionsPanel panel;
};
