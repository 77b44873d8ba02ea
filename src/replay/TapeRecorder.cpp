/*
 * Records a run by putting a frozen joystick backend in place of the live one on start(). Each
 * tick samples every pad slot from the live backend, then gives the sample to both the game and
 * the writer. finish() closes the file and puts the live backend back. Events are written along
 * with the pointer position.
 */
#include "replay/TapeRecorder.hpp"

#include "core/InputManager.hpp"
#include "core/Joystick.hpp"

TapeRecorder::TapeRecorder(const std::string& path, const std::string& gameVersion, std::uint64_t seed,
                           const std::vector<Recording::GameLine>& gameLines)
    : writer(path, gameVersion, seed, gameLines)
{
}

void TapeRecorder::start(sf::RenderWindow&)
{
    // Kept so that finish() can put it back. Until then the game reads only the frozen pads.
    live = Joystick::backend();
    frozen = std::make_shared<FrozenJoystick>();
    Joystick::setBackend(frozen);
}

void TapeRecorder::handled(const sf::Event& event)
{
    // The input manager has just read the pointer for this event, if it needed it.
    writer.event({event, InputManager::instance().getMousePosition()});
}

bool TapeRecorder::beginTick(const std::function<void(const sf::Event&)>&)
{
    if (live) {
        live->update();
        for (unsigned int joystick = 0; joystick < JoystickBackend::slotCount; ++joystick) {
            const PadState pad = FrozenJoystick::sample(*live, joystick);
            frozen->set(pad);
            writer.pad(pad);
        }
    }
    // Runs whether or not a live backend exists, so every tick is counted.
    writer.tick();
    return true;
}

void TapeRecorder::finish()
{
    writer.finish();
    if (live)
        Joystick::setBackend(live);
}
