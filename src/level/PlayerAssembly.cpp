#include "level/LevelBuilder.hpp"

#include "core/GameStateManager.hpp"
#include "characters/GameSettings.hpp"
#include "level/LevelDifficulty.hpp"
#include "characters/Kinds.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"
#include "objects/SpriteRenderCP.hpp"
#include "objects/TransformationCP.hpp"
#include "physics/RectCollisionCP.hpp"
#include "physics/RigidBodyCP.hpp"
#include "characters/AnimatedGraphicsCP.hpp"
#include "player/ControlsUI.hpp"
#include "player/DashCP.hpp"
#include "player/DecisionHandlerCP.hpp"
#include "player/MovementInputWASDCP.hpp"
#include "player/PlayerAttackCP.hpp"
#include "player/RumbleCP.hpp"
#include "characters/StatsCP.hpp"
#include "characters/StatusEffectCP.hpp"

namespace {

constexpr int playerInitialRow = static_cast<int>(Player_Animationtype::IdleRight);
constexpr float colliderScale = 1.f;

const char* const sheetName = "PlayerTexture";
const char* const keyboardPictureName = "keyboardControls";
const char* const keyboardPictureFile = "Assets\\UI\\Keyboard.png";
const char* const gamepadPictureName = "gamepadControls";
const char* const gamepadPictureFile = "Assets\\UI\\Gamepad.png";
const char* const stunName = "stun";
const char* const stunFile = "Assets\\UI\\stun.png";

} // namespace

void LevelBuilder::createPlayer(const tiled::Object& object, const tiled::Layer& objectLayer)
{
    const schema::ObjectKind& kind = *schema::find("Player");
    if (!hasProperties(object, schema::requiredNames(kind, false)))
        return;
    const auto& properties = object.properties;

    // PlayerNr 1 makes "Player1"; only 0 to 9 give a digit.
    const char suffix = static_cast<char>('0' + properties.getInt("PlayerNr"));
    auto player = std::make_shared<GameObject>(std::string("Player") + suffix, Kinds::player());

    const int animationSpeed = properties.getInt("AnimationSpeed");
    const int attackRange = properties.getInt("AttackRange");
    // The controls come first: what the player asks for in a tick moves them in that tick.
    // Keys and pad alike, whichever the player takes up: the player's own keys and buttons, as the
    // settings had them when the level was built. The pad that plays is the one used last.
    const KeyBindings& keys = GameSettings::current().keys;
    const PadBindings& pad = GameSettings::current().pad;
    player->addComponent(std::make_shared<MovementInputWASDCP>(player, "MovementInputCP", keys));
    player->addComponent(
        std::make_shared<DashCP<ActionTrigger>>(ActionTrigger{keys.dash, pad.dash}, animationSpeed, player, "DashCP"));
    player->addComponent(std::make_shared<PlayerAttackCP<ActionTrigger>>(player, "PlayerAttackCP", attackRange,
                                                                         ActionTrigger{keys.sword, pad.sword}));

    const sf::Vector2f start(static_cast<float>(object.x), static_cast<float>(object.y));
    auto transformation = std::make_shared<TransformationCP>(start, player, "PlayerTransformationCP");
    transformation->setBaseSpeed(static_cast<float>(properties.getInt("Velocity")));
    player->addComponent(transformation);

    const std::vector<int> frames = framesOf(player->getId());
    const auto sheet =
        characterSheet(sheetName, mapTexture(properties.getString(kind.textureProperty)), object, frames);
    player->addComponent(std::make_shared<PlayerAnimationCP>(player, "PlayerSpriteCP", *sheet, frames,
                                                             static_cast<float>(animationSpeed), playerInitialRow));

    // The collider is the map object's box, not the sprite's.
    const sf::Vector2f size(static_cast<float>(object.width), static_cast<float>(object.height));
    player->addComponent(std::make_shared<RectCollisionCP>(properties.getBool("isTrigger"), player, "PlayerCollisionCP",
                                                           size, colliderScale));

    addRigidBody(player, "PlayerRigidBodyCP");

    player->addComponent(
        std::make_shared<SpriteRenderCP>(player, "PlayerRenderCP", window, objectLayer.properties.getInt("LayerNr")));

    // The sheet of the controls, for the device in hand.
    const auto keyboardPicture = textureOnce(keyboardPictureName, keyboardPictureFile);
    const auto padPicture = textureOnce(gamepadPictureName, gamepadPictureFile);
    auto controls =
        std::make_shared<ControlsUI>(player, "ControlsUI", *keyboardPicture, window, GameSettings::current().keys);
    controls->padPicture = padPicture.get();
    player->addComponent(controls);

    player->addComponent(std::make_shared<DecisionHandlerCP>(player, "PlayerDecisionHandlerCP"));
    auto stats = std::make_shared<StatsCP>(player, "PlayerStatsCP", properties.getInt("Health"),
                                           properties.getInt("Damage"), "Player");
    stats->damageTakenFactor = LevelDifficulty::of(GameSettings::current().difficulty).damageTaken;
    player->addComponent(stats);

    // The player's health is shown on the level's HUD, in a corner of its own, not over the
    // head where the skeletons' bars crowd round it.
    const auto stun = textureOnce(stunName, stunFile);
    player->addComponent(std::make_shared<StatusEffectCP>(*stun, player, "StatusEffectCP"));
    player->addComponent(std::make_shared<RumbleCP>(player, "RumbleCP"));

    world.add(player);
}
