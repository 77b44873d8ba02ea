/*
 * Turns window events into per-frame keyboard and mouse state kept in ordered maps: what went
 * down, what came up, and what is held. handleEvent fills the tables as events arrive. resetFrame
 * clears only the down and up edges, while held entries last until a release or a focus loss.
 * Pointer positions come from an installed reader, else from the bound window scaled to the
 * layout, else from the event's own coordinates.
 */
#include "core/InputManager.hpp"
#include "core/Locator.hpp"

#include "core/LayoutView.hpp"

#include <SFML/Window/Mouse.hpp>

namespace {

// init gives these keys entries up front, so keysHeld lists them, all false, before any of them is
// touched.
const sf::Keyboard::Key preRegisteredKeys[] = {
    sf::Keyboard::W,     sf::Keyboard::A,    sf::Keyboard::S,   sf::Keyboard::D,      sf::Keyboard::Space,
    sf::Keyboard::Num1,  sf::Keyboard::Num2, sf::Keyboard::Up,  sf::Keyboard::Left,   sf::Keyboard::Down,
    sf::Keyboard::Right, sf::Keyboard::Home, sf::Keyboard::End, sf::Keyboard::PageUp, sf::Keyboard::PageDown,
    sf::Keyboard::Enter, sf::Keyboard::Q,    sf::Keyboard::E,   sf::Keyboard::LAlt,   sf::Keyboard::RControl,
};

// Sets every entry to false but keeps it, so the key stays listed in keysHeld; reset erases the
// entries instead.
template <typename Table>
void clearTable(Table& table)
{
    for (auto& entry : table)
        entry.second = false;
}

} // namespace

InputManager& InputManager::instance() { return Locator::get<InputManager>(); }

void InputManager::init(sf::RenderWindow& target)
{
    // Without repeat a held key sends one KeyPressed, so keysPressed is true only for the frame
    // the key went down.
    target.setKeyRepeatEnabled(false);
    for (sf::Keyboard::Key key : preRegisteredKeys) {
        keysPressed[key] = false;
        keysReleased[key] = false;
        heldKeyTable[key] = false;
    }
    for (int b = 0; b < sf::Mouse::ButtonCount; ++b) {
        auto button = static_cast<sf::Mouse::Button>(b);
        mouseButtonsPressed[button] = false;
        mouseButtonsReleased[button] = false;
        heldButtonTable[button] = false;
    }
    mousePosition = {0, 0};
    focused = true;
}

void InputManager::handleEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::KeyPressed:
        // A keyboard or mouse press takes over from the gamepad, so padInUse reads false until the
        // pad is used again; releases leave it as it is.
        padUsedLast = false;
        keysPressed[event.key.code] = true;
        heldKeyTable[event.key.code] = true;
        break;
    case sf::Event::KeyReleased:
        keysReleased[event.key.code] = true;
        heldKeyTable[event.key.code] = false;
        break;
    case sf::Event::MouseButtonPressed:
        padUsedLast = false;
        mouseButtonsPressed[event.mouseButton.button] = true;
        heldButtonTable[event.mouseButton.button] = true;
        break;
    case sf::Event::MouseButtonReleased:
        mouseButtonsReleased[event.mouseButton.button] = true;
        heldButtonTable[event.mouseButton.button] = false;
        break;
    case sf::Event::MouseMoved:
    // A resize moves the layout under a pointer that stayed still, so its layout position is read
    // again.
    case sf::Event::Resized:
        readPointer(event, mousePosition);
        break;
    // Keys let go of in another window send their release there, so whatever was held when the
    // focus left would stay held for good: a player back from alt-tab would run on by themselves.
    case sf::Event::LostFocus:
        focused = false;
        clearTable(heldKeyTable);
        clearTable(heldButtonTable);
        break;
    case sf::Event::GainedFocus:
        focused = true;
        break;
    default:
        break;
    }
}

void InputManager::readPointer(const sf::Event& event, sf::Vector2i& position) const
{
    if (pointerReader)
        position = pointerReader(event);
    else if (window)
        // The screens place their buttons in the layout, so the pointer is read in it too.
        position = LayoutView::toLayout(sf::Mouse::getPosition(*window), window->getSize());
    else if (event.type == sf::Event::MouseMoved)
        position = {event.mouseMove.x, event.mouseMove.y};
}

void InputManager::resetFrame()
{
    // An edge set by handleEvent reads true until this runs.
    clearTable(keysPressed);
    clearTable(keysReleased);
    clearTable(mouseButtonsPressed);
    clearTable(mouseButtonsReleased);
}

// operator[] adds a key it has not seen as not held, which is why these queries are not const.
bool InputManager::isKeyDown(sf::Keyboard::Key key) { return heldKeyTable[key]; }
bool InputManager::isKeyPressed(sf::Keyboard::Key key) { return keysPressed[key]; }
bool InputManager::isKeyReleased(sf::Keyboard::Key key) { return keysReleased[key]; }

std::optional<sf::Keyboard::Key> InputManager::anyKeyPressed() const
{
    for (const auto& [key, pressed] : keysPressed)
        if (pressed)
            return key;
    return std::nullopt;
}
bool InputManager::isMouseButtonPressed(sf::Mouse::Button button) { return mouseButtonsPressed[button]; }
bool InputManager::isMouseButtonReleased(sf::Mouse::Button button) { return mouseButtonsReleased[button]; }
bool InputManager::isMouseButtonDown(sf::Mouse::Button button) { return heldButtonTable[button]; }

void InputManager::reset()
{
    keysPressed.clear();
    heldKeyTable.clear();
    keysReleased.clear();
    mouseButtonsPressed.clear();
    mouseButtonsReleased.clear();
    heldButtonTable.clear();
    mousePosition = {0, 0};
    focused = true;
    padUsedLast = false;
    window = nullptr;
    pointerReader = nullptr;
}
