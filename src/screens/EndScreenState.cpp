#include "screens/EndScreenState.hpp"
#include "characters/GameFiles.hpp"
#include "screens/ScreenWords.hpp"
#include "screens/ScreenNames.hpp"

#include "core/AssetManager.hpp"
#include "core/DrawnText.hpp"
#include "core/Settings.hpp"
#include "core/GameStateManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/LayoutView.hpp"
#include "core/MusicDeck.hpp"
#include "core/PrintableText.hpp"
#include "core/Records.hpp"
#include "characters/CampaignRun.hpp"
#include "characters/RunStats.hpp"
#include "screens/ScreenPictures.hpp"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

// The buttons at 100 % text: the first 150 pixels below the middle, two of them 100 apart, three 80.
constexpr float firstButtonY = 690.f;
constexpr float pairSpacing = 100.f;
constexpr float trioSpacing = 80.f;
// Between the run's panel and the buttons, and under the buttons, at any text size.
constexpr float buttonsGap = 24.f;
constexpr float bottomMargin = 24.f;
constexpr float topMargin = 16.f;
constexpr float soundVolume = 30.f;

// The run's panel, between the picture's title and the buttons.
constexpr float panelTop = 372.f;
constexpr float lineSpacing = 32.f;
constexpr float campaignLineSpacing = 30.f;
constexpr float panelWidth = 750.f;
constexpr float panelPadding = 14.f;
constexpr float textInset = 24.f;
// The font is drawn in whole multiples of its 8-pixel em, so every stroke stays crisp.
constexpr unsigned int linePixels = 24;
const sf::Color panelColour(8, 6, 14, 200);
const sf::Color coveringPanelColour(8, 6, 14, 245);
const sf::Color wordColour(235, 228, 210);
const sf::Color newBestColour(255, 214, 90);
const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
const char* const newBestLine = "NEW BEST!";
const char* const notSavedLine = "TIME NOT SAVED:";
const sf::Color warningColour(255, 120, 96);
// Why a time was not kept, in at most this many lines.
constexpr std::size_t warningLines = 4;

float scale() { return Settings::current().textScale(); }

} // namespace

void EndScreenState::build(sf::RenderWindow& target, const std::string& backgroundFile, bool victory)
{
    screen::fitViewToWindow(target);
    AssetManager::loadTexture("BackgroundImage", backgroundFile);
    if (!AssetManager::getTexture("BackgroundImage"))
        std::cout << "Background-Image not found " << std::endl;

    screen::placePicture(background, "BackgroundImage", screen::centreBelow(target, 0));
    describeRun();
    placeButtons(victory);
}

void EndScreenState::placeButtons(bool victory)
{
    const CampaignRun& campaign = CampaignRun::shared();
    std::vector<std::pair<std::string, std::string>> words;
    const bool alone = victory && !campaign.playing();
    if (alone) {
        // A map played alone and won: play it again, or leave.
        words.emplace_back("Start", "RESTART");
        words.emplace_back("Exit", "EXIT");
    } else {
        if (victory && !campaign.lastLevel())
            words.emplace_back("Next", "NEXT LEVEL");
        // A lantern brings back a hero who died; a level won is played again from its start.
        words.emplace_back("Retry", !victory && campaign.checkpoint ? "RETRY FROM THE LANTERN" : "RETRY");
        words.emplace_back("Title", "TITLE");
    }
    // Two buttons stand 100 pixels apart; three closer, to fit under the run's lines. The column
    // starts under the panel, which has moved up if the column would not fit below it.
    const float designedSpacing = words.size() == 2 ? pairSpacing : trioSpacing;
    const float panelBottom = runPanel.getPosition().y + runPanel.getSize().y;
    const std::vector<float> centres = screen::column(
        words.size(), std::max(firstButtonY, panelBottom + buttonsGap + ScreenButtons::designedHeight / 2.f),
        designedSpacing, panelBottom + buttonsGap, static_cast<float>(LayoutView::height) - bottomMargin);
    std::vector<ScreenButtons::Slot> slots;
    for (std::size_t i = 0; i < words.size(); ++i)
        slots.push_back({words[i].first, {LayoutView::centre().x, centres[i]}, words[i].second});
    buttons.place(slots, AssetManager::fontOnce(fontName, fontFile));
    // After a campaign's win the way on is where the focus starts, whatever was chosen last time.
    if (victory && !alone)
        buttons.setFocus(slots.front().name);
}

float EndScreenState::buttonsHeight(std::size_t count)
{
    const float height = ScreenButtons::designedHeight * scale();
    const float designedSpacing = count == 2 ? pairSpacing : trioSpacing;
    const float spacing = height + (designedSpacing - ScreenButtons::designedHeight) * std::min(scale(), 1.25f);
    return height + spacing * static_cast<float>(count - 1);
}

void EndScreenState::describeRun()
{
    const RunStats& run = RunStats::lastRun();
    const std::string difficulty = difficultyName(run.difficulty);
    const bool inCampaign = !run.level.empty();
    if (inCampaign)
        // A level of a campaign: fewer lines, so the three buttons fit below them.
        runLines = {{"LEVEL", screenwords::upperCase(run.level)},
                    {"TIME", screenwords::clockText(run.seconds)},
                    {"SKELETONS KILLED", std::to_string(run.skeletonsKilled)},
                    {"DAMAGE TAKEN", std::to_string(run.damageTaken)},
                    {"DEATHS / RETRIES", std::to_string(run.deaths) + " / " + std::to_string(run.retries)}};
    else
        runLines = {{"TIME", screenwords::clockText(run.seconds)},
                    {"SKELETONS KILLED", std::to_string(run.skeletonsKilled)},
                    {"DAMAGE TAKEN", std::to_string(run.damageTaken)},
                    {"DAMAGE DEALT", std::to_string(run.damageDealt)},
                    {"BLOWS DODGED", std::to_string(run.blowsDodged)},
                    {"DIFFICULTY", screenwords::upperCase(difficulty)}};
    // Only a victory sets a time to beat, and only a run from the level's start: one begun beside
    // a lantern is a part of the level. The records are kept when the program reads their file.
    firstWarning = std::string::npos;
    if (Records* records = Records::kept()) {
        Records::Kept kept;
        if (run.won && !run.fromLantern)
            kept = records->keep(run.map, difficulty, run.seconds, std::cerr);
        const std::optional<double> best = records->best(run.map, difficulty);
        const bool known = records->unreadable().empty();
        runLines.emplace_back("BEST TIME (" + screenwords::upperCase(difficulty) + ")",
                              best    ? screenwords::clockText(*best)
                              : known ? "NONE YET"
                                      : "UNKNOWN");
        if (kept.newBest)
            runLines.emplace_back(kept.before
                                      ? std::string(newBestLine) + " (WAS " + screenwords::clockText(*kept.before) + ")"
                                      : newBestLine,
                                  "");
        if (!kept.problem.empty()) {
            // Said on the screen, not only on the console: the player must not leave thinking the
            // time is kept.
            firstWarning = runLines.size();
            runLines.emplace_back(notSavedLine, "");
            runLines.emplace_back(screenwords::upperCase(printableText(kept.problem)), "");
        }
    }

    runTexts.clear();
    const auto font = AssetManager::fontOnce(fontName, fontFile);
    const float centreX = LayoutView::centre().x;
    const unsigned int pixels = Settings::current().textPixels(linePixels);
    const float width = std::min(panelWidth * scale(), static_cast<float>(LayoutView::width) - 2.f * topMargin);
    // Why the time was not kept, in lines as wide as the panel holds at this size.
    if (firstWarning != std::string::npos && font) {
        const std::string why = runLines.back().first;
        runLines.pop_back();
        for (const std::string& part :
             screenwords::wrapped(why, sf::Text("", *font, pixels), width - 2.f * textInset * scale(), warningLines))
            runLines.emplace_back(part, "");
    }
    if (inCampaign && run.won && CampaignRun::shared().lastLevel())
        describeCampaign(difficulty);
    const float padding = panelPadding * scale();
    const float designedSpacing = (inCampaign ? campaignLineSpacing : lineSpacing) * scale();
    // The panel and the buttons under it fit the screen: the panel moves up, and its lines close
    // up to no less than their letters' height with a little air.
    const float below = buttonsGap + buttonsHeight(victoryButtons(run.won)) + bottomMargin;
    const float room = static_cast<float>(LayoutView::height) - below - topMargin - 2.f * padding;
    const float leastSpacing = static_cast<float>(pixels);
    const float spacing = std::max(
        leastSpacing, std::min(designedSpacing, room / static_cast<float>(std::max<std::size_t>(1, runLines.size()))));
    const float height = spacing * static_cast<float>(runLines.size()) + 2.f * padding;
    const float top =
        std::max(topMargin, std::min(panelTop - padding, static_cast<float>(LayoutView::height) - below - height));
    runPanel.setSize({width, height});
    runPanel.setPosition(std::round(centreX - width / 2.f), std::round(top));
    // Moved up over the picture's own words, the panel hides them.
    runPanel.setFillColor(top < panelTop - padding ? coveringPanelColour : panelColour);
    if (!font)
        return;
    const float linesTop = top + padding;
    for (std::size_t i = 0; i < runLines.size(); ++i) {
        const float y = std::round(linesTop + spacing * (static_cast<float>(i) + 0.5f));
        const bool alone = runLines[i].second.empty();
        sf::Text label(runLines[i].first, *font, pixels);
        label.setFillColor(i >= firstWarning ? warningColour : alone ? newBestColour : wordColour);
        const sf::FloatRect labelBounds = label.getLocalBounds();
        label.setOrigin(std::round(labelBounds.left + (alone ? labelBounds.width / 2.f : 0.f)),
                        std::round(labelBounds.top + labelBounds.height / 2.f));
        label.setPosition(alone ? centreX : std::round(centreX - width / 2.f + textInset * scale()), y);
        runTexts.push_back(label);
        if (alone)
            continue;
        sf::Text value(runLines[i].second, *font, pixels);
        value.setFillColor(wordColour);
        const sf::FloatRect valueBounds = value.getLocalBounds();
        value.setOrigin(std::round(valueBounds.left + valueBounds.width),
                        std::round(valueBounds.top + valueBounds.height / 2.f));
        value.setPosition(std::round(centreX + width / 2.f - textInset * scale()), y);
        runTexts.push_back(value);
    }
}

void EndScreenState::describeCampaign(const std::string& difficulty)
{
    const CampaignRun& campaign = CampaignRun::shared();
    // Only a campaign played from its first level has a whole time.
    if (!campaign.fromTheStart) {
        runLines.emplace_back("THE CAMPAIGN IS WON", "");
        return;
    }
    runLines.emplace_back("CAMPAIGN TIME", screenwords::clockText(campaign.campaignSeconds));
    Records* records = Records::kept();
    if (!records)
        return;
    const Records::Kept kept =
        records->keep(CampaignRun::totalRecordName, difficulty, campaign.campaignSeconds, std::cerr);
    const std::optional<double> best = records->best(CampaignRun::totalRecordName, difficulty);
    runLines.emplace_back(kept.newBest ? "BEST CAMPAIGN (NEW!)" : "BEST CAMPAIGN",
                          best ? screenwords::clockText(*best) : "UNKNOWN");
}

void EndScreenState::playSound(const std::string& name, const std::string& file)
{
    AssetManager::loadMusic(name, file);
    AssetManager::setVolume(name, soundVolume);
    AssetManager::play(name);
}

void EndScreenState::release()
{
    background = sf::Sprite();
    runTexts.clear();
    AssetManager::clear();
}

void EndScreenState::update(float dt)
{
    // The level's music goes on under this screen: a won level's to cross into the next, a lost
    // one's falling away.
    MusicDeck::shared().update(dt);
    // A watched map is watched here too; a fixed one starts the level again at once.
    if (mapWatch && mapWatch(*window, dt))
        return;
    auto& input = InputManager::instance();
    const std::string chosen = buttons.update(input.getMousePosition(), input.isMouseButtonReleased(sf::Mouse::Left));
    // The switch is made once the tick is over.
    CampaignRun& campaign = CampaignRun::shared();
    if (chosen == "Start") {
        // A map won and played again starts at its beginning.
        campaign.checkpoint.reset();
        GameStateManager::instance().request(ScreenNames::gameplay);
    } else if (chosen == "Exit")
        window->close();
    else if (chosen == "Title")
        GameStateManager::instance().request(ScreenNames::menu);
    else if (chosen == "Retry" || chosen == "Next") {
        if (chosen == "Retry") {
            if (RunStats::lastRun().won)
                campaign.checkpoint.reset();
            campaign.retry();
        } else
            campaign.next();
        GameStateManager::instance().request(ScreenNames::gameplay);
    }
}

void EndScreenState::draw()
{
    window->clear(sf::Color::Black);
    window->draw(background);
    window->draw(runPanel);
    for (const auto& text : runTexts)
        DrawnText::draw(*window, text, runPanel.getGlobalBounds());
    buttons.draw(*window);
}

std::size_t EndScreenState::victoryButtons(bool won)
{
    const CampaignRun& campaign = CampaignRun::shared();
    return won && campaign.playing() && !campaign.lastLevel() ? 3 : 2;
}
