#include "level/PauseOverlay.hpp"
#include "characters/GameFiles.hpp"

#include "core/AssetManager.hpp"
#include "core/InputManager.hpp"
#include "core/LayoutView.hpp"
#include "screens/PadPrompt.hpp"

#include <SFML/Graphics/View.hpp>

#include <cmath>

namespace {

const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
const char* const headingText = "Paused";
const char* const hintText = "back to this window to play on";

// Two thirds dark: the level stays readable behind the words.
const sf::Color dimColour(10, 6, 16, 170);
const sf::Color headingColour(245, 236, 214);
const sf::Color hintColour(170, 164, 190);
// The font is drawn in whole multiples of its 8-pixel em, so every stroke stays crisp.
constexpr unsigned int headingPixels = 96;
constexpr unsigned int hintPixels = 32;
constexpr float hintGapPixels = 40.f;
// The menu's column, on the screen layout.
constexpr float menuHeadingY = 360.f;
constexpr float noteY = 430.f;
const sf::Color noteColour(255, 196, 120);
constexpr float firstButtonY = 500.f;
// The menu stands in the left part of the picture: the hero, in the middle, stays in sight.
constexpr float menuLeftOfCentre = 540.f;
constexpr float buttonSpacing = 80.f;
constexpr float padPromptY = firstButtonY + 3.f * buttonSpacing;

void centreOn(sf::Text& text, const sf::Vector2f& point)
{
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setOrigin(std::round(bounds.left + bounds.width / 2.f), std::round(bounds.top + bounds.height / 2.f));
    text.setPosition(std::round(point.x), std::round(point.y));
}

float menuX() { return LayoutView::centre().x - menuLeftOfCentre; }

} // namespace

void PauseOverlay::load()
{
    font = AssetManager::fontOnce(fontName, fontFile);
    dim.setFillColor(dimColour);
    size = sf::Vector2u();
    if (!font)
        return;
    heading = sf::Text(headingText, *font, headingPixels);
    heading.setFillColor(headingColour);
    hint = sf::Text(hintText, *font, hintPixels);
    hint.setFillColor(hintColour);
}

void PauseOverlay::setNote(const std::string& words)
{
    noteWords = words;
    note = font ? sf::Text(words, *font, hintPixels) : sf::Text();
    note.setFillColor(noteColour);
    centreOn(note, {menuX(), noteY});
}

void PauseOverlay::openMenu()
{
    shown = Mode::Menu;
    const float x = menuX();
    buttons.setFocus("Resume");
    buttons.place({{"Resume", {x, firstButtonY}, "RESUME"},
                   {"Options", {x, firstButtonY + buttonSpacing}, "OPTIONS"},
                   {"Title", {x, firstButtonY + 2.f * buttonSpacing}, "BACK TO TITLE"}},
                  font);
    if (font) {
        menuHeading = sf::Text(headingText, *font, headingPixels);
        menuHeading.setFillColor(headingColour);
        centreOn(menuHeading, {x, menuHeadingY});
    }
}

std::string PauseOverlay::updateMenu(float dt)
{
    if (shown == Mode::Options) {
        if (options.update(dt)) {
            openMenu();
            buttons.setFocus("Options");
        }
        return "";
    }
    if (shown != Mode::Menu)
        return "";
    auto& input = InputManager::instance();
    const MenuStep step = buttons.input().read();
    const std::string chosen =
        buttons.update(input.getMousePosition(), input.isMouseButtonReleased(sf::Mouse::Left), step);
    // The pad's back button leaves the menu as "Resume" does.
    if (step.back)
        return "Resume";
    if (chosen == "Options") {
        shown = Mode::Options;
        options.open(font);
        return "";
    }
    return chosen;
}

void PauseOverlay::layout(const sf::Vector2u& windowSize)
{
    if (windowSize == size)
        return;
    size = windowSize;
    const sf::Vector2f extent(size);
    dim.setSize(extent);
    const sf::Vector2f centre = extent / 2.f;
    centreOn(heading, centre);
    centreOn(hint, centre + sf::Vector2f(0.f, static_cast<float>(headingPixels) / 2.f + hintGapPixels));
}

void PauseOverlay::drawTo(sf::RenderTarget& target) const
{
    const sf::View levelView = target.getView();
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    target.draw(dim);
    if (shown != Mode::FocusLost) {
        // The menu stands on the screen layout, like the title's, where the mouse is measured.
        target.setView(LayoutView::screenView(size));
        if (shown == Mode::Menu) {
            if (font) {
                target.draw(menuHeading);
                target.draw(note);
                if (PadPrompt::shown())
                    PadPrompt::draw(target, *font, {menuX(), padPromptY},
                                    {{PadButton::South, "CHOOSE"}, {PadButton::East, "RESUME"}});
            }
            buttons.draw(target);
        } else {
            options.draw(target);
        }
    } else if (font) {
        target.draw(heading);
        target.draw(hint);
    }
    target.setView(levelView);
}
