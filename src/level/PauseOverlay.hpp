#pragma once

#include "screens/OptionsPanel.hpp"
#include "screens/ScreenButtons.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <string>

// What the level shows over itself while it is paused: the picture dimmed, "Paused" in the
// middle and how to go on. Paused by the player (P, or the gamepad's Start), it is a menu
// instead: "Resume", "Options" (the options panel over the level) and "Back to title".
class PauseOverlay {
public:
    enum class Mode { FocusLost, Menu, Options };

    // Reads the game's font and sets the words; without the font the overlay only dims.
    void load();
    // Fits the overlay to a window of that size.
    void layout(const sf::Vector2u& windowSize);
    // Draws over the level and gives the target its view back.
    void drawTo(sf::RenderTarget& target) const;

    // Shows the player's pause menu, its focus on "Resume"; or leaves it.
    void openMenu();
    void closeMenu()
    {
        shown = Mode::FocusLost;
        setNote("");
    }
    // A line under the menu's heading, until the menu closes (why the level paused itself).
    void setNote(const std::string& words);
    const std::string& noteText() const { return noteWords; }
    bool isMenuOpen() const { return shown != Mode::FocusLost; }
    Mode mode() const { return shown; }
    // One frame of the menu; answers "Resume", "Title" or "" as the player chose.
    std::string updateMenu(float dt);

    const sf::Text& title() const { return heading; }
    const ScreenButtons& getButtons() const { return buttons; }
    const OptionsPanel& getOptions() const { return options; }

private:
    std::shared_ptr<sf::Font> font;
    sf::RectangleShape dim;
    sf::Text heading;
    sf::Text hint;
    sf::Text menuHeading;
    sf::Text note;
    std::string noteWords;
    sf::Vector2u size;
    Mode shown = Mode::FocusLost;
    ScreenButtons buttons;
    OptionsPanel options;
};
