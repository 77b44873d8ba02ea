/*
 * Checks each way a player can be set up for dodging: a dash bound to a keyboard key, a dash bound
 * to a key plus a pad button, or no dash at all. Each case builds a fresh player and compares
 * `slipsThroughNow` against the expected protection and `canDodge` against whether a dash was
 * added.
 */
#include "objects/GameObject.hpp"
#include "player/DashCP.hpp"
#include "support/TestKinds.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Device { None, Keyboard, Gamepad };

// Templated on the trigger, so one helper builds both the key-only and the key-plus-pad `DashCP`,
// with `invulnerable` set before the component is attached.
template <typename T>
void giveDash(const std::shared_ptr<GameObject>& player, T trigger, bool invulnerable)
{
    auto dash = std::make_shared<DashCP<T>>(trigger, 10, player, "DashCP");
    dash->invulnerable = invulnerable;
    player->addComponent(dash);
}

TEST(Dash, ProtectsWhileInvulnerableAndLeavesAPlayerWithoutOneAlone)
{
    struct Case {
        const char* name;
        Device dash;
        bool invulnerable;
        bool protects;
    };
    const Case cases[] = {
        {"keyboard dash, invulnerable", Device::Keyboard, true, true},
        {"keyboard dash, vulnerable", Device::Keyboard, false, false},
        {"keys-and-pad dash, invulnerable", Device::Gamepad, true, true},
        {"keys-and-pad dash, vulnerable", Device::Gamepad, false, false},
        {"no dash", Device::None, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = makeNamedObject("Player1");
        if (c.dash == Device::Keyboard)
            giveDash(player, sf::Keyboard::Space, c.invulnerable);
        else if (c.dash == Device::Gamepad)
            giveDash(player, ActionTrigger{sf::Keyboard::Space, PadButton::South}, c.invulnerable);
        EXPECT_EQ(slipsThroughNow(*player), c.protects);
        EXPECT_EQ(canDodge(*player), c.dash != Device::None);
    }
}

} // namespace
