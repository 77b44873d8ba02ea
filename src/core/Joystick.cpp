#include "core/Joystick.hpp"
#include "core/Locator.hpp"

namespace {

class DeviceJoystick : public JoystickBackend {
public:
    bool isConnected(unsigned int joystick) override { return sf::Joystick::isConnected(joystick); }
    bool isButtonPressed(unsigned int joystick, unsigned int button) override
    {
        return sf::Joystick::isButtonPressed(joystick, button);
    }
    float getAxisPosition(unsigned int joystick, sf::Joystick::Axis axis) override
    {
        return sf::Joystick::getAxisPosition(joystick, axis);
    }
    void update() override { sf::Joystick::update(); }
};

struct Backend {
    std::shared_ptr<JoystickBackend> device = std::make_shared<DeviceJoystick>();
};

std::shared_ptr<JoystickBackend>& backendSlot() { return Locator::get<Backend>().device; }

} // namespace

bool Joystick::isConnected(unsigned int joystick) { return backendSlot()->isConnected(joystick); }

bool Joystick::isButtonPressed(unsigned int joystick, unsigned int button)
{
    return backendSlot()->isButtonPressed(joystick, button);
}

float Joystick::getAxisPosition(unsigned int joystick, sf::Joystick::Axis axis)
{
    return backendSlot()->getAxisPosition(joystick, axis);
}

void Joystick::update() { backendSlot()->update(); }

void Joystick::setBackend(std::shared_ptr<JoystickBackend> backend)
{
    backendSlot() = backend ? std::move(backend) : std::make_shared<DeviceJoystick>();
}

std::shared_ptr<JoystickBackend> Joystick::backend() { return backendSlot(); }
