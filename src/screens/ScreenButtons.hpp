#pragma once

#include "screens/MenuInput.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A column of menu buttons with one focus: the mouse focuses the button it moves onto and a
// left release over a button chooses it; the keyboard and the pad that plays move the focus up and down
// and choose the focused button. The focused button is outlined white, the others red.
class ScreenButtons {
public:
    struct Slot {
        std::string name;
        sf::Vector2f centre;
        // Words drawn on the button; empty when a picture of the screen's own says it.
        std::string label;
        // How tall the button is at 100 % text: a long column packs its buttons closer.
        float height = 50.f;
        // How wide, at 100 % text; 0 for the menus' usual width.
        float width = 0.f;
    };

    // A button's size at 100 % text, and how far apart a column's buttons stand; both grow with
    // the text size, so a screen spaces its column with spacing().
    static constexpr float designedWidth = 750.f;
    static constexpr float designedHeight = 50.f;
    static float spacing(float designedSpacing);
    // The labels' character size at the chosen text size.
    static unsigned int labelPixels();

    // Puts the buttons, top to bottom, replacing any earlier ones. Every button of the column is as
    // wide as the widest label needs, and at least its slot's width, both at the chosen text size. The focus stays on the button
    // of the same name if there is one (it outlives a visit), else goes to the first. A visit to a
    // screen starts here: a gamepad button held down now counts only once it is let go.
    void place(const std::vector<Slot>& slots, std::shared_ptr<sf::Font> labelFont = nullptr);
    // Restyles the buttons for this frame and answers the name of the button chosen, "" for none.
    std::string update(const sf::Vector2i& mouse, bool clicked);
    // The same with the frame's step already read (a screen that also reads left and right).
    std::string update(const sf::Vector2i& mouse, bool clicked, const MenuStep& step);
    void draw(sf::RenderTarget& target) const;

    // A button's words change (a choice that cycles through values).
    void setLabel(const std::string& name, const std::string& label);
    // Puts new buttons as place() does but within the same visit: the input's state stays, so a
    // stick still held is not read as a new push (a column that scrolls).
    void replace(const std::vector<Slot>& slots);

    const std::map<std::string, sf::RectangleShape>& getButtons() const { return buttons; }
    const std::string& focused() const { return focus; }
    // The words a button shows; empty for no such button.
    std::string labelOf(const std::string& name) const;
    void setFocus(const std::string& name) { focus = name; }
    // Whether the mouse is over the button this frame.
    bool isHovered(const std::string& name) const { return hovered == name; }
    bool isStartSelected() const { return focus == "Start"; }
    bool isExitSelected() const { return focus == "Exit"; }
    MenuInput& input() { return menuInput; }
    // The window is about to change its size or place (a display mode chosen): the pointer will
    // seem to move over the buttons though the player did not touch the mouse, so the focus stays
    // where the keys left it until the pointer moves on the desktop.
    void parkPointer();

private:
    void restyle();
    void build(const std::vector<Slot>& slots);
    float columnWidth(const std::vector<Slot>& slots) const;

    std::map<std::string, sf::RectangleShape> buttons;
    std::map<std::string, sf::Text> labels;
    std::shared_ptr<sf::Font> font;
    std::vector<std::string> order;
    std::string focus;
    std::string hovered;
    sf::Vector2i lastMouse{-1, -1};
    bool pointerParked = false;
    sf::Vector2i parkedOnDesktop;
    MenuInput menuInput;
};
