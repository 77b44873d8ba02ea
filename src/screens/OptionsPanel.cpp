#include "screens/OptionsPanel.hpp"
#include "characters/GameFiles.hpp"

#include "core/AssetManager.hpp"
#include "core/Game.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/KeyNames.hpp"
#include "core/LayoutView.hpp"
#include "core/PrintableText.hpp"
#include "screens/PadPrompt.hpp"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <iostream>

namespace {

// Twenty rows between the heading and the message line.
constexpr float firstRowY = 190.f;
constexpr float rowSpacing = 40.f;
constexpr float rowHeight = 36.f;
constexpr int deadZoneStep = 5;
constexpr int shakeStep = 25;
constexpr float headingY = 120.f;
constexpr float messageY = 1010.f;
constexpr float padPromptY = 44.f;
// Within a 750-pixel row: the title from the left edge, the value ending at the right edge.
constexpr float titleInset = 24.f;
constexpr float valueInset = 24.f;
constexpr float sliderLeft = 40.f; // from the row's centre
constexpr float sliderWidth = 220.f;
constexpr float sliderHeight = 14.f;
constexpr float sliderGripPixels = 8.f;
constexpr int volumeStep = 5;
constexpr float messageShowSeconds = 4.f;
// The font is drawn in whole multiples of its 8-pixel em, so every stroke stays crisp.
constexpr unsigned int rowPixels = 24;
constexpr unsigned int headingPixels = 64;
const sf::Color wordColour(235, 228, 210);
const sf::Color messageColour(255, 196, 120);
const sf::Color trackColour(70, 60, 90);
const sf::Color fillColour(214, 170, 60);

const char* const sampleEffect = GameFiles::swordHit.name;
const char* const sampleEffectFile = GameFiles::swordHit.file;
constexpr float sampleEffectVolume = 30.f;

struct KeyRow {
    const char* name;
    const char* action;
    sf::Keyboard::Key KeyBindings::*key;
};
const KeyRow keyRows[] = {
    {"Key up", "up", &KeyBindings::up},       {"Key left", "left", &KeyBindings::left},
    {"Key down", "down", &KeyBindings::down}, {"Key right", "right", &KeyBindings::right},
    {"Key dash", "dash", &KeyBindings::dash}, {"Key sword", "sword", &KeyBindings::sword},
};

struct PadRow {
    const char* name;
    const char* action;
    PadButton PadBindings::*button;
};
const PadRow padRows[] = {
    {"Pad dash", "dash", &PadBindings::dash},
    {"Pad sword", "sword", &PadBindings::sword},
    {"Pad pause", "pause", &PadBindings::pause},
    {"Pad controls", "controls", &PadBindings::controls},
};

const PadRow* padRowOf(const std::string& name)
{
    for (const PadRow& row : padRows)
        if (name == row.name || name == row.action)
            return &row;
    return nullptr;
}

bool isDPad(PadButton button)
{
    return button == PadButton::DPadUp || button == PadButton::DPadDown || button == PadButton::DPadLeft ||
           button == PadButton::DPadRight;
}

const KeyRow* keyRowOf(const std::string& name)
{
    for (const KeyRow& row : keyRows)
        if (name == row.name)
            return &row;
    return nullptr;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int* volumeOf(GameSettings& settings, const std::string& row)
{
    if (row == "Music")
        return &settings.musicVolume;
    if (row == "Effects")
        return &settings.effectsVolume;
    return nullptr;
}

float rowY(std::size_t index) { return firstRowY + rowSpacing * static_cast<float>(index); }

sf::FloatRect sliderArea(float y)
{
    const float centreX = LayoutView::centre().x;
    return {centreX + sliderLeft, y - sliderHeight / 2.f, sliderWidth, sliderHeight};
}

// Full screen, windowed, exclusive, and round again (backwards to the left): from the default,
// one step leaves full screen for a window, as it did when there were only the two.
void stepDisplayMode(Settings& settings, int direction)
{
    const int mode = !settings.fullscreen ? 1 : settings.exclusive ? 2 : 0;
    const int next = ((mode + (direction < 0 ? -1 : 1)) % 3 + 3) % 3;
    settings.fullscreen = next != 1;
    settings.exclusive = next == 2;
}

// The next of the game's speeds, round and round; a speed that is none of them starts at the first.
int nextGameSpeed(int speed, int direction)
{
    const auto& speeds = Settings::gameSpeeds;
    const int count = static_cast<int>(std::size(speeds));
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (speeds[i] == speed)
            at = i;
    if (at < 0)
        return speeds[0];
    return speeds[((at + (direction < 0 ? -1 : 1)) % count + count) % count];
}

// The next quarter up or down, round and round, so that choosing the row alone reaches every step;
// a share the file gave between quarters goes to the quarter beside it.
int nextShake(int shake, int direction)
{
    if (direction > 0) {
        const int up = (shake / shakeStep + 1) * shakeStep;
        return up > 100 ? 0 : up;
    }
    const int down = ((shake + shakeStep - 1) / shakeStep - 1) * shakeStep;
    return down < 0 ? 100 : down;
}

} // namespace

void OptionsPanel::open(std::shared_ptr<sf::Font> labelFont)
{
    font = std::move(labelFont);
    rows = {{"Music", "MUSIC VOLUME"},
            {"Effects", "EFFECTS VOLUME"},
            {"Display", "DISPLAY"},
            {"Vsync", "VSYNC"},
            {"Difficulty", "DIFFICULTY"}};
    for (const KeyRow& key : keyRows)
        rows.push_back({key.name, "KEY: " + upper(key.action)});
    for (const PadRow& pad : padRows)
        rows.push_back({pad.name, "PAD: " + upper(pad.action)});
    rows.push_back({"Dead zone", "STICK DEAD ZONE"});
    rows.push_back({"Rumble", "RUMBLE"});
    rows.push_back({"Shake", "SCREEN SHAKE"});
    rows.push_back({"Speed", "GAME SPEED"});
    rows.push_back({"Flashes", "FLASHES"});
    rows.push_back({"Back", "BACK"});

    std::vector<ScreenButtons::Slot> slots;
    for (std::size_t i = 0; i < rows.size(); ++i)
        slots.push_back({rows[i].name, sf::Vector2f(LayoutView::centre().x, rowY(i)), "", rowHeight});
    buttons.place(slots);
    buttons.setFocus(rows.front().name);
    waiting.clear();
    waitingPad.clear();
    messageText.clear();
    messageSeconds = 0.f;
    AssetManager::loadSound(sampleEffect, sampleEffectFile);
    refreshTexts();
}

bool OptionsPanel::update(float dt)
{
    auto& input = InputManager::instance();
    if (messageSeconds > 0.f) {
        messageSeconds -= dt;
        if (messageSeconds <= 0.f)
            messageText.clear();
    }
    if (!waiting.empty()) {
        // Waiting for a key: the next key pressed is the answer, a click anywhere gives up.
        if (const auto key = input.anyKeyPressed())
            takeKey(*key);
        else if (input.isMouseButtonReleased(sf::Mouse::Left)) {
            waiting.clear();
            say("");
        }
        refreshTexts();
        return false;
    }
    if (!waitingPad.empty()) {
        // Waiting for a pad button: the next one pressed is the answer; a key or a click gives up.
        if (const auto button = Joystick::anyPressed())
            takeButton(*button);
        else if (input.anyKeyPressed() || input.isMouseButtonReleased(sf::Mouse::Left)) {
            waitingPad.clear();
            say("");
        }
        refreshTexts();
        return false;
    }

    const MenuStep move = buttons.input().read();
    const std::string chosen =
        buttons.update(input.getMousePosition(), input.isMouseButtonReleased(sf::Mouse::Left), move);
    if (move.horizontal != 0)
        step(buttons.focused(), move.horizontal);
    const bool dragged = dragSlider();
    if (move.back)
        return true;
    if (!chosen.empty() && !dragged) {
        if (chosen == "Back")
            return true;
        if (keyRowOf(chosen)) {
            waiting = keyRowOf(chosen)->action;
            say("Press the new key for " + upper(waiting) + " (Escape closes the game, so it cannot be one)");
            messageSeconds = 0.f;
        } else if (const PadRow* pad = padRowOf(chosen)) {
            waitingPad = pad->action;
            say("Press the new pad button for " + upper(waitingPad) + " (a key gives up)");
            messageSeconds = 0.f;
        } else if (!volumeOf(GameSettings::current(), chosen)) {
            step(chosen, 1);
        }
    }
    refreshTexts();
    return false;
}

// A press or drag on a volume slider sets the volume where the pointer is.
bool OptionsPanel::dragSlider()
{
    auto& input = InputManager::instance();
    if (!input.isMouseButtonDown(sf::Mouse::Left) && !input.isMouseButtonReleased(sf::Mouse::Left))
        return false;
    const sf::Vector2i mouse = input.getMousePosition();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int* volume = volumeOf(GameSettings::current(), rows[i].name);
        if (!volume)
            continue;
        const sf::FloatRect area = sliderArea(rowY(i));
        // A generous grip: the row's whole height, and a little past either end.
        const sf::FloatRect grip(area.left - sliderGripPixels, rowY(i) - rowSpacing / 2.f,
                                 area.width + 2.f * sliderGripPixels, rowSpacing);
        const float x = static_cast<float>(mouse.x);
        if (!grip.contains(x, static_cast<float>(mouse.y)))
            continue;
        const GameSettings before = GameSettings::current();
        const float fraction = std::clamp((x - area.left) / area.width, 0.f, 1.f);
        *volume = static_cast<int>(std::lround(fraction * static_cast<float>(Settings::maxVolume)));
        if (GameSettings::current() != before)
            applyChange(before);
        return true;
    }
    return false;
}

void OptionsPanel::step(const std::string& row, int direction)
{
    const GameSettings before = GameSettings::current();
    GameSettings& settings = GameSettings::current();
    if (int* volume = volumeOf(settings, row))
        *volume = std::clamp(*volume + direction * volumeStep, Settings::minVolume, Settings::maxVolume);
    else if (row == "Display")
        stepDisplayMode(settings, direction);
    else if (row == "Vsync")
        settings.vsync = !settings.vsync;
    else if (row == "Difficulty")
        settings.difficulty = nextDifficulty(settings.difficulty, direction);
    else if (row == "Dead zone")
        settings.padDeadZone =
            std::clamp(settings.padDeadZone + direction * deadZoneStep, 0, GameSettings::maxPadDeadZone);
    else if (row == "Rumble")
        settings.rumble = !settings.rumble;
    else if (row == "Flashes")
        settings.reduceFlashes = !settings.reduceFlashes;
    else if (row == "Shake")
        settings.screenShake = nextShake(settings.screenShake, direction);
    else if (row == "Speed")
        settings.gameSpeed = nextGameSpeed(settings.gameSpeed, direction);
    if (settings != before)
        applyChange(before);
}

void OptionsPanel::takeKey(sf::Keyboard::Key key)
{
    const KeyRow* row = nullptr;
    for (const KeyRow& candidate : keyRows)
        if (waiting == candidate.action)
            row = &candidate;
    if (!row)
        return;
    KeyBindings& keys = GameSettings::current().keys;
    if (key == sf::Keyboard::Escape) {
        say("Escape closes the game and cannot be bound");
        return;
    }
    for (const KeyRow& other : keyRows)
        if (&other != row && keys.*other.key == key) {
            say(KeyNames::label(key) + " is already the key for " + upper(other.action) + "; " + upper(waiting) +
                " keeps " + KeyNames::label(keys.*row->key));
            waiting.clear();
            return;
        }
    const GameSettings before = GameSettings::current();
    keys.*row->key = key;
    waiting.clear();
    say("");
    if (GameSettings::current() != before)
        applyChange(before);
}

void OptionsPanel::takeButton(PadButton button)
{
    const PadRow* row = padRowOf(waitingPad);
    if (!row)
        return;
    PadBindings& pad = GameSettings::current().pad;
    const PadStyle style = Joystick::activeStyle();
    const std::string label = upper(padButtonLabel(button, style));
    if (isDPad(button)) {
        say("The d-pad moves the hero and cannot be bound; " + upper(waitingPad) + " keeps " +
            upper(padButtonLabel(pad.*row->button, style)));
        waitingPad.clear();
        return;
    }
    for (const PadRow& other : padRows)
        if (&other != row && pad.*other.button == button) {
            say(label + " is already the pad button for " + upper(other.action) + "; " + upper(waitingPad) + " keeps " +
                upper(padButtonLabel(pad.*row->button, style)));
            waitingPad.clear();
            return;
        }
    const GameSettings before = GameSettings::current();
    pad.*row->button = button;
    waitingPad.clear();
    say("");
    if (GameSettings::current() != before)
        applyChange(before);
}

void OptionsPanel::applyChange(const GameSettings& before)
{
    const GameSettings& now = GameSettings::current();
    if (now.musicVolume != before.musicVolume || now.effectsVolume != before.effectsVolume)
        AssetManager::applyPlayerVolumes();
    // The effects are heard at their new loudness while the slider moves.
    if (now.effectsVolume != before.effectsVolume) {
        AssetManager::setVolume(sampleEffect, sampleEffectVolume);
        AssetManager::play(sampleEffect);
    }
    if (now.fullscreen != before.fullscreen || now.exclusive != before.exclusive || now.vsync != before.vsync) {
        buttons.parkPointer();
        Game::requestDisplayChange();
    }
    // Stays under the rows until a change is kept again: the player must not believe a change will
    // last when it will not.
    const std::string problem = GameSettings::keepChanges(before, now);
    notKeptText = problem.empty() ? std::string()
                                  : "NOT SAVED (" + upper(printableText(problem)) + "): CHANGES LAST ONLY THIS RUN";
}

void OptionsPanel::say(const std::string& text)
{
    messageText = text;
    messageSeconds = text.empty() ? 0.f : messageShowSeconds;
}

std::string OptionsPanel::valueOf(const std::string& row) const
{
    GameSettings settings = GameSettings::current();
    if (const int* volume = volumeOf(settings, row))
        return std::to_string(*volume) + "%";
    if (row == "Display")
        return !settings.fullscreen ? "WINDOWED" : settings.exclusive ? "EXCLUSIVE" : "FULL SCREEN";
    if (row == "Vsync")
        return settings.vsync ? "ON" : "OFF";
    if (row == "Difficulty")
        return upper(difficultyName(settings.difficulty));
    if (const KeyRow* key = keyRowOf(row))
        return waiting == key->action ? "PRESS A KEY" : KeyNames::label(settings.keys.*key->key);
    if (row == "Dead zone")
        return std::to_string(settings.padDeadZone) + "%";
    if (row == "Rumble")
        return settings.rumble ? "ON" : "OFF";
    if (row == "Flashes")
        return settings.reduceFlashes ? "REDUCED" : "FULL";
    if (row == "Shake")
        return settings.screenShake == 0 ? "OFF" : std::to_string(settings.screenShake) + "%";
    if (row == "Speed")
        return std::to_string(settings.gameSpeed) + "%";
    for (const PadRow& pad : padRows)
        if (row == pad.name)
            return waitingPad == pad.action ? "PRESS A BUTTON"
                                            : upper(padButtonLabel(settings.pad.*pad.button, Joystick::activeStyle()));
    return "";
}

void OptionsPanel::refreshTexts()
{
    titles.clear();
    values.clear();
    sliderTracks.clear();
    sliderFills.clear();
    if (!font)
        return;
    const float centreX = LayoutView::centre().x;
    const float left = centreX - 375.f + titleInset;
    const float right = centreX + 375.f - valueInset;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float y = rowY(i);
        sf::Text title(rows[i].title, *font, rowPixels);
        title.setFillColor(wordColour);
        const sf::FloatRect titleBounds = title.getLocalBounds();
        if (rows[i].name == "Back")
            title.setOrigin(std::round(titleBounds.left + titleBounds.width / 2.f),
                            std::round(titleBounds.top + titleBounds.height / 2.f));
        else
            title.setOrigin(std::round(titleBounds.left), std::round(titleBounds.top + titleBounds.height / 2.f));
        title.setPosition(rows[i].name == "Back" ? centreX : left, y);
        titles.push_back(title);

        sf::Text value(valueOf(rows[i].name), *font, rowPixels);
        value.setFillColor(wordColour);
        const sf::FloatRect valueBounds = value.getLocalBounds();
        value.setOrigin(std::round(valueBounds.left + valueBounds.width),
                        std::round(valueBounds.top + valueBounds.height / 2.f));
        value.setPosition(right, y);
        values.push_back(value);

        GameSettings settings = GameSettings::current();
        if (const int* volume = volumeOf(settings, rows[i].name)) {
            const sf::FloatRect area = sliderArea(y);
            sf::RectangleShape track({area.width, area.height});
            track.setPosition(area.left, area.top);
            track.setFillColor(trackColour);
            sliderTracks.push_back(track);
            sf::RectangleShape fill({area.width * static_cast<float>(*volume) / Settings::maxVolume, area.height});
            fill.setPosition(area.left, area.top);
            fill.setFillColor(fillColour);
            sliderFills.push_back(fill);
        }
    }
    heading = sf::Text("OPTIONS", *font, headingPixels);
    heading.setFillColor(wordColour);
    const sf::FloatRect headingBounds = heading.getLocalBounds();
    heading.setOrigin(std::round(headingBounds.left + headingBounds.width / 2.f),
                      std::round(headingBounds.top + headingBounds.height / 2.f));
    heading.setPosition(centreX, headingY);
    messageLine = sf::Text(message(), *font, rowPixels);
    messageLine.setFillColor(messageColour);
    const sf::FloatRect messageBounds = messageLine.getLocalBounds();
    messageLine.setOrigin(std::round(messageBounds.left + messageBounds.width / 2.f),
                          std::round(messageBounds.top + messageBounds.height / 2.f));
    messageLine.setPosition(centreX, messageY);
}

void OptionsPanel::draw(sf::RenderTarget& target) const
{
    buttons.draw(target);
    for (const auto& track : sliderTracks)
        target.draw(track);
    for (const auto& fill : sliderFills)
        target.draw(fill);
    for (const auto& title : titles)
        target.draw(title);
    for (const auto& value : values)
        target.draw(value);
    if (font) {
        target.draw(heading);
        target.draw(messageLine);
        if (PadPrompt::shown())
            PadPrompt::draw(target, *font, {LayoutView::centre().x, padPromptY},
                            {{PadButton::South, "CHOOSE"}, {PadButton::DPadLeft, "CHANGE"}, {PadButton::East, "BACK"}});
    }
}
