/*
 * Draws short instructions as outlined text centred on a point and fades them in and out with the
 * nearest player's distance. init loads the font, notes whether a pad is in use and lays the text
 * out. update lays it out again when the device or the text size changes, then works out the
 * opacity from the players the world finds within hiddenPixels. appendOverlays hands the text to
 * the renderer only while some of it shows. withControls swaps {move}, {dash} and {sword} for
 * labels of the current bindings.
 */
#include "level/WordsCP.hpp"
#include "screens/ScreenWords.hpp"

#include "characters/GameSettings.hpp"
#include "characters/Kinds.hpp"
#include "core/AssetManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/KeyNames.hpp"
#include "core/PadLayout.hpp"
#include "objects/GameObject.hpp"
#include "objects/World.hpp"

#include <algorithm>
#include <cmath>

namespace {

const char* const fontName = "Perfect";
const char* const fontFile = "Assets\\Fonts\\Perfect.ttf";
// Whole multiples of the font's 8-pixel em keep every stroke crisp.
constexpr unsigned int wordPixels = 16;
// Words show fully within the first distance of a player's middle and are gone past the second.
constexpr float fullyShownPixels = 220.f;
constexpr float hiddenPixels = 420.f;
const sf::Color wordColour(240, 226, 190);
const sf::Color shadowColour(20, 12, 28);
const sf::Vector2f playerMiddleOffset(24.f, 24.f);

// One empty picture for every piece of words: they draw as text, not as a sprite.
const sf::Texture& noPicture()
{
    // A function-local static, so every instance shares one empty texture, built on first use.
    static const sf::Texture none;
    return none;
}

void replaceAll(std::string& text, const std::string& mark, const std::string& with)
{
    // The search resumes after the text just inserted, so a label that itself contains the mark is
    // not expanded again and the loop ends.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
}

} // namespace

WordsCP::WordsCP(std::weak_ptr<GameObject> ownerObject, std::string name, const sf::Vector2f& middle,
                 std::string written)
    : GraphicsCP(noPicture(), std::move(ownerObject), std::move(name)), centre(middle), text(std::move(written))
{
}

std::string WordsCP::withControls(const std::string& written, bool pad)
{
    const GameSettings& settings = GameSettings::current();
    const KeyBindings& keys = settings.keys;
    std::string out = written;
    if (pad) {
        const PadStyle style = Joystick::activeStyle();
        replaceAll(out, "{move}", "the stick");
        replaceAll(out, "{dash}", padButtonLabel(settings.pad.dash, style));
        replaceAll(out, "{sword}", padButtonLabel(settings.pad.sword, style));
    } else {
        // Keyboard movement reads as the four key labels joined by spaces, in the order up, left,
        // down, right.
        replaceAll(out, "{move}",
                   KeyNames::label(keys.up) + " " + KeyNames::label(keys.left) + " " + KeyNames::label(keys.down) +
                       " " + KeyNames::label(keys.right));
        replaceAll(out, "{dash}", KeyNames::label(keys.dash));
        replaceAll(out, "{sword}", KeyNames::label(keys.sword));
    }
    // Upper-casing comes after substitution, so the key and button labels are upper case as well.
    return screenwords::upperCase(out);
}

void WordsCP::init()
{
    font = AssetManager::fontOnce(fontName, fontFile);
    // Remembered so that update can tell when the player switches device.
    forPad = InputManager::instance().padInUse();
    visible = 0.f;
    place();
}

void WordsCP::place()
{
    // Reset first, so a missing font leaves empty text, which appendOverlays also skips.
    words = sf::Text();
    if (!font)
        return;
    words = sf::Text(withControls(text, forPad), *font, Settings::current().textPixels(wordPixels));
    words.setOutlineColor(shadowColour);
    words.setOutlineThickness(2.f);
    const sf::FloatRect bounds = words.getLocalBounds();
    // Origin and position are rounded to whole pixels so the glyphs do not fall between pixels and
    // blur.
    words.setOrigin(std::round(bounds.left + bounds.width / 2.f), std::round(bounds.top + bounds.height / 2.f));
    words.setPosition(std::round(centre.x), std::round(centre.y));
}

void WordsCP::update(float)
{
    const bool pad = InputManager::instance().padInUse();
    // The text size may change in the pause menu's options while the level waits.
    if (pad != forPad || (font && words.getCharacterSize() != Settings::current().textPixels(wordPixels))) {
        forPad = pad;
        place();
    }
    const auto object = owner.lock();
    World* world = object ? object->world() : nullptr;
    // With no world, or no player within hiddenPixels, nearest stays at hiddenPixels and the words
    // are fully hidden.
    float nearest = hiddenPixels;
    if (world) {
        nearby.clear();
        world->within(Kinds::player(), centre - playerMiddleOffset, hiddenPixels, nearby);
        for (GameObject* player : nearby)
            nearest =
                std::min(nearest, std::hypot(pictureMiddle(*player).x - centre.x, pictureMiddle(*player).y - centre.y));
    }
    // A linear fade between the two distances: a player 320 pixels away gives (420 - 320) / 200 =
    // 0.5 and alpha lround(127.5) = 128; at 220 pixels or nearer it is 1.
    visible = std::clamp((hiddenPixels - nearest) / (hiddenPixels - fullyShownPixels), 0.f, 1.f);
    const auto alpha = static_cast<sf::Uint8>(std::lround(visible * 255.f));
    words.setFillColor(sf::Color(wordColour.r, wordColour.g, wordColour.b, alpha));
    // The outline fades with the fill, so a dark outline never stays behind on its own.
    words.setOutlineColor(sf::Color(shadowColour.r, shadowColour.g, shadowColour.b, alpha));
}

void WordsCP::appendOverlays(std::vector<const sf::Drawable*>& overlays) const
{
    // Hidden words are not handed over at all rather than drawn at alpha 0.
    if (visible > 0.f && font)
        overlays.push_back(&words);
}
