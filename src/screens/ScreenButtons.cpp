#include "screens/ScreenButtons.hpp"

#include "core/InputManager.hpp"

#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cmath>

namespace {

const sf::Vector2f buttonSize{750.f, 50.f};
constexpr float outlinePixels = 1.f;
// The focused button's outline is thicker, so the focus reads without colour.
constexpr float focusOutlinePixels = 3.f;
const sf::Color focusFill(36, 26, 52);
// The font is drawn in whole multiples of its 8-pixel em, so every stroke stays crisp.
constexpr unsigned int labelPixels = 32;
const sf::Color labelColour(235, 228, 210);

sf::RectangleShape makeButton(const sf::Vector2f& centre, float height)
{
    const sf::Vector2f size(buttonSize.x, height);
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

void ScreenButtons::place(const std::vector<Slot>& slots, std::shared_ptr<sf::Font> labelFont)
{
    buttons.clear();
    labels.clear();
    order.clear();
    font = std::move(labelFont);
    for (const Slot& slot : slots) {
        buttons[slot.name] = makeButton(slot.centre, slot.height);
        order.push_back(slot.name);
        if (!slot.label.empty())
            setLabel(slot.name, slot.label);
    }
    if (std::find(order.begin(), order.end(), focus) == order.end())
        focus = order.empty() ? "" : order.front();
    hovered.clear();
    // A pointer resting where the new buttons appear has not chosen one of them.
    lastMouse = InputManager::instance().getMousePosition();
    menuInput.reset();
    restyle();
}

void ScreenButtons::setLabel(const std::string& name, const std::string& label)
{
    const auto button = buttons.find(name);
    if (button == buttons.end() || !font)
        return;
    sf::Text& text = labels[name];
    text = sf::Text(label, *font, labelPixels);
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
    for (const auto& entry : buttons)
        target.draw(entry.second);
    for (const auto& entry : labels)
        target.draw(entry.second);
}
