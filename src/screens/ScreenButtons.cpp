#include "screens/ScreenButtons.hpp"

#include "core/DrawnText.hpp"
#include "core/InputManager.hpp"
#include "core/LayoutView.hpp"
#include "core/Settings.hpp"

#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float outlinePixels = 1.f;
// The focused button's outline is thicker, so the focus reads without colour.
constexpr float focusOutlinePixels = 3.f;
const sf::Color focusFill(36, 26, 52);
// The font is drawn in whole multiples of its 8-pixel em, so every stroke stays crisp.
constexpr unsigned int designedLabelPixels = 32;
const sf::Color labelColour(235, 228, 210);
// Room left and right of the widest label, and between a column and the layout's edges.
constexpr float labelInset = 24.f;
constexpr float edgeMargin = 16.f;

sf::RectangleShape makeButton(const sf::Vector2f& centre, const sf::Vector2f& size)
{
    sf::RectangleShape button(size);
    button.setOrigin(size.x / 2.f, size.y / 2.f);
    button.setFillColor(sf::Color::Black);
    button.setPosition(centre);
    return button;
}

void centreText(sf::Text& text, const sf::Vector2f& point)
{
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setOrigin(std::round(bounds.left + bounds.width / 2.f), std::round(bounds.top + bounds.height / 2.f));
    text.setPosition(std::round(point.x), std::round(point.y));
}

} // namespace

float ScreenButtons::spacing(float designedSpacing) { return designedSpacing * Settings::current().textScale(); }

unsigned int ScreenButtons::labelPixels() { return Settings::current().textPixels(designedLabelPixels); }

float ScreenButtons::columnWidth(const std::vector<Slot>& slots) const
{
    const float scale = Settings::current().textScale();
    float width = 0.f;
    for (const Slot& slot : slots) {
        width = std::max(width, (slot.width > 0.f ? slot.width : designedWidth) * scale);
        if (font && !slot.label.empty())
            width = std::max(width, sf::Text(slot.label, *font, labelPixels()).getLocalBounds().width +
                                        2.f * labelInset * scale);
    }
    return std::min(width, static_cast<float>(LayoutView::width) - 2.f * edgeMargin);
}

void ScreenButtons::place(const std::vector<Slot>& slots, std::shared_ptr<sf::Font> labelFont)
{
    font = std::move(labelFont);
    build(slots);
    // A pointer resting where the new buttons appear has not chosen one of them.
    lastMouse = InputManager::instance().getMousePosition();
    menuInput.reset();
}

void ScreenButtons::replace(const std::vector<Slot>& slots) { build(slots); }

void ScreenButtons::build(const std::vector<Slot>& slots)
{
    buttons.clear();
    labels.clear();
    order.clear();
    const float width = columnWidth(slots);
    for (const Slot& slot : slots) {
        buttons[slot.name] = makeButton(slot.centre, {width, slot.height * Settings::current().textScale()});
        order.push_back(slot.name);
        if (!slot.label.empty())
            setLabel(slot.name, slot.label);
    }
    if (std::find(order.begin(), order.end(), focus) == order.end())
        focus = order.empty() ? "" : order.front();
    hovered.clear();
    restyle();
}

std::string ScreenButtons::labelOf(const std::string& name) const
{
    const auto label = labels.find(name);
    return label == labels.end() ? std::string() : std::string(label->second.getString());
}

void ScreenButtons::setLabel(const std::string& name, const std::string& label)
{
    const auto button = buttons.find(name);
    if (button == buttons.end() || !font)
        return;
    sf::Text& text = labels[name];
    text = sf::Text(label, *font, labelPixels());
    text.setFillColor(labelColour);
    centreText(text, button->second.getPosition());
}

void ScreenButtons::parkPointer()
{
    pointerParked = true;
    parkedOnDesktop = sf::Mouse::getPosition();
}

std::string ScreenButtons::update(const sf::Vector2i& mouse, bool clicked)
{
    return update(mouse, clicked, menuInput.read());
}

std::string ScreenButtons::update(const sf::Vector2i& mouse, bool clicked, const MenuStep& step)
{
    if (order.empty())
        return "";
    // The bounds include the outline, so the hover area is a pixel wider on every side.
    hovered.clear();
    const sf::Vector2f point(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    for (const std::string& name : order) {
        sf::RectangleShape probe = buttons[name];
        probe.setOutlineThickness(outlinePixels);
        if (probe.getGlobalBounds().contains(point))
            hovered = name;
    }
    if (pointerParked && sf::Mouse::getPosition() != parkedOnDesktop)
        pointerParked = false;
    if (pointerParked)
        lastMouse = mouse;
    // Only a mouse that moves takes the focus: one resting over a button leaves the keys alone.
    if (!hovered.empty() && mouse != lastMouse)
        focus = hovered;
    lastMouse = mouse;

    const auto at = std::find(order.begin(), order.end(), focus) - order.begin();
    const auto moved = std::clamp<std::ptrdiff_t>(at + step.vertical, 0, static_cast<std::ptrdiff_t>(order.size()) - 1);
    focus = order[static_cast<std::size_t>(moved)];
    restyle();

    if (clicked && !hovered.empty())
        return hovered;
    if (step.choose)
        return focus;
    return "";
}

void ScreenButtons::restyle()
{
    for (auto& [name, button] : buttons) {
        const bool focused = name == focus;
        button.setFillColor(focused ? focusFill : sf::Color::Black);
        button.setOutlineColor(focused ? sf::Color::White : sf::Color::Red);
        button.setOutlineThickness(focused ? focusOutlinePixels : outlinePixels);
    }
}

void ScreenButtons::draw(sf::RenderTarget& target) const
{
    // An outline thinner than one of the window's pixels (a small window shows the layout shrunk)
    // can fall between the pixels and vanish: it is drawn a window pixel thick at the least.
    const sf::View& view = target.getView();
    const float windowPixels = static_cast<float>(target.getViewport(view).height);
    const float thinnest = windowPixels > 0.f ? view.getSize().y / windowPixels : 0.f;
    for (const auto& entry : buttons) {
        if (entry.second.getOutlineThickness() >= thinnest) {
            target.draw(entry.second);
            continue;
        }
        sf::RectangleShape thickened = entry.second;
        thickened.setOutlineThickness(thinnest);
        target.draw(thickened);
    }
    for (const auto& [name, label] : labels)
        DrawnText::draw(target, label, buttons.at(name).getGlobalBounds());
}
