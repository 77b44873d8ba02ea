#include "screens/MenuState.hpp"
#include "characters/GameFiles.hpp"
#include "screens/ScreenWords.hpp"
#include "screens/ScreenNames.hpp"

#include "core/AssetManager.hpp"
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
constexpr int startBelowCentrePixels = 50;
// A campaign's own buttons stand above "Start": the way back in, then the level select.
constexpr int continueBelowCentrePixels = -110;
constexpr int levelsBelowCentrePixels = -30;
constexpr int optionsBelowCentrePixels = 130;
constexpr int difficultyBelowCentrePixels = 210;
constexpr int exitBelowCentrePixels = 290;
// The hint stands at the foot of the screen, well apart from every button, so it cannot be read
// as a button's label.
constexpr int hintBelowCentrePixels = 480;
// The pad's buttons, over the hint, while a pad is in hand.
constexpr float padPromptBelowCentrePixels = 420.f;
constexpr float imageScale = 0.5f;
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
    {"startImage", "Assets\\Textures\\start.png"},
    {"exitImage", "Assets\\Textures\\exit.png"},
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
    // Only the first missing picture is named.
    if (!AssetManager::getTexture("BackgroundImage"))
        std::cout << "Background-Image not found " << std::endl;
    else if (!AssetManager::getTexture("startImage"))
        std::cout << "Start-Image not found " << std::endl;
    else if (!AssetManager::getTexture("exitImage"))
        std::cout << "Exit-Image not found " << std::endl;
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

    const sf::Vector2f startCentre = screen::centreBelow(target, startBelowCentrePixels);
    const sf::Vector2f exitCentre = screen::centreBelow(target, exitBelowCentrePixels);
    screen::placePicture(background, "BackgroundImage", screen::centreBelow(target, 0));
    screen::placePicture(startImage, "startImage", startCentre, {imageScale, imageScale});
    screen::placePicture(exitImage, "exitImage", exitCentre, {imageScale, imageScale});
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
            slots.push_back({"Continue", screen::centreBelow(target, continueBelowCentrePixels),
                             "CONTINUE: " + screenwords::upperCase(campaign.levels[campaign.firstNotWon()].title)});
        slots.push_back({"Levels", screen::centreBelow(target, levelsBelowCentrePixels), "LEVELS"});
    }
    slots.push_back({"Start", startCentre, ""});
    slots.push_back({"Options", screen::centreBelow(target, optionsBelowCentrePixels), "OPTIONS"});
    slots.push_back({"Difficulty", screen::centreBelow(target, difficultyBelowCentrePixels), difficultyLabel()});
    slots.push_back({"Exit", exitCentre, ""});
    buttons.place(slots, font ? AssetManager::getFont(fontName) : nullptr);
    if (campaign.playing() && (buttons.focused() == "Levels" || buttons.focused() == "Continue"))
        buttons.setFocus(anyWon ? "Continue" : "Start");

    finished = false;

    hintText = sf::Text();
    if (font)
        hintText.setFont(*font);
    hintText.setCharacterSize(hintCharacterSize);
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
    background = startImage = exitImage = gamepadIcon = sf::Sprite();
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
    hintText.setPosition(LayoutView::centre() + sf::Vector2f(0.f, static_cast<float>(hintBelowCentrePixels)));
}

void MenuState::draw()
{
    window->clear(sf::Color::Black);
    window->draw(background);
    buttons.draw(*window);
    if (const sf::Font* font = titleFont(fontWarned))
        hintText.setFont(*font);
    window->draw(startImage);
    window->draw(exitImage);
    window->draw(gamepadIcon);
    if (isHintVisible())
        window->draw(hintText);
    if (const sf::Font* font = titleFont(fontWarned); font && PadPrompt::shown())
        PadPrompt::draw(*window, *font, LayoutView::centre() + sf::Vector2f(0.f, padPromptBelowCentrePixels),
                        {{PadButton::South, "CHOOSE"}, {PadButton::DPadDown, "MOVE"}});
}
