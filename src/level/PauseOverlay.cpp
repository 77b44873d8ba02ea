#include "level/PauseOverlay.hpp"
#include "characters/GameFiles.hpp"

#include "core/AssetManager.hpp"
#include "core/DrawnText.hpp"
#include "core/Settings.hpp"
#include "core/InputManager.hpp"
#include "core/LayoutView.hpp"
#include "screens/PadPrompt.hpp"
#include "screens/ScreenPictures.hpp"

#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
// In the capitals every other screen writes in.
const char* const headingText = "PAUSED";
const char* const hintText = "BACK TO THIS WINDOW TO PLAY ON";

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
// Round the menu's column at larger text: the heading and the note grow downwards from the
// heading's top, the buttons keep under them and above the pad's buttons at the foot.
constexpr float columnGap = 16.f;
constexpr float footMargin = 24.f;
constexpr float padGlyphPixels = 48.f;
// The capitals' share of the character size.
constexpr float capitalShare = 7.f / 8.f;

float scale() { return Settings::current().textScale(); }
float capitals(unsigned int designedPixels)
{
    return static_cast<float>(Settings::current().textPixels(designedPixels)) * capitalShare;
}
float menuHeadingCentre()
{
    return menuHeadingY - capitals(headingPixels) / (2.f * scale()) + capitals(headingPixels) / 2.f;
}
float noteCentre()
{
    return std::max(noteY,
                    menuHeadingCentre() + capitals(headingPixels) / 2.f + columnGap + capitals(hintPixels) / 2.f);
}
float promptCentre()
{
    return std::max(padPromptY, static_cast<float>(LayoutView::height) - footMargin - padGlyphPixels * scale() / 2.f);
}

// The menu's buttons at 100 % text stand where their slots say; larger, they keep between the note
// and the pad's buttons.
void fitColumn(std::vector<ScreenButtons::Slot>& slots)
{
    if (slots.empty())
        return;
    const float spacing = slots.size() > 1 ? slots[1].centre.y - slots[0].centre.y : buttonSpacing;
    const std::vector<float> centres = screen::column(
        slots.size(), slots.front().centre.y, spacing, noteCentre() + capitals(hintPixels) / 2.f + columnGap,
        std::min(promptCentre() - padGlyphPixels * scale() / 2.f - columnGap,
                 static_cast<float>(LayoutView::height) - footMargin));
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i].centre.y = centres[i];
}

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
    heading = sf::Text(headingText, *font, Settings::current().textPixels(headingPixels));
    heading.setFillColor(headingColour);
    hint = sf::Text(hintText, *font, Settings::current().textPixels(hintPixels));
    hint.setFillColor(hintColour);
}

void PauseOverlay::setNote(const std::string& words)
{
    noteWords = words;
    note = font ? sf::Text(words, *font, Settings::current().textPixels(hintPixels)) : sf::Text();
    note.setFillColor(noteColour);
    centreOn(note, {menuX(), noteCentre()});
}

void PauseOverlay::openMenu()
{
    shown = Mode::Menu;
    const float x = menuX();
    buttons.setFocus("Resume");
    std::vector<ScreenButtons::Slot> slots = {{"Resume", {x, firstButtonY}, "RESUME"},
                                              {"Options", {x, firstButtonY + buttonSpacing}, "OPTIONS"},
                                              {"Title", {x, firstButtonY + 2.f * buttonSpacing}, "BACK TO TITLE"}};
    fitColumn(slots);
    buttons.place(slots, font);
    if (font) {
        menuHeading = sf::Text(headingText, *font, Settings::current().textPixels(headingPixels));
        menuHeading.setFillColor(headingColour);
        centreOn(menuHeading, {x, menuHeadingCentre()});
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
    dim.setSize(sf::Vector2f(size));
    // On the screen layout, so the words grow with the window.
    const sf::Vector2f centre = LayoutView::centre();
    centreOn(heading, centre);
    centreOn(hint, centre + sf::Vector2f(0.f, capitals(headingPixels) / 2.f + hintGapPixels * scale()));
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
                DrawnText::draw(target, menuHeading);
                DrawnText::draw(target, note);
                if (PadPrompt::shown())
                    PadPrompt::draw(target, *font, {menuX(), promptCentre()},
                                    {{PadButton::South, "CHOOSE"}, {PadButton::East, "RESUME"}});
            }
            buttons.draw(target);
        } else {
            options.draw(target);
        }
    } else if (font) {
        target.setView(LayoutView::screenView(size));
        DrawnText::draw(target, heading);
        DrawnText::draw(target, hint);
    }
    target.setView(levelView);
}
