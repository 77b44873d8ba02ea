#pragma once

#include "characters/GameSettings.hpp"
#include "screens/ScreenButtons.hpp"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The player's settings as a column of rows on the screen layout: music and effects volume
// (sliders), display mode, vertical sync, difficulty, the six keys (set by pressing the key), the
// pad's four buttons (set by pressing the button), the sticks' dead zone, rumble, screen shake,
// game speed, text size, captions and "Back". Every change takes effect at once and is written to
// the settings file. The column grows with the text size and scrolls when its rows do not all
// fit. The title's options screen and the level's pause menu both show it.
class OptionsPanel {
public:
    // Builds the rows from GameSettings::current(); without a font the rows show no words.
    void open(std::shared_ptr<sf::Font> font);
    // One frame of the player's input; answers whether "Back" was chosen.
    bool update(float dt);
    void draw(sf::RenderTarget& target) const;

    const ScreenButtons& getButtons() const { return buttons; }
    // What a row shows as its value ("80%", "WINDOWED", "LEFT ALT", "PRESS A KEY").
    std::string valueOf(const std::string& row) const;
    // The line under the rows: why a key was refused, or how to set one; else, while the changes
    // cannot be kept, why.
    const std::string& message() const { return messageText.empty() ? notKeptText : messageText; }
    // The action waiting for its key, if any ("dash").
    const std::string& waitingFor() const { return waiting; }
    // The action waiting for its pad button, if any ("sword").
    const std::string& waitingForButton() const { return waitingPad; }
    // The rows in sight: the first one's index and how many.
    std::size_t firstRowShown() const { return firstShown; }
    std::size_t rowsShown() const { return shownCount; }

private:
    struct Row {
        std::string name;  // the button's name
        std::string title; // what the row is called on screen
    };

    void applyChange(const GameSettings& before);
    void step(const std::string& row, int direction);
    void takeKey(sf::Keyboard::Key key);
    void takeButton(PadButton button);
    bool dragSlider();
    void refreshTexts();
    // Puts the rows in sight as buttons, the focused one among them.
    void placeRows(bool newVisit);
    // Scrolls the column so the row of that index is in sight.
    void showRow(long index);
    // A click on a mark beside the column scrolls it a page; answers whether it did.
    bool scrollByMark(const sf::Vector2i& mouse);
    sf::FloatRect scrollMark(bool up) const;
    float rowY(std::size_t index) const;
    std::size_t rowIndex(const std::string& name) const;
    void say(const std::string& text);

    std::shared_ptr<sf::Font> font;
    std::vector<Row> rows;
    ScreenButtons buttons;
    std::vector<sf::Text> titles;
    std::vector<sf::Text> values;
    std::vector<sf::RectangleShape> sliderTracks;
    std::vector<sf::RectangleShape> sliderFills;
    std::vector<sf::ConvexShape> scrollMarks;
    sf::Text heading;
    std::vector<sf::Text> messageLines;
    std::size_t firstShown = 0;
    std::size_t shownCount = 0;
    std::string messageText;
    std::string notKeptText;
    float messageSeconds = 0.f;
    std::string waiting;
    std::string waitingPad;
};
