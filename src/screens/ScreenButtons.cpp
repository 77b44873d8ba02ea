#include "screens/ScreenButtons.hpp"

#include "core/Joystick.hpp"

namespace {

const sf::Vector2f buttonSize{750.f, 50.f};
constexpr float outlinePixels = 1.f;
constexpr unsigned int screenJoystick = 0;
constexpr unsigned int confirmButton = 0;
// Axis positions run from -100 to 100; a push past a fifth of the way moves the selection.
constexpr float axisFullScale = 100.f;
constexpr float stickThreshold = 0.2f;

const char* const startName = "Start";
const char* const exitName = "Exit";

sf::RectangleShape makeButton(const sf::Vector2f& centre)
{
    sf::RectangleShape button(buttonSize);
    button.setOrigin(buttonSize.x / 2.f, buttonSize.y / 2.f);
    button.setFillColor(sf::Color::Black);
    button.setPosition(centre);
    return button;
}

} // namespace

void ScreenButtons::place(const sf::Vector2f& startCentre, const sf::Vector2f& exitCentre)
{
    buttons[startName] = makeButton(startCentre);
    buttons[exitName] = makeButton(exitCentre);
    confirmWasDown = Joystick::isButtonPressed(screenJoystick, confirmButton);
}

ScreenButtons::Choice ScreenButtons::update(const sf::Vector2i& mouse, bool clicked, bool gamepadActive)
{
    // A press, not a held button: the dash button still held when the level ended must not
    // choose on the screen that follows it.
    const bool down = Joystick::isButtonPressed(screenJoystick, confirmButton);
    const bool confirmed = down && !confirmWasDown;
    confirmWasDown = down;
    for (auto& [name, button] : buttons) {
        Choice choice = updateButton(name, button, mouse, clicked, gamepadActive, confirmed);
        if (choice != Choice::None)
            return choice;
    }
    return Choice::None;
}

ScreenButtons::Choice ScreenButtons::updateButton(const std::string& name, sf::RectangleShape& button,
                                                  const sf::Vector2i& mouse, bool clicked, bool gamepadActive,
                                                  bool confirmed)
{
    const bool isStart = name == startName;
    button.setFillColor(sf::Color::Black);
    button.setOutlineColor(sf::Color::Red);
    button.setOutlineThickness(outlinePixels);

    // The bounds include the outline, so the hover area is a pixel wider on every side.
    if (button.getGlobalBounds().contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y))) {
        button.setOutlineColor(sf::Color::White);
        if (!clicked)
            return Choice::None;
        return isStart ? Choice::Start : Choice::Exit;
    }
    if (!gamepadActive)
        return Choice::None;

    const float y = Joystick::getAxisPosition(screenJoystick, sf::Joystick::Y) / axisFullScale;
    if (startSelected && isStart) {
        button.setOutlineColor(sf::Color::White);
        if (confirmed)
            return Choice::Start;
    }
    if (y >= stickThreshold) {
        exitSelected = true;
        startSelected = false;
    } else if (y <= -stickThreshold) {
        startSelected = true;
        exitSelected = false;
    }
    if (exitSelected) {
        button.setOutlineColor(isStart ? sf::Color::Red : sf::Color::White);
        if (confirmed)
            return Choice::Exit;
    }
    return Choice::None;
}

void ScreenButtons::draw(sf::RenderTarget& target) const
{
    for (const auto& entry : buttons)
        target.draw(entry.second);
}
