#pragma once

#include "core/GameState.hpp"
#include "screens/ScreenButtons.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <string>

// The title screen: title music; "Start", "Options", the difficulty and "Exit" by mouse,
// keyboard or gamepad; and the gamepad's Start button switching the level's control scheme
// between keyboard and gamepad.
class MenuState : public GameState {
public:
    void init(sf::RenderWindow& window) override;
    void exit() override;
    void update(float dt) override;
    void draw() override;

    // The hint blinks: shown for the first half second, then hidden and shown a second each.
    bool isHintVisible() const;
    std::string hintMessage() const;

    const ScreenButtons& getButtons() const { return buttons; }
    const sf::Sprite& getBackground() const { return background; }
    const sf::Sprite& getGamepadIcon() const { return gamepadIcon; }
    const sf::Text& getHintText() const { return hintText; }

private:
    void refreshHint();
    // Moves the difficulty a step along Easy, Normal, Hard (round), shows it and keeps it.
    void changeDifficulty(int step);

    std::shared_ptr<sf::RenderWindow> window;
    std::shared_ptr<sf::Music> music;
    sf::Sprite background;
    sf::Sprite gamepadIcon;
    ScreenButtons buttons;
    float blinkTime = 0.f;
    // Whether this visit has already said that the font is missing.
    bool fontWarned = false;
    sf::Text hintText;
};
