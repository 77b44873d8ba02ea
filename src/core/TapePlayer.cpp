/*
 * Replays a Recording as an InputTape. start() swaps the live joystick backend for a
 * FrozenJoystick and makes pointer reads answer the recorded position. frameTime() hands out the
 * duration of frame `next`, and deliver() then applies that frame's pad changes and events and
 * advances `next`, so the two pair up per frame. finish() puts the live backend back.
 */
#include "core/TapePlayer.hpp"

#include "core/InputManager.hpp"
#include "core/Joystick.hpp"

#include <SFML/System/Sleep.hpp>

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
    wall.restart();
}

std::optional<float> TapePlayer::frameTime(float)
{
    if (next >= recording.frames.size())
        return std::nullopt;
    const float seconds = recording.frames[next].seconds;
    if (!fast) {
        // Keep to the recorded pace overall; a slow frame is made up by the following ones.
        const double ahead = recordedSeconds - static_cast<double>(wall.getElapsedTime().asSeconds());
        // Example: 2.0 s recorded so far against 1.9 s of wall time sleeps 0.1 s; once wall time
        // is ahead, nothing sleeps.
        if (ahead > 0.0)
            sf::sleep(sf::seconds(static_cast<float>(ahead)));
    }
    recordedSeconds += seconds;
    return seconds;
}

bool TapePlayer::admits(const sf::Event& event, sf::RenderWindow& window)
{
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
        stopped = true;
        window.close();
    }
    // Every live event is refused, Escape and Close included, after they have stopped playback.
    return false;
}

void TapePlayer::deliver(const std::function<void(const sf::Event&)>& handle)
{
    if (next >= recording.frames.size())
        return;
    const RecordedFrame& frame = recording.frames[next++];
    for (const PadState& pad : frame.padChanges)
        frozen->set(pad);
    for (const RecordedEvent& recorded : frame.events) {
        // Set before each handle call, so the pointer reader installed in start() reports that
        // event's recorded position.
        pointer = recorded.pointer;
        handle(recorded.event);
    }
}

void TapePlayer::finish()
{
    InputManager::instance().setPointerReader(nullptr);
    if (live)
        Joystick::setBackend(live);
}
