/*
 * Drives the game as a person at the keyboard who plays in spells, some handed to the scripted
 * PlayerBot and some spent mashing keys, with every choice drawn from one seeded generator. Each
 * act call first releases the keys tapped last frame. On any screen but Gameplay it clicks Start
 * after a random look; on the level it goes on with the current spell or starts a new one. Mashing
 * changes the held movement keys through setHeld, which posts only the differences, and taps
 * swing, dash or stray keys for one frame. letGo releases both its own keys and the bot's, so no
 * key stays held across a switch.
 */
#include "RandomPlayer.hpp"
#include "characters/Kinds.hpp"

#include "Events.hpp"
#include "GameSession.hpp"
#include "level/GameplayState.hpp"
#include "objects/GameObject.hpp"
#include "objects/TransformationCP.hpp"

#include <cmath>
#include <iterator>
#include <vector>

namespace {

using Key = sf::Keyboard::Key;

// Spells of play, in frames (1/60 s): the scripted way or key mashing, half and half.
constexpr int shortestSpellFrames = 120;
constexpr int longestSpellFrames = 900;
constexpr double followChance = 0.5;
// On an end screen, how long the player looks before clicking "Start".
constexpr int shortestLookFrames = 20;
constexpr int longestLookFrames = 180;
// Per frame while mashing.
constexpr double changeMoveChance = 1.0 / 20.0;
constexpr double standStillShare = 0.2;
constexpr double secondKeyChance = 0.5;
constexpr double swingChance = 1.0 / 25.0;
constexpr double swingChanceInReach = 1.0 / 6.0;
constexpr double dashChance = 1.0 / 90.0;
// Keys the game does not use, pressed now and then as fingers do.
constexpr double strayKeyChance = 1.0 / 600.0;
constexpr float reachPixels = 110.f;

const Key moveKeys[] = {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D};
const Key strayKeys[] = {sf::Keyboard::Q,    sf::Keyboard::E,  sf::Keyboard::Enter,
                         sf::Keyboard::Num1, sf::Keyboard::Up, sf::Keyboard::RControl};

} // namespace

RandomPlayer::RandomPlayer(GameSession& game, unsigned int seed) : session(game), random(seed), bot(game) {}

bool RandomPlayer::chance(double probability)
{
    // One uniform draw in [0, 1), so a probability of 0 never passes and a probability of 1 always
    // does.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < probability;
}

// Both ends are included: between(0, 3) can pick any of the four movement keys.
int RandomPlayer::between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

void RandomPlayer::act()
{
    // Releasing last frame's taps first keeps each swing, dash or stray key down for exactly one
    // frame.
    for (Key key : tapped)
        session.post(events::keyReleased(key));
    tapped.clear();

    // Off the level it holds nothing, and spellFrames 0 makes the next frame on a level start a
    // fresh spell.
    if (session.currentScreen() != "Gameplay") {
        letGo();
        spellFrames = 0;
        // A look length is drawn once per visit to a screen; -1 marks that none is drawn yet.
        if (lookFrames < 0)
            lookFrames = between(shortestLookFrames, longestLookFrames);
        // The counter is decremented after it is read, so a look of 20 clicks on the 21st call,
        // the one that reads 0.
        if (lookFrames-- == 0) {
            // Leaving the menu is the first start, not a restart; any other screen counts one
            // restart.
            restartCount += session.currentScreen() != "Menu" ? 1 : 0;
            session.clickStart();
            lookFrames = -1;
        }
        return;
    }
    lookFrames = -1;

    // startSpell sets the count after this decrement, so a spell of n frames lasts n + 1 calls,
    // the starting call included.
    if (spellFrames-- <= 0)
        startSpell();
    if (following)
        bot.act();
    else
        mashKeys();
}

void RandomPlayer::startSpell()
{
    letGo();
    // An even chance of following the bot for this spell; letGo above drops whatever the last
    // spell held.
    following = chance(followChance);
    spellFrames = between(shortestSpellFrames, longestSpellFrames);
}

void RandomPlayer::mashKeys()
{
    // About once in 20 frames the movement changes; on other frames the held keys stay as they
    // are.
    if (chance(changeMoveChance)) {
        std::set<Key> keys;
        // One change in five holds no movement key and stands still.
        if (!chance(standStillShare)) {
            // One key or two, opposite pairs included: the game must cope with any of them.
            keys.insert(moveKeys[between(0, 3)]);
            if (chance(secondKeyChance))
                keys.insert(moveKeys[between(0, 3)]);
        }
        setHeld(keys);
    }
    // With a skeleton or the boss within reach the swing chance per frame rises from 1 in 25 to 1
    // in 6.
    const bool swing = chance(somethingInReach() ? swingChanceInReach : swingChance);
    const bool dash = chance(dashChance);
    const bool stray = chance(strayKeyChance);
    std::vector<Key> taps;
    if (swing)
        taps.push_back(sf::Keyboard::LAlt);
    if (dash)
        taps.push_back(sf::Keyboard::Space);
    if (stray)
        taps.push_back(strayKeys[between(0, static_cast<int>(std::size(strayKeys)) - 1)]);
    // Taps are pressed here and released at the start of the next act call.
    for (Key key : taps) {
        session.post(events::keyPressed(key));
        tapped.insert(key);
    }
}

bool RandomPlayer::somethingInReach() const
{
    // The player is looked for only as the first object of the world list; if the front is
    // anything else, nothing counts as in reach.
    const auto& objects = session.level().world.list();
    if (objects.empty() || !objects.front()->is(Kinds::player()))
        return false;
    auto player = objects.front()->getComponent<TransformationCP>();
    if (!player)
        return false;
    for (const auto& object : objects) {
        if (!object->is(Kinds::skeleton()) && !object->is(Kinds::boss()))
            continue;
        if (auto place = object->getComponent<TransformationCP>()) {
            const sf::Vector2f offset = place->getPosition() - player->getPosition();
            // Distance between the two transforms: an offset of (60, 80) gives 100, inside the
            // 110-pixel reach.
            if (std::hypot(offset.x, offset.y) < reachPixels)
                return true;
        }
    }
    return false;
}

void RandomPlayer::setHeld(const std::set<Key>& keys)
{
    // Only differences are posted: dropped keys are released, new keys pressed, and kept keys get
    // no event.
    for (Key key : held)
        if (!keys.count(key))
            session.post(events::keyReleased(key));
    for (Key key : keys)
        if (!held.count(key))
            session.post(events::keyPressed(key));
    held = keys;
}

void RandomPlayer::letGo()
{
    setHeld({});
    // The bot keeps a key set of its own, so it has to be released as well when a spell ends or
    // the screen changes.
    bot.releaseAll();
}
