/*
 * Tracks gamepads through a shared Pads record reached via Locator, which holds the backend and
 * each slot's reading at the previous and the current update. update() shifts the current reading
 * into the previous one and reads every slot again as a button mask and a mask of pushed sticks.
 * It compares the two readings to find new input, and the slot that has it becomes the active pad.
 * The queries read only the active slot, and held also leaves out the buttons a menu took.
 */
#include "core/Joystick.hpp"
#include "core/Locator.hpp"

#include "core/InputManager.hpp"
#include "core/SdlJoystick.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// A stick counts as used when it is pushed this far: past any drift, short of a deliberate push.
constexpr float usedStickPush = 0.5f;
// Only these four axes are checked for a push, and a stick's index here is its bit in
// pushedSticks.
constexpr PadAxis sticks[] = {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX, PadAxis::RightY};

// A button's enum value is its bit position, so the masks hold buttons numbered 0 to 31.
std::uint32_t bitOf(PadButton button) { return 1u << static_cast<unsigned int>(button); }

struct PadMemory {
    bool connected = false;
    std::uint32_t buttons = 0;
    std::uint8_t pushedSticks = 0; // bit n: sticks[n] past usedStickPush
};

struct Pads {
    std::shared_ptr<JoystickBackend> device;
    std::array<PadMemory, JoystickBackend::slotCount> before{};
    std::array<PadMemory, JoystickBackend::slotCount> now{};
    // Per slot, buttons a menu took: not held until let go.
    std::array<std::uint32_t, JoystickBackend::slotCount> taken{};
    std::optional<unsigned int> active;
    bool lost = false;

    JoystickBackend& backend()
    {
        // The real pads are opened only when something asks for them.
        if (!device)
            device = std::make_shared<SdlJoystick>();
        return *device;
    }
};

Pads& pads() { return Locator::get<Pads>(); }

PadMemory read(JoystickBackend& backend, unsigned int pad)
{
    PadMemory memory;
    memory.connected = backend.isConnected(pad);
    if (!memory.connected)
        return memory;
    for (unsigned int b = 0; b < padButtonCount; ++b)
        if (backend.isButtonPressed(pad, static_cast<PadButton>(b)))
            memory.buttons |= 1u << b;
    // fabs counts both directions: an axis at -0.6 or at 0.6 is pushed, while one at 0.4 is not.
    for (std::size_t s = 0; s < std::size(sticks); ++s)
        if (std::fabs(backend.getAxisPosition(pad, sticks[s])) >= usedStickPush)
            memory.pushedSticks |= static_cast<std::uint8_t>(1u << s);
    return memory;
}

} // namespace

bool Joystick::isConnected(unsigned int pad) { return pads().backend().isConnected(pad); }

bool Joystick::isButtonPressed(unsigned int pad, PadButton button)
{
    return pads().backend().isButtonPressed(pad, button);
}

float Joystick::getAxisPosition(unsigned int pad, PadAxis axis) { return pads().backend().getAxisPosition(pad, axis); }

PadStyle Joystick::style(unsigned int pad) { return pads().backend().style(pad); }

void Joystick::update()
{
    Pads& state = pads();
    JoystickBackend& backend = state.backend();
    backend.update();
    state.before = state.now;
    std::optional<unsigned int> used;
    // When several slots have new input in the same tick, the lowest slot wins.
    for (unsigned int pad = 0; pad < JoystickBackend::slotCount; ++pad) {
        const PadMemory& before = state.before[pad];
        PadMemory& now = state.now[pad] = read(backend, pad);
        // Frees taken buttons once they are let go. With taken 0b101 and 0b001 held, taken becomes
        // 0b001, so the button at bit 2 reads as held again on its next press.
        state.taken[pad] &= now.buttons;
        // Only bits that are set now and were clear before count: before 0b0110 and now 0b0011
        // give 0b0001.
        const bool newPress = (now.buttons & ~before.buttons) != 0;
        const bool newPush = (now.pushedSticks & ~before.pushedSticks) != 0;
        if (!used && (newPress || newPush))
            used = pad;
    }
    // Checked before the active pad can change, so lost reports this update's unplugging even when
    // another pad takes over below.
    state.lost = state.active && !state.now[*state.active].connected;
    if (used) {
        state.active = used;
        InputManager::instance().notePadUsed();
    } else if (!state.active || state.lost) {
        state.active.reset();
        for (unsigned int pad = 0; pad < JoystickBackend::slotCount && !state.active; ++pad)
            if (state.now[pad].connected)
                state.active = pad;
    }
}

std::optional<unsigned int> Joystick::active() { return pads().active; }

bool Joystick::held(PadButton button)
{
    const Pads& state = pads();
    return state.active && (state.now[*state.active].buttons & ~state.taken[*state.active] & bitOf(button)) != 0;
}

void Joystick::takeHeld()
{
    Pads& state = pads();
    if (state.active)
        state.taken[*state.active] = state.now[*state.active].buttons;
}

bool Joystick::pressed(PadButton button)
{
    const Pads& state = pads();
    if (!state.active)
        return false;
    const unsigned int pad = *state.active;
    // Compares against the previous update only, so a press reads true for one tick however long
    // the button is held.
    return (state.now[pad].buttons & ~state.before[pad].buttons & bitOf(button)) != 0;
}

float Joystick::axis(PadAxis which)
{
    const auto pad = active();
    return pad ? getAxisPosition(*pad, which) : 0.f;
}

std::optional<PadButton> Joystick::anyPressed()
{
    for (unsigned int b = 0; b < padButtonCount; ++b)
        if (pressed(static_cast<PadButton>(b)))
            return static_cast<PadButton>(b);
    return std::nullopt;
}

PadStyle Joystick::activeStyle()
{
    const auto pad = active();
    return pad ? style(*pad) : PadStyle::Xbox;
}

bool Joystick::activeLost() { return pads().lost; }

void Joystick::rumble(float strength, unsigned int milliseconds)
{
    if (const auto pad = active())
        pads().backend().rumble(*pad, strength, milliseconds);
}

void Joystick::setBackend(std::shared_ptr<JoystickBackend> backend)
{
    Pads& state = pads();
    state.device = std::move(backend);
    // What the old backend held says nothing about the new one's pads.
    state.before = state.now = {};
    state.taken = {};
    state.active.reset();
    state.lost = false;
}

std::shared_ptr<JoystickBackend> Joystick::backend()
{
    // Creates the default device first when none is installed, so the pointer returned is never
    // empty.
    pads().backend();
    return pads().device;
}
