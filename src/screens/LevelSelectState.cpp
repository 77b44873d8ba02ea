/*
 * Builds the level select as a column with one button per campaign level and "Back" last, under a
 * heading. Each tick reads a single menu step and passes it to the buttons. Choosing an open level
 * starts the campaign there and asks for gameplay. Choosing a locked one shows a note under the
 * column for two seconds. Back, the pad's back step or Backspace asks for the menu. Labels come
 * from labelOf, which draws on the campaign, the kept records and the kept progress.
 */
#include "screens/LevelSelectState.hpp"
#include "characters/GameFiles.hpp"
#include "screens/ScreenWords.hpp"
#include "screens/ScreenNames.hpp"

#include "characters/CampaignRun.hpp"
#include "characters/GameSettings.hpp"
#include "core/AssetManager.hpp"
#include "core/DrawnText.hpp"
#include "core/Settings.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/LayoutView.hpp"
#include "core/Progress.hpp"
#include "core/Records.hpp"
#include "screens/ScreenPictures.hpp"

#include <cmath>
#include <cstdio>

namespace {

const char* const backgroundName = "BackgroundImage";
const char* const backgroundFile = "Assets\\Textures\\TitleScreenBackgroundTitle.png";
const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
const char* const backName = "Back";
// The column of levels starts under the heading and keeps above the note at the foot of the screen.
constexpr float firstLevelY = 390.f;
constexpr float levelSpacing = 72.f;
constexpr float headingY = 320.f;
constexpr float headingGap = 16.f;
constexpr float noteGap = 16.f;
constexpr float bottomMargin = 24.f;
// The capitals' share of the character size.
constexpr float capitalShare = 7.f / 8.f;
constexpr unsigned int headingPixels = 32;
constexpr unsigned int notePixels = 24;
constexpr float noteShownSeconds = 2.f;
const sf::Color headingColour(255, 214, 90);
const sf::Color noteColour(255, 120, 96);

// Names count from one, so index 0 is "Level1". update finds a chosen level by building the same
// name for each index.
std::string levelButton(std::size_t index) { return "Level" + std::to_string(index + 1); }

void placeText(sf::Text& text, const sf::Vector2f& centre)
{
    const sf::FloatRect bounds = text.getLocalBounds();
    // Centres the text's own bounds on the point, rounded to whole pixels so the strokes stay
    // crisp.
    text.setOrigin(std::round(bounds.left + bounds.width / 2.f), std::round(bounds.top + bounds.height / 2.f));
    text.setPosition(std::round(centre.x), std::round(centre.y));
}

} // namespace

std::string LevelSelectState::labelOf(std::size_t index)
{
    const CampaignRun& campaign = CampaignRun::shared();
    const std::string number = std::to_string(index + 1) + ". ";
    // A locked level shows only its number, with no title, time or "WON".
    if (!campaign.open(index))
        return number + "LOCKED";
    const CampaignRun::Level& level = campaign.levels[index];
    std::string label = number + screenwords::upperCase(level.title);
    const Records* records = Records::kept();
    // The best time is looked up at the difficulty currently set. With no records kept, no time is
    // added.
    const auto best = records ? records->best(level.map, difficultyName(GameSettings::current().difficulty))
                              : std::optional<double>();
    if (best)
        label += "  " + screenwords::clockText(*best);
    const Progress* progress = Progress::kept();
    // "WON" comes from the progress, apart from the records, so a level can show it with no time.
    if (progress && progress->won(level.map))
        label += "  WON";
    return label;
}

void LevelSelectState::init(sf::RenderWindow& target)
{
    window = screen::windowHandle(target);
    screen::fitViewToWindow(target);
    AssetManager::loadTexture(backgroundName, backgroundFile);
    screen::placePicture(background, backgroundName, screen::centreBelow(target, 0));

    const CampaignRun& campaign = CampaignRun::shared();
    const Settings& settings = Settings::current();
    // Only the capitals' share of the scaled size counts. At 100 % text the heading is 28 pixels
    // tall and the note 21.
    const float headingHeight = static_cast<float>(settings.textPixels(headingPixels)) * capitalShare;
    const float noteHeight = static_cast<float>(settings.textPixels(notePixels)) * capitalShare;
    // There is one place for each level plus "Back". At 100 % text the column stays below 350 (the
    // heading's foot plus its gap) and 61 pixels above the bottom of the layout, which leaves room
    // for the note.
    const std::vector<float> centres = screen::column(
        campaign.levels.size() + 1, firstLevelY, levelSpacing, headingY + headingHeight / 2.f + headingGap,
        static_cast<float>(LayoutView::height) - bottomMargin - noteHeight - noteGap);
    std::vector<ScreenButtons::Slot> slots;
    for (std::size_t i = 0; i < campaign.levels.size(); ++i)
        slots.push_back({levelButton(i), {LayoutView::centre().x, centres[i]}, labelOf(i)});
    // "Back" always takes the last centre, which is also the one the note is placed under.
    slots.push_back({backName, {LayoutView::centre().x, centres.back()}, "BACK"});
    // The note stands under the column.
    noteY = centres.back() + ScreenButtons::designedHeight * settings.textScale() / 2.f + noteGap + noteHeight / 2.f;
    const auto font = AssetManager::fontOnce(fontName, fontFile);
    buttons.place(slots, font);
    // The focus starts on the level a player would continue with.
    buttons.setFocus(campaign.levels.empty() ? backName : levelButton(campaign.firstNotWon()));

    // Emptied first, so that without a font both stay blank and do not keep a font from before.
    heading = sf::Text();
    note = sf::Text();
    if (font) {
        heading = sf::Text("CHOOSE A LEVEL", *font, settings.textPixels(headingPixels));
        heading.setFillColor(headingColour);
        placeText(heading, {LayoutView::centre().x, headingY});
        note = sf::Text("", *font, settings.textPixels(notePixels));
        note.setFillColor(noteColour);
    }
    // The note starts hidden; draw shows it only while this count is above zero.
    noteSeconds = 0.f;
    finished = false;
}

void LevelSelectState::exit()
{
    background = sf::Sprite();
    heading = note = sf::Text();
}

void LevelSelectState::update(float dt)
{
    auto& input = InputManager::instance();
    // The step is read once a frame and handed to the buttons. The stick's remembered direction
    // means a second read could lose a push.
    const MenuStep step = buttons.input().read();
    const std::string chosen =
        buttons.update(input.getMousePosition(), input.isMouseButtonReleased(sf::Mouse::Left), step);
    // Counts down to zero and stays there, so the note fades after noteShownSeconds.
    noteSeconds = std::max(0.f, noteSeconds - dt);
    auto& states = GameStateManager::instance();
    // Checked before the levels, so leaving wins over any choice made in the same tick.
    if (chosen == backName || step.back || input.isKeyPressed(sf::Keyboard::BackSpace)) {
        states.request(ScreenNames::menu);
        return;
    }
    CampaignRun& campaign = CampaignRun::shared();
    for (std::size_t i = 0; i < campaign.levels.size(); ++i) {
        if (chosen != levelButton(i))
            continue;
        if (!campaign.open(i)) {
            // Said where the player looks, under the column.
            note.setString("WIN THE LEVEL BEFORE IT TO OPEN IT");
            placeText(note, {LayoutView::centre().x, noteY});
            noteSeconds = noteShownSeconds;
            // A locked level changes no state; it only shows the note and restarts its two
            // seconds.
            return;
        }
        campaign.start(i);
        // The switch is asked for here and made once the tick is over.
        states.request(ScreenNames::gameplay);
        return;
    }
}

void LevelSelectState::draw()
{
    window->clear(sf::Color::Black);
    window->draw(background);
    DrawnText::draw(*window, heading);
    buttons.draw(*window);
    if (noteSeconds > 0.f)
        DrawnText::draw(*window, note);
}
