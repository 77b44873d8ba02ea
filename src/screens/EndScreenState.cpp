#include "screens/EndScreenState.hpp"
#include "characters/GameFiles.hpp"
#include "screens/ScreenWords.hpp"
#include "screens/ScreenNames.hpp"

#include "core/AssetManager.hpp"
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

constexpr int startBelowCentrePixels = 150;
constexpr int exitBelowCentrePixels = 250;
// The words' buttons: the first where "Start" stands, the others below it.
constexpr int wordButtonSpacingPixels = 80;
constexpr float imageScale = 0.5f;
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
const sf::Color wordColour(235, 228, 210);
const sf::Color newBestColour(255, 214, 90);
const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
const char* const newBestLine = "NEW BEST!";
const char* const notSavedLine = "TIME NOT SAVED:";
const sf::Color warningColour(255, 120, 96);
// A line alone in the panel holds this many of the font's letters, with a margin.
constexpr std::size_t warningLineChars = 44;

// Words into lines of at most `width` characters (a longer word is cut).
std::vector<std::string> wrapped(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        while (word.size() > width) {
            if (!line.empty())
                lines.push_back(std::move(line));
            line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

} // namespace

void EndScreenState::build(sf::RenderWindow& target, const std::string& backgroundFile, bool victory)
{
    screen::fitViewToWindow(target);
    AssetManager::loadTexture("BackgroundImage", backgroundFile);
    AssetManager::loadTexture("restartImage", "Assets\\Textures\\restart.png");
    AssetManager::loadTexture("exitImage", "Assets\\Textures\\exit.png");
    if (!AssetManager::getTexture("BackgroundImage"))
        std::cout << "Background-Image not found " << std::endl;

    const sf::Vector2f startCentre = screen::centreBelow(target, startBelowCentrePixels);
    const sf::Vector2f exitCentre = screen::centreBelow(target, exitBelowCentrePixels);
    screen::placePicture(background, "BackgroundImage", screen::centreBelow(target, 0));
    screen::placePicture(restartImage, "restartImage", startCentre, {imageScale, imageScale});
    screen::placePicture(exitImage, "exitImage", exitCentre, {imageScale, imageScale});
    placeButtons(target, victory);
    describeRun();
}

void EndScreenState::placeButtons(sf::RenderWindow& target, bool victory)
{
    const CampaignRun& campaign = CampaignRun::shared();
    pictureButtons = victory && !campaign.playing();
    if (pictureButtons) {
        buttons.place({{"Start", screen::centreBelow(target, startBelowCentrePixels), ""},
                       {"Exit", screen::centreBelow(target, exitBelowCentrePixels), ""}});
        return;
    }
    std::vector<std::pair<std::string, std::string>> words;
    if (victory && !campaign.lastLevel())
        words.emplace_back("Next", "NEXT LEVEL");
    words.emplace_back("Retry", campaign.checkpoint ? "RETRY FROM THE LANTERN" : "RETRY");
    words.emplace_back("Title", "TITLE");
    // Two buttons stand where "Start" and "Exit" do; three closer, to fit under the run's lines.
    const int spacing = words.size() == 2 ? exitBelowCentrePixels - startBelowCentrePixels : wordButtonSpacingPixels;
    std::vector<ScreenButtons::Slot> slots;
    for (std::size_t i = 0; i < words.size(); ++i)
        slots.push_back({words[i].first,
                         screen::centreBelow(target, startBelowCentrePixels + static_cast<int>(i) * spacing),
                         words[i].second});
    buttons.place(slots, AssetManager::fontOnce(fontName, fontFile));
    // After a win the way on is where the focus starts, whatever was chosen last time.
    if (victory)
        buttons.setFocus(slots.front().name);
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
    // Only a victory sets a time to beat; the records are kept when the program reads their file.
    firstWarning = std::string::npos;
    if (Records* records = Records::kept()) {
        Records::Kept kept;
        if (run.won)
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
            for (const std::string& part :
                 wrapped(screenwords::upperCase(printableText(kept.problem)), warningLineChars))
                runLines.emplace_back(part, "");
        }
    }
    if (inCampaign && run.won && CampaignRun::shared().lastLevel())
        describeCampaign(difficulty);

    runTexts.clear();
    const auto font = AssetManager::fontOnce(fontName, fontFile);
    const float centreX = LayoutView::centre().x;
    const float spacing = inCampaign ? campaignLineSpacing : lineSpacing;
    runPanel.setSize({panelWidth, spacing * static_cast<float>(runLines.size()) + 2.f * panelPadding});
    runPanel.setPosition(centreX - panelWidth / 2.f, panelTop - panelPadding);
    runPanel.setFillColor(panelColour);
    if (!font)
        return;
    for (std::size_t i = 0; i < runLines.size(); ++i) {
        const float y = panelTop + spacing * (static_cast<float>(i) + 0.5f);
        const bool alone = runLines[i].second.empty();
        sf::Text label(runLines[i].first, *font, linePixels);
        label.setFillColor(i >= firstWarning ? warningColour : alone ? newBestColour : wordColour);
        const sf::FloatRect labelBounds = label.getLocalBounds();
        label.setOrigin(std::round(labelBounds.left + (alone ? labelBounds.width / 2.f : 0.f)),
                        std::round(labelBounds.top + labelBounds.height / 2.f));
        label.setPosition(alone ? centreX : centreX - panelWidth / 2.f + textInset, y);
        runTexts.push_back(label);
        if (alone)
            continue;
        sf::Text value(runLines[i].second, *font, linePixels);
        value.setFillColor(wordColour);
        const sf::FloatRect valueBounds = value.getLocalBounds();
        value.setOrigin(std::round(valueBounds.left + valueBounds.width),
                        std::round(valueBounds.top + valueBounds.height / 2.f));
        value.setPosition(centreX + panelWidth / 2.f - textInset, y);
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
    background = restartImage = exitImage = sf::Sprite();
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
        if (chosen == "Retry")
            campaign.retry();
        else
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
        window->draw(text);
    buttons.draw(*window);
    if (!pictureButtons)
        return;
    window->draw(restartImage);
    window->draw(exitImage);
}
