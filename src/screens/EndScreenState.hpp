#pragma once

#include "core/GameState.hpp"
#include "screens/ScreenButtons.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the victory and defeat screens share: a picture, the run just played with the best time,
// and where to go from here, chosen by mouse, keyboard or pad. A map played alone offers "Start"
// (play it again, written "RESTART") and "Exit" on a victory; a campaign's won level offers "Next" (focused),
// "Retry" (from the level's start) and "Title", its last level "Retry" and "Title" with the
// campaign's time; every defeat offers "Retry" (from the level's last checkpoint) and "Title". The two screens differ only in
// what they load and play on the way in and out.
class EndScreenState : public GameState {
public:
    void update(float dt) override;
    void draw() override;

    // Watches the level's map while this screen is on show; answers true when it has started the
    // level again (this screen is then gone).
    using MapWatch = std::function<bool(sf::RenderWindow& window, float dt)>;
    void setMapWatch(MapWatch watch) { mapWatch = std::move(watch); }

    const ScreenButtons& getButtons() const { return buttons; }
    const sf::Sprite& getBackground() const { return background; }
    // The run's lines as drawn, label and value ("TIME", "1:23.45"); "NEW BEST", or why the time
    // was not kept, stands alone.
    const std::vector<std::pair<std::string, std::string>>& getRunLines() const { return runLines; }

protected:
    // Fits the view, loads the pictures (the background from `backgroundFile`) and places
    // the pictures and buttons.
    void build(sf::RenderWindow& target, const std::string& backgroundFile, bool victory);
    // Loads a short sound into the store and plays it once.
    static void playSound(const std::string& name, const std::string& file);
    // Drops everything that points into the asset store, then empties the store.
    void release();

    std::shared_ptr<sf::RenderWindow> window;
    std::shared_ptr<sf::Music> music;

private:
    sf::Sprite background;
    ScreenButtons buttons;
    // The buttons under the run's panel.
    void placeButtons(bool victory);
    // How many buttons the screen shows after a run won or lost, and how tall their column is.
    static std::size_t victoryButtons(bool won);
    static float buttonsHeight(std::size_t count);
    // The campaign's lines on its last victory: its time and its best.
    void describeCampaign(const std::string& difficulty);
    MapWatch mapWatch;
    // The run that led here, and the best time, as lines of words.
    void describeRun();
    std::vector<std::pair<std::string, std::string>> runLines;
    // The first of the lines that say the time was not kept, if any.
    std::size_t firstWarning = std::string::npos;
    std::vector<sf::Text> runTexts;
    sf::RectangleShape runPanel;
};
