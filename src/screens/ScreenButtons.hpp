#pragma once

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <map>
#include <string>

// The "Start" and "Exit" buttons of the title and end screens: mouse hover and click,
// and a gamepad selection moved by the stick of joystick 0 and confirmed with its button 0.
class ScreenButtons {
public:
    enum class Choice { None, Start, Exit };

    // Puts both buttons, centred on the given points, replacing any earlier ones. A visit to a
    // screen starts here: a gamepad button held down now counts only once it has been let go and
    // pressed again.
    void place(const sf::Vector2f& startCentre, const sf::Vector2f& exitCentre);
    // Restyles the buttons for this frame and answers the first button chosen, in visiting
    // order ("Exit", then "Start"); the buttons after a choice are left as they were.
    Choice update(const sf::Vector2i& mouse, bool clicked, bool gamepadActive);
    void draw(sf::RenderTarget& target) const;

    const std::map<std::string, sf::RectangleShape>& getButtons() const { return buttons; }
    bool isStartSelected() const { return startSelected; }
    bool isExitSelected() const { return exitSelected; }

private:
    Choice updateButton(const std::string& name, sf::RectangleShape& button, const sf::Vector2i& mouse,
                        bool clicked, bool gamepadActive, bool confirmed);

    std::map<std::string, sf::RectangleShape> buttons;
    // The gamepad selection outlives a visit to the screen.
    bool startSelected = true;
    bool exitSelected = false;
    // The confirm button as the last update saw it.
    bool confirmWasDown = false;
};
