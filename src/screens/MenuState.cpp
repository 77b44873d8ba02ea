#include "screens/MenuState.hpp"
#include "characters/GameFiles.hpp"
#include "screens/ScreenWords.hpp"
#include "screens/ScreenNames.hpp"

#include "core/AssetManager.hpp"
#include "core/DrawnText.hpp"
#include "core/Settings.hpp"
#include "core/MusicDeck.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/LayoutView.hpp"
#include "characters/CampaignRun.hpp"
#include "characters/GameSettings.hpp"
#include "core/Progress.hpp"
#include "screens/PadPrompt.hpp"
#include "screens/ScreenPictures.hpp"

#include <cmath>
#include <iostream>

namespace {

constexpr float musicVolume = 3.f;
// The column at 100 % text: the campaign's way back in and its level select above "Start", then
// "Options", the difficulty and "Exit", 80 pixels apart.
constexpr float firstButtonY = 430.f;
constexpr float buttonSpacing = 80.f;
// Without a campaign the column starts where "Start" stands in the campaign's.
constexpr std::size_t campaignButtons = 2;
// The column keeps under the title's words and above the line at the foot of the screen.
constexpr float columnTop = 300.f;
constexpr float footMargin = 24.f;
constexpr float footGap = 16.f;
// The hint stands at the foot of the screen, well apart from every button, so it cannot be read
// as a button's label; while a pad is in hand its buttons' pictures stand there instead.
constexpr float hintY = 1020.f;
constexpr float padGlyphPixels = 48.f;
const sf::Vector2f gamepadIconPosition{1800.f, 100.f};
constexpr unsigned int hintCharacterSize = 24;

const char* const musicName = GameFiles::titleMusic.name;
const char* const musicFile = GameFiles::titleMusic.file;
const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
const char* const hintNoPad = "A gamepad works as soon as it is plugged in";
const char* const hintKeys = "Arrows move, Enter chooses";

std::string difficultyLabel()
{
    return "DIFFICULTY: " + screenwords::upperCase(difficultyName(GameSettings::current().difficulty));
}

struct Picture {
    const char* name;
    const char* file;
};
const Picture pictures[] = {
    {"BackgroundImage", "Assets\\Textures\\TitleScreenBackgroundTitle.png"},
    {"gamePad", "Assets\\Textures\\GamePad.png"},
    {"noGamePad", "Assets\\Textures\\noGamePad.png"},
};

// Loads the title font unless the store has it, and warns about a font without a family
// name (or none at all) unless `warned` says this visit has done so; answers the stored font,
// which may be missing. The font is looked up every frame; a missing one is tried (and the
// store's own message printed) once a visit.
const sf::Font* titleFont(bool& warned)
{
    if (!AssetManager::getFont(fontName) && !warned)
        AssetManager::loadFont(fontName, fontFile);
    const auto& font = AssetManager::getFont(fontName);
    if ((!font || font->getInfo().family.empty()) && !warned) {
        std::cerr << "Font not loaded properly!" << std::endl;
        warned = true;
    }
    return font.get();
}

void reportMissingPicture()
{
    if (!AssetManager::getTexture("BackgroundImage"))
        std::cout << "Background-Image not found " << std::endl;
}

// Where the foot line (the hint, or the pad's buttons) stands at the chosen text size, and how
// tall it is.
float footHeight() { return padGlyphPixels * Settings::current().textScale(); }
float footY()
{
    const float scale = Settings::current().textScale();
    return scale <= 1.f ? hintY : static_cast<float>(LayoutView::height) - footMargin - footHeight() / 2.f;
}

} // namespace

void MenuState::init(sf::RenderWindow& target)
{
    window = screen::windowHandle(target);

    // The title's own music takes over from a level's still playing.
    MusicDeck::shared().stop();
    AssetManager::loadMusic(musicName, musicFile);
    music = AssetManager::getMusic(musicName);
    if (music) {
        AssetManager::setMusicVolume(musicName, musicVolume);
        music->setLoop(true);
        music->play();
    }

    screen::fitViewToWindow(target);
    for (const Picture& picture : pictures)
        AssetManager::loadTexture(picture.name, picture.file);
    reportMissingPicture();

    screen::placePicture(background, "BackgroundImage", screen::centreBelow(target, 0));
    screen::placePicture(gamepadIcon, "gamePad", gamepadIconPosition);
    fontWarned = false;
    const sf::Font* font = titleFont(fontWarned);
    std::vector<ScreenButtons::Slot> slots;
    const CampaignRun& campaign = CampaignRun::shared();
    const Progress* progress = Progress::kept();
    const bool anyWon = progress && !progress->wonLevels().empty();
    if (campaign.playing()) {
        // A player who has won a level comes back to the first one not yet won.
        if (anyWon)
            slots.push_back(
                {"Continue", {}, "CONTINUE: " + screenwords::upperCase(campaign.levels[campaign.firstNotWon()].title)});
        slots.push_back({"Levels", {}, "LEVELS"});
    }
    // Every button says its name in words of one size.
    slots.push_back({"Start", {}, "START"});
    slots.push_back({"Options", {}, "OPTIONS"});
    slots.push_back({"Difficulty", {}, difficultyLabel()});
    slots.push_back({"Exit", {}, "EXIT"});
    // The column at 100 % text keeps the places it had: "Start" two places below the campaign's
    // first button, whether or not that one is there.
    const std::size_t missing = campaignButtons + 4 - slots.size();
    const float bottom = footY() - footHeight() / 2.f - footGap;
    const std::vector<float> centres = screen::column(
        slots.size(), firstButtonY + buttonSpacing * static_cast<float>(missing), buttonSpacing, columnTop, bottom);
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i].centre = {LayoutView::centre().x, centres[i]};
    buttons.place(slots, font ? AssetManager::getFont(fontName) : nullptr);
    if (campaign.playing() && (buttons.focused() == "Levels" || buttons.focused() == "Continue"))
        buttons.setFocus(anyWon ? "Continue" : "Start");

    finished = false;

    hintText = sf::Text();
    if (font)
        hintText.setFont(*font);
    hintText.setCharacterSize(Settings::current().textPixels(hintCharacterSize));
    hintText.setFillColor(sf::Color::White);
    blinkTime = 0.f;
    refreshHint();
}

void MenuState::exit()
{
    if (music)
        music->stop();
    music.reset();
    // The store is about to release every texture and the font: nothing may point at them.
    background = gamepadIcon = sf::Sprite();
    hintText = sf::Text();
    AssetManager::clear();
}

void MenuState::update(float dt)
{
    auto& states = GameStateManager::instance();
    blinkTime += dt;

    screen::showStoredTexture(gamepadIcon, Joystick::active() ? "gamePad" : "noGamePad");
    refreshHint();

    auto& input = InputManager::instance();
    const MenuStep step = buttons.input().read();
    const std::string chosen =
        buttons.update(input.getMousePosition(), input.isMouseButtonReleased(sf::Mouse::Left), step);
    if (buttons.focused() == "Difficulty" && step.horizontal != 0)
        changeDifficulty(step.horizontal);
    // The switch is made once the tick is over.
    CampaignRun& campaign = CampaignRun::shared();
    if (chosen == "Start") {
        campaign.start(0);
        states.request(ScreenNames::gameplay);
    } else if (chosen == "Continue") {
        campaign.start(campaign.firstNotWon());
        states.request(ScreenNames::gameplay);
    } else if (chosen == "Levels")
        states.request(ScreenNames::levels);
    else if (chosen == "Options")
        states.request(ScreenNames::options);
    else if (chosen == "Difficulty")
        changeDifficulty(1);
    else if (chosen == "Exit")
        window->close();
}

void MenuState::changeDifficulty(int step)
{
    const GameSettings before = GameSettings::current();
    GameSettings::current().difficulty = nextDifficulty(before.difficulty, step);
    buttons.setLabel("Difficulty", difficultyLabel());
    GameSettings::keepChanges(before, GameSettings::current());
}

bool MenuState::isHintVisible() const { return std::lround(blinkTime) % 2 == 0; }

std::string MenuState::hintMessage() const
{
    if (!Joystick::active())
        return hintNoPad;
    if (!InputManager::instance().padInUse())
        return hintKeys;
    const PadStyle style = Joystick::activeStyle();
    return std::string(padButtonLabel(PadButton::South, style)) + " chooses, stick or d-pad moves";
}

void MenuState::refreshHint()
{
    hintText.setString(hintMessage());
    const sf::FloatRect bounds = hintText.getLocalBounds();
    hintText.setOrigin(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
    hintText.setPosition(LayoutView::centre().x, footY());
}

void MenuState::draw()
{
    window->clear(sf::Color::Black);
    window->draw(background);
    buttons.draw(*window);
    if (const sf::Font* font = titleFont(fontWarned))
        hintText.setFont(*font);
    window->draw(gamepadIcon);
    const sf::Font* font = titleFont(fontWarned);
    if (font && PadPrompt::shown())
        PadPrompt::draw(*window, *font, {LayoutView::centre().x, footY()},
                        {{PadButton::South, "CHOOSE"}, {PadButton::DPadDown, "MOVE"}});
    else if (isHintVisible())
        DrawnText::draw(*window, hintText);
}
