/*
 * Feeds a recording to the game in place of real input. start() swaps the live joystick backend
 * for a FrozenJoystick and has the input manager read the pointer from this player, and finish()
 * undoes both. Each beginTick() applies the pad changes and events stored for that tick, if any,
 * then advances, answering false once tickCount ticks have run.
 */
#include "replay/TapePlayer.hpp"

#include "core/InputManager.hpp"
#include "core/Joystick.hpp"

TapePlayer::TapePlayer(Recording tape, bool asFastAsPossible) : recording(std::move(tape)), fast(asFastAsPossible) {}

void TapePlayer::start(sf::RenderWindow& window)
{
    if (fast) {
        window.setVerticalSyncEnabled(false);
        window.setFramerateLimit(0);
    }
    live = Joystick::backend();
    frozen = std::make_shared<FrozenJoystick>();
    Joystick::setBackend(frozen);
    InputManager::instance().setPointerReader([this](const sf::Event&) { return pointer; });
}

bool TapePlayer::admits(const sf::Event& event, sf::RenderWindow& window)
{
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
        stopped = true;
        window.close();
    }
    // Every real event is refused, so only recorded ones reach the game.
    return false;
}

bool TapePlayer::beginTick(const std::function<void(const sf::Event&)>& handle)
{
    if (tick >= recording.tickCount)
        return false;
    if (nextInput < recording.inputCount() && recording.inputTick(nextInput) == tick) {
        const RecordedTick input = recording.input(nextInput++);
        for (const PadState& pad : input.padChanges)
            frozen->set(pad);
        for (const RecordedEvent& recorded : input.events) {
            // Set before each event, so the pointer reader answers with that event's recorded
            // position.
            pointer = recorded.pointer;
            handle(recorded.event);
        }
    }
    ++tick;
    return true;
}

void TapePlayer::finish()
{
    InputManager::instance().setPointerReader(nullptr);
    if (live)
        Joystick::setBackend(live);
}
