/*
 * Runs a scrolling column of option rows (volumes with sliders, display, vsync, difficulty, key
 * and pad bindings, stick dead zone, rumble, shake, speed, flashes, text size, captions and Back)
 * over the shared GameSettings::current(). open builds the rows and places the visible window of
 * them as buttons; update is then called each frame and returns true when the panel should close,
 * and draw shows what refreshTexts last built. Each change copies the settings first, edits them
 * in place, and hands the copy to applyChange, which reacts to whichever fields differ and tries
 * to keep the result. The strings waiting and waitingPad put update into a mode that takes the
 * next key or pad button as a new binding. firstShown and shownCount decide which rows are placed,
 * drawn and hit-tested.
 */
#include "screens/OptionsPanel.hpp"
#include "characters/GameFiles.hpp"

#include "core/AssetManager.hpp"
#include "core/DrawnText.hpp"
#include "core/Game.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/KeyNames.hpp"
#include "core/LayoutView.hpp"
#include "core/PrintableText.hpp"
#include "screens/PadPrompt.hpp"
#include "screens/ScreenWords.hpp"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <iostream>

namespace {

// The panel at 100 % text, in layout pixels; everything but the margins grows with the text. From
// the top: the pad's buttons, the heading, as many rows as fit (the column scrolls when there are
// more), and room for two lines of messages at the foot.
constexpr float topMargin = 16.f;
// At 100 % text the heading's top sits at 16 + 48 + 8 = 72 and the first row's top at 72 + 64 ×
// 7/8 + 20 = 148.
constexpr float padPromptHeight = 48.f;
constexpr float headingGap = 8.f;
constexpr float rowsGap = 20.f;
constexpr float rowSpacing = 36.f;
constexpr float rowHeight = 32.f;
constexpr float rowWidth = 750.f;
constexpr float messageLineSpacing = 30.f;
constexpr std::size_t messageLineCount = 2;
constexpr float messageGap = 8.f;
constexpr float bottomMargin = 16.f;
constexpr float sideMargin = 32.f;
// The marks beside the column that say more rows lie above or below, and scroll a page when clicked.
constexpr float scrollMarkPixels = 24.f;
constexpr float scrollMarkGap = 24.f;
// Dead zone and screen shake move in whole percent, by these steps.
constexpr int deadZoneStep = 5;
constexpr int shakeStep = 25;
// Within a row: the title from the left edge, the value ending at the right edge.
constexpr float titleInset = 24.f;
constexpr float valueInset = 24.f;
constexpr float sliderLeft = 40.f; // from the row's centre
constexpr float sliderWidth = 220.f;
constexpr float sliderHeight = 14.f;
constexpr float sliderGripPixels = 8.f;
// Percent per left or right step on a volume row.
constexpr int volumeStep = 5;
// How long a message from say stays before update clears it.
constexpr float messageShowSeconds = 4.f;
// The font is drawn in whole multiples of its 8-pixel em at 100 % text, so every stroke stays crisp.
constexpr unsigned int rowPixels = 24;
constexpr unsigned int headingPixels = 64;
// The capitals' share of the character size.
constexpr float capitalShare = 7.f / 8.f;
const sf::Color wordColour(235, 228, 210);
const sf::Color messageColour(255, 196, 120);
const sf::Color trackColour(70, 60, 90);
const sf::Color fillColour(214, 170, 60);

// The sound heard while the effects volume changes; open loads it, and applyChange sets its volume
// before each play.
const char* const sampleEffect = GameFiles::swordHit.name;
const char* const sampleEffectFile = GameFiles::swordHit.file;
constexpr float sampleEffectVolume = 30.f;

// name is the row's button name, action the word shown upper-cased in titles and messages, and key
// points at the KeyBindings member, so one table serves reading, writing and the duplicate check.
struct KeyRow {
    const char* name;
    const char* action;
    sf::Keyboard::Key KeyBindings::*key;
};
// The order here is the order of the key rows in the column.
const KeyRow keyRows[] = {
    {"Key up", "up", &KeyBindings::up},       {"Key left", "left", &KeyBindings::left},
    {"Key down", "down", &KeyBindings::down}, {"Key right", "right", &KeyBindings::right},
    {"Key dash", "dash", &KeyBindings::dash}, {"Key sword", "sword", &KeyBindings::sword},
};

// The pad counterpart of KeyRow, pointing at a PadBindings member.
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

// Accepts the row name or the action, because takeButton looks a row up by waitingPad, which holds
// the action; null for any other row.
const PadRow* padRowOf(const std::string& name)
{
    for (const PadRow& row : padRows)
        if (name == row.name || name == row.action)
            return &row;
    return nullptr;
}

// The d-pad's four directions, which takeButton refuses to bind.
bool isDPad(PadButton button)
{
    return button == PadButton::DPadUp || button == PadButton::DPadDown || button == PadButton::DPadLeft ||
           button == PadButton::DPadRight;
}

// Matches the row name only; takeKey finds its row by the action itself.
const KeyRow* keyRowOf(const std::string& name)
{
    for (const KeyRow& row : keyRows)
        if (name == row.name)
            return &row;
    return nullptr;
}

// Each char goes through unsigned char, since std::toupper is undefined for negative values other
// than EOF.
std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Points into the settings given, so a caller can read or write the volume; null marks a row that
// has no slider, which update also uses to keep choosing a volume row from stepping it.
int* volumeOf(GameSettings& settings, const std::string& row)
{
    if (row == "Music")
        return &settings.musicVolume;
    if (row == "Effects")
        return &settings.effectsVolume;
    return nullptr;
}

// Every size but the margins is multiplied by this text scale.
float scale() { return Settings::current().textScale(); }

float headingTop() { return topMargin + padPromptHeight * scale() + headingGap; }
float headingY() { return headingTop() + static_cast<float>(headingPixels) * capitalShare * scale() / 2.f; }
float padPromptY() { return topMargin + padPromptHeight * scale() / 2.f; }
float firstRowTop() { return headingTop() + static_cast<float>(headingPixels) * capitalShare * scale() + rowsGap; }
// At 100 % text the two message lines take the 60 pixels ending 16 above the layout's foot.
float messageTop()
{
    return static_cast<float>(LayoutView::height) - bottomMargin -
           messageLineSpacing * scale() * static_cast<float>(messageLineCount);
}
// The centre of a message line: 15 and 45 pixels below messageTop at 100 % text.
float messageY(std::size_t line)
{
    return messageTop() + messageLineSpacing * scale() * (static_cast<float>(line) + 0.5f);
}

// The track starts 40 scaled pixels right of the centre and is centred on the row's y, between the
// title and the right-aligned value.
sf::FloatRect sliderArea(float y)
{
    const float centreX = LayoutView::centre().x;
    return {centreX + sliderLeft * scale(), y - sliderHeight * scale() / 2.f, sliderWidth * scale(),
            sliderHeight * scale()};
}

// Full screen, windowed, exclusive, and round again (backwards to the left): from the default,
// one step leaves full screen for a window, as it did when there were only the two.
void stepDisplayMode(Settings& settings, int direction)
{
    // 0 is full screen, 1 windowed, 2 exclusive; windowed is chosen whenever fullscreen is off,
    // whatever exclusive holds.
    const int mode = !settings.fullscreen ? 1 : settings.exclusive ? 2 : 0;
    // Adding 3 before the second modulo keeps the index in 0..2 going left: from full screen (0),
    // -1 gives (-1 % 3 + 3) % 3 = 2, exclusive.
    const int next = ((mode + (direction < 0 ? -1 : 1)) % 3 + 3) % 3;
    settings.fullscreen = next != 1;
    settings.exclusive = next == 2;
}

// The next of the game's speeds, round and round; a speed that is none of them starts at the first.
int nextGameSpeed(int speed, int direction)
{
    const auto& speeds = Settings::gameSpeeds;
    const int count = static_cast<int>(std::size(speeds));
    // at keeps the last index whose speed matches, and stays -1 when none does.
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (speeds[i] == speed)
            at = i;
    if (at < 0)
        return speeds[0];
    // The same wrap as the display mode, so stepping left from the first speed reaches the last.
    return speeds[((at + (direction < 0 ? -1 : 1)) % count + count) % count];
}

// The next of the text sizes, round and round; a size that is none of them starts at the first.
int nextTextSize(int size, int direction)
{
    // The first matching size is taken; the wrap is the same as for game speed.
    const auto& sizes = Settings::textSizes;
    const int count = static_cast<int>(std::size(sizes));
    for (int i = 0; i < count; ++i)
        if (sizes[i] == size)
            return sizes[((i + (direction < 0 ? -1 : 1)) % count + count) % count];
    return sizes[0];
}

// The next quarter up or down, round and round, so that choosing the row alone reaches every step;
// a share the file gave between quarters goes to the quarter beside it.
int nextShake(int shake, int direction)
{
    // Up: 30 becomes (1 + 1) × 25 = 50, and 100 gives 125, past the top, so 0. Down: 30 becomes
    // ((30 + 24) / 25 - 1) × 25 = 25, and 0 gives -25, so 100.
    if (direction > 0) {
        const int up = (shake / shakeStep + 1) * shakeStep;
        return up > 100 ? 0 : up;
    }
    const int down = ((shake + shakeStep - 1) / shakeStep - 1) * shakeStep;
    return down < 0 ? 100 : down;
}

} // namespace

// Resets everything a visit keeps; must come before update or draw, which need the font and the
// rows set here.
void OptionsPanel::open(std::shared_ptr<sf::Font> labelFont)
{
    font = std::move(labelFont);
    rows = {{"Music", "MUSIC VOLUME"},
            {"Effects", "EFFECTS VOLUME"},
            {"Display", "DISPLAY"},
            {"Vsync", "VSYNC"},
            {"Difficulty", "DIFFICULTY"}};
    // Key rows follow Difficulty, then pad rows, so the column's order is fixed by these tables.
    for (const KeyRow& key : keyRows)
        rows.push_back({key.name, "KEY: " + upper(key.action)});
    for (const PadRow& pad : padRows)
        rows.push_back({pad.name, "PAD: " + upper(pad.action)});
    rows.push_back({"Dead zone", "STICK DEAD ZONE"});
    rows.push_back({"Rumble", "RUMBLE"});
    rows.push_back({"Shake", "SCREEN SHAKE"});
    rows.push_back({"Speed", "GAME SPEED"});
    rows.push_back({"Flashes", "FLASHES"});
    rows.push_back({"Text size", "TEXT SIZE"});
    rows.push_back({"Captions", "CAPTIONS"});
    rows.push_back({"Back", "BACK"});

    // Starting at the top, with the first row focused, so placeRows scrolls only if the text is
    // too large to leave the focus in view.
    firstShown = 0;
    buttons.setFocus(rows.front().name);
    // true makes placeRows use buttons.place, as for a new visit, rather than replace.
    placeRows(true);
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
    // A message said with zero seconds, as the binding prompts are, stays until something else is
    // said.
    if (messageSeconds > 0.f) {
        messageSeconds -= dt;
        if (messageSeconds <= 0.f)
            messageText.clear();
    }
    // While a binding is awaited, the usual navigation is skipped, so the keys pressed neither
    // move the focus nor step a value.
    if (!waiting.empty()) {
        // Waiting for a key: the next key pressed is the answer, a click anywhere gives up.
        if (const auto key = input.anyKeyPressed())
            takeKey(*key);
        else if (input.isMouseButtonReleased(sf::Mouse::Left)) {
            // Clearing waiting sets the row's value back from PRESS A KEY to the bound key at the
            // refresh below.
            waiting.clear();
            say("");
        }
        refreshTexts();
        return false;
    }
    // Keys give up here because a key cannot be a pad binding.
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

    // The step is read once and passed on to buttons.update, so scrolling, choosing and stepping
    // all see the same input.
    const MenuStep move = buttons.input().read();
    // Scrolls the column so the row the step leads to is among the placed rows; an unknown focus
    // counts as row 0.
    if (move.vertical != 0)
        showRow(static_cast<long>(rowIndex(buttons.focused())) + move.vertical);
    // A click on a scroll mark is used up here, before the buttons can see it as a choice.
    if (input.isMouseButtonReleased(sf::Mouse::Left) && scrollByMark(input.getMousePosition())) {
        refreshTexts();
        return false;
    }
    const std::string chosen =
        buttons.update(input.getMousePosition(), input.isMouseButtonReleased(sf::Mouse::Left), move);
    // Left and right change the focused row's value in either direction.
    if (move.horizontal != 0)
        step(buttons.focused(), move.horizontal);
    // Called every frame, so a held press keeps setting the volume while the pointer moves.
    const bool dragged = dragSlider();
    // The back input closes the panel whatever else was chosen.
    if (move.back)
        return true;
    // A release that ended a drag on a slider is not also taken as choosing that row.
    if (!chosen.empty() && !dragged) {
        if (chosen == "Back")
            return true;
        // Starts waiting for a key; zeroing the seconds keeps the prompt up until the key comes.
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
    // Only rows in view have sliders to grab.
    for (std::size_t i = firstShown; i < firstShown + shownCount; ++i) {
        int* volume = volumeOf(GameSettings::current(), rows[i].name);
        if (!volume)
            continue;
        const sf::FloatRect area = sliderArea(rowY(i));
        // A generous grip: the row's whole height, and a little past either end.
        const sf::FloatRect grip(area.left - sliderGripPixels, rowY(i) - rowSpacing * scale() / 2.f,
                                 area.width + 2.f * sliderGripPixels, rowSpacing * scale());
        const float x = static_cast<float>(mouse.x);
        if (!grip.contains(x, static_cast<float>(mouse.y)))
            continue;
        // The copy lets applyChange see what the drag changed.
        const GameSettings before = GameSettings::current();
        // At 100 % text the track is 220 wide, so a pointer 55 past its left end gives 0.25, a
        // quarter of the maximum; within the grip but beyond an end clamps to 0 or the maximum.
        const float fraction = std::clamp((x - area.left) / area.width, 0.f, 1.f);
        *volume = static_cast<int>(std::lround(fraction * static_cast<float>(Settings::maxVolume)));
        if (GameSettings::current() != before)
            applyChange(before);
        // Returns true even when the volume is unchanged, so the press still counts as a drag.
        return true;
    }
    return false;
}

// direction is the sign of a step; the on/off rows ignore it and flip.
void OptionsPanel::step(const std::string& row, int direction)
{
    // The copy is taken before the reference is changed; comparing with it decides whether
    // applyChange runs.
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
    else if (row == "Text size")
        settings.textSize = nextTextSize(settings.textSize, direction);
    else if (row == "Captions")
        settings.captions = !settings.captions;
    if (settings != before)
        applyChange(before);
}

// Runs only when waiting names a key action.
void OptionsPanel::takeKey(sf::Keyboard::Key key)
{
    const KeyRow* row = nullptr;
    for (const KeyRow& candidate : keyRows)
        if (waiting == candidate.action)
            row = &candidate;
    if (!row)
        return;
    KeyBindings& keys = GameSettings::current().keys;
    // Escape is refused but waiting is kept, so the player can press another key.
    if (key == sf::Keyboard::Escape) {
        say("Escape closes the game and cannot be bound");
        return;
    }
    // A key bound to another action is refused, waiting ends, and the row keeps its key.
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

// Unlike Escape for keys, a refused d-pad press ends the waiting.
void OptionsPanel::takeButton(PadButton button)
{
    const PadRow* row = padRowOf(waitingPad);
    if (!row)
        return;
    PadBindings& pad = GameSettings::current().pad;
    // Labels follow the style of the pad in use, as valueOf shows them.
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

// before is the settings as they were before one change; each reaction below runs only for the
// fields that differ.
void OptionsPanel::applyChange(const GameSettings& before)
{
    const GameSettings& now = GameSettings::current();
    if (now.musicVolume != before.musicVolume || now.effectsVolume != before.effectsVolume)
        AssetManager::applyPlayerVolumes();
    // The effects are heard at their new loudness while the slider moves.
    if (now.effectsVolume != before.effectsVolume) {
        // The volume is set before each play.
        AssetManager::setVolume(sampleEffect, sampleEffectVolume);
        AssetManager::play(sampleEffect);
    }
    if (now.fullscreen != before.fullscreen || now.exclusive != before.exclusive || now.vsync != before.vsync) {
        buttons.parkPointer();
        Game::requestDisplayChange();
    }
    // The panel is seen at the new size at once: the player judges the size by it.
    if (now.textSize != before.textSize)
        placeRows(false);
    // Stays under the rows until a change is kept again: the player must not believe a change will
    // last when it will not.
    const std::string problem = GameSettings::keepChanges(before, now);
    // An empty result from keepChanges means the settings were kept, which clears the note.
    notKeptText = problem.empty() ? std::string()
                                  : "NOT SAVED (" + upper(printableText(problem)) + "): CHANGES LAST ONLY THIS RUN";
}

// An empty text clears the message at once; any other text lasts messageShowSeconds unless the
// caller zeroes the timer.
void OptionsPanel::say(const std::string& text)
{
    messageText = text;
    messageSeconds = text.empty() ? 0.f : messageShowSeconds;
}

// Reads a copy of the settings; Back and any unknown row show nothing.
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
    // The row awaiting a key shows the prompt instead of its binding.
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
    if (row == "Text size")
        return std::to_string(settings.textSize) + "%";
    if (row == "Captions")
        return settings.captions ? "ON" : "OFF";
    // Pad rows come last, checked by name, with the prompt while their button is awaited.
    for (const PadRow& pad : padRows)
        if (row == pad.name)
            return waitingPad == pad.action ? "PRESS A BUTTON"
                                            : upper(padButtonLabel(settings.pad.*pad.button, Joystick::activeStyle()));
    return "";
}

// Whole pixels keep the text crisp; at 100 % text with firstShown 0, row 0 is centred at 148 + 16
// = 164 and row 1 at 200, and rows above firstShown get negative offsets.
float OptionsPanel::rowY(std::size_t index) const
{
    const float top = firstRowTop() + rowHeight * scale() / 2.f;
    return std::round(top + rowSpacing * scale() * (static_cast<float>(index) - static_cast<float>(firstShown)));
}

// An unknown name gives 0, the first row.
std::size_t OptionsPanel::rowIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return i;
    return 0;
}

void OptionsPanel::placeRows(bool newVisit)
{
    // As many rows as fit between the heading and the messages, a gap less than a row's spacing.
    const float room = messageTop() - messageGap - firstRowTop() + (rowSpacing - rowHeight) * scale();
    // Adding one spare gap lets the last row end flush; at 100 % text and a layout height of 720
    // the room is 720 - 76 - 8 - 148 + 4 = 492, and 492 / 36 gives 13 rows, never fewer than 1 or
    // more than there are rows.
    shownCount = std::clamp<std::size_t>(static_cast<std::size_t>(room / (rowSpacing * scale())), 1, rows.size());
    // After a text size change shrinks or grows the window, it is kept within the rows first, then
    // moved to keep the focus in view.
    firstShown = std::min(firstShown, rows.size() - shownCount);
    const std::size_t focus = rowIndex(buttons.focused());
    if (focus < firstShown)
        firstShown = focus;
    else if (focus >= firstShown + shownCount)
        firstShown = focus + 1 - shownCount;
    // Each slot is a row's name at its centre, with no label of its own, since refreshTexts draws
    // the titles and values.
    std::vector<ScreenButtons::Slot> slots;
    for (std::size_t i = firstShown; i < firstShown + shownCount; ++i)
        slots.push_back({rows[i].name, sf::Vector2f(LayoutView::centre().x, rowY(i)), "", rowHeight, rowWidth});
    // A new visit places the buttons afresh; otherwise they are replaced.
    if (newVisit)
        buttons.place(slots);
    else
        buttons.replace(slots);
    refreshTexts();
}

// The index is clamped, so stepping past either end stays on the first or last row.
void OptionsPanel::showRow(long index)
{
    if (rows.empty())
        return;
    const auto row = static_cast<std::size_t>(std::clamp<long>(index, 0, static_cast<long>(rows.size()) - 1));
    if (row >= firstShown && row < firstShown + shownCount)
        return;
    // Scrolls just far enough: the row becomes the top one when above, the bottom one when below.
    firstShown = row < firstShown ? row : row + 1 - shownCount;
    placeRows(false);
}

// The marks sit right of the rows, beside the first shown row (up) or the last (down).
sf::FloatRect OptionsPanel::scrollMark(bool up) const
{
    const float size = scrollMarkPixels * scale();
    const float x = LayoutView::centre().x + rowWidth * scale() / 2.f + scrollMarkGap * scale();
    const std::size_t row = up ? firstShown : firstShown + shownCount - 1;
    return {x, rowY(row) - size / 2.f, size, size};
}

// Each mark counts only while there are rows past its edge.
bool OptionsPanel::scrollByMark(const sf::Vector2i& mouse)
{
    const sf::Vector2f point(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    const bool up = firstShown > 0 && scrollMark(true).contains(point);
    const bool down = firstShown + shownCount < rows.size() && scrollMark(false).contains(point);
    if (!up && !down)
        return false;
    // A page at a time, the row at the edge staying in sight.
    const std::size_t page = std::max<std::size_t>(1, shownCount - 1);
    // With 13 rows shown a page is 12, so scrolling down from the top brings the old bottom row to
    // the top; it never scrolls past the last full window.
    firstShown =
        up ? (firstShown > page ? firstShown - page : 0) : std::min(firstShown + page, rows.size() - shownCount);
    const std::size_t focus = rowIndex(buttons.focused());
    // A focus scrolled out of view goes to the shown row nearest where it was: the new bottom row
    // going up, the new top row going down.
    if (focus < firstShown || focus >= firstShown + shownCount)
        buttons.setFocus(rows[up ? firstShown + shownCount - 1 : firstShown].name);
    placeRows(false);
    return true;
}

// Rebuilds every drawn text and shape from the current state; with no font nothing is drawn but
// the buttons.
void OptionsPanel::refreshTexts()
{
    titles.clear();
    values.clear();
    sliderTracks.clear();
    sliderFills.clear();
    messageLines.clear();
    scrollMarks.clear();
    if (!font)
        return;
    const Settings& settings = Settings::current();
    const unsigned int wordPixels = settings.textPixels(rowPixels);
    const float centreX = LayoutView::centre().x;
    const float halfWidth = rowWidth * scale() / 2.f;
    const float left = centreX - halfWidth + titleInset * scale();
    const float right = centreX + halfWidth - valueInset * scale();
    for (std::size_t i = firstShown; i < firstShown + shownCount; ++i) {
        const float y = rowY(i);
        sf::Text title(rows[i].title, *font, wordPixels);
        title.setFillColor(wordColour);
        const sf::FloatRect titleBounds = title.getLocalBounds();
        // Back is centred on the row; every other title starts at the left inset, centred on the
        // row's y.
        if (rows[i].name == "Back")
            title.setOrigin(std::round(titleBounds.left + titleBounds.width / 2.f),
                            std::round(titleBounds.top + titleBounds.height / 2.f));
        else
            title.setOrigin(std::round(titleBounds.left), std::round(titleBounds.top + titleBounds.height / 2.f));
        title.setPosition(rows[i].name == "Back" ? centreX : left, y);
        titles.push_back(title);

        sf::Text value(valueOf(rows[i].name), *font, wordPixels);
        value.setFillColor(wordColour);
        const sf::FloatRect valueBounds = value.getLocalBounds();
        // Values end at the right inset whatever their width.
        value.setOrigin(std::round(valueBounds.left + valueBounds.width),
                        std::round(valueBounds.top + valueBounds.height / 2.f));
        value.setPosition(right, y);
        values.push_back(value);

        // A copy because volumeOf takes a settings it may change.
        GameSettings current = GameSettings::current();
        if (const int* volume = volumeOf(current, rows[i].name)) {
            const sf::FloatRect area = sliderArea(y);
            sf::RectangleShape track({area.width, area.height});
            track.setPosition(area.left, area.top);
            track.setFillColor(trackColour);
            sliderTracks.push_back(track);
            // The fill's width is the volume's share of the maximum.
            sf::RectangleShape fill({area.width * static_cast<float>(*volume) / Settings::maxVolume, area.height});
            fill.setPosition(area.left, area.top);
            fill.setFillColor(fillColour);
            sliderFills.push_back(fill);
        }
    }
    // A mark is built only where rows lie beyond that edge.
    for (const bool up : {true, false}) {
        const bool more = up ? firstShown > 0 : firstShown + shownCount < rows.size();
        if (!more)
            continue;
        const sf::FloatRect area = scrollMark(up);
        sf::ConvexShape mark(3);
        // The tip is at the top for up and at the bottom for down.
        mark.setPoint(0, {area.left + area.width / 2.f, up ? area.top : area.top + area.height});
        mark.setPoint(1, {area.left, up ? area.top + area.height : area.top});
        mark.setPoint(2, {area.left + area.width, up ? area.top + area.height : area.top});
        mark.setFillColor(fillColour);
        scrollMarks.push_back(mark);
    }
    heading = sf::Text("OPTIONS", *font, settings.textPixels(headingPixels));
    heading.setFillColor(wordColour);
    const sf::FloatRect headingBounds = heading.getLocalBounds();
    heading.setOrigin(std::round(headingBounds.left + headingBounds.width / 2.f),
                      std::round(headingBounds.top + headingBounds.height / 2.f));
    heading.setPosition(centreX, std::round(headingY()));
    // An empty text in the row font, passed to the wrapper to measure the message, which is cut to
    // at most two lines.
    sf::Text shape("", *font, wordPixels);
    const float lineWidth = static_cast<float>(LayoutView::width) - 2.f * sideMargin;
    const std::vector<std::string> lines = screenwords::wrapped(message(), shape, lineWidth, messageLineCount);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sf::Text line(lines[i], *font, wordPixels);
        line.setFillColor(messageColour);
        const sf::FloatRect bounds = line.getLocalBounds();
        line.setOrigin(std::round(bounds.left + bounds.width / 2.f), std::round(bounds.top + bounds.height / 2.f));
        line.setPosition(centreX, std::round(messageY(i)));
        messageLines.push_back(line);
    }
}

// Sliders and marks go over the buttons; titles[i] and values[i] belong to rows[firstShown + i]
// and are drawn against that row's button box.
void OptionsPanel::draw(sf::RenderTarget& target) const
{
    buttons.draw(target);
    for (const auto& track : sliderTracks)
        target.draw(track);
    for (const auto& fill : sliderFills)
        target.draw(fill);
    for (const auto& mark : scrollMarks)
        target.draw(mark);
    const auto& rowBoxes = buttons.getButtons();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const sf::FloatRect box = rowBoxes.at(rows[firstShown + i].name).getGlobalBounds();
        DrawnText::draw(target, titles[i], box);
        DrawnText::draw(target, values[i], box);
    }
    // The heading, messages and the pad's prompt need the font.
    if (font) {
        DrawnText::draw(target, heading);
        for (const auto& line : messageLines)
            DrawnText::draw(target, line);
        if (PadPrompt::shown())
            PadPrompt::draw(target, *font, {LayoutView::centre().x, padPromptY()},
                            {{PadButton::South, "CHOOSE"}, {PadButton::DPadLeft, "CHANGE"}, {PadButton::East, "BACK"}});
    }
}
