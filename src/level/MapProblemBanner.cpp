/*
 * Shows the first map problem and a count of all of them on a strip across the top of the layout.
 * show() rebuilds the headline, the wrapped count lines and the strip only when the list changes,
 * loading the font on the first non-empty list. drawTo() draws them in the layout's screen view
 * and then restores the target's own view. If the font cannot be loaded, nothing is built or
 * drawn.
 */
#include "level/MapProblemBanner.hpp"
#include "characters/GameFiles.hpp"

#include "core/AssetManager.hpp"
#include "core/DrawnText.hpp"
#include "core/Settings.hpp"
#include "core/LayoutView.hpp"
#include "screens/ScreenWords.hpp"

#include <SFML/Graphics/View.hpp>

namespace {

const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
const char* const ellipsis = "...";

const sf::Color stripColour(70, 10, 14, 225);
const sf::Color headlineColour(255, 226, 160);
const sf::Color countColour(225, 190, 190);
// Whole multiples of the font's 8-pixel em keep every stroke crisp.
constexpr unsigned int headlinePixels = 24;
// Lower case, so as large as the headline: its small letters must read on a small screen.
constexpr unsigned int countPixels = 24;
constexpr float marginPixels = 16.f;
constexpr float lineGapPixels = 10.f;
// At most two lines for the count sentence; wrapped() is given this limit.
constexpr std::size_t countLines = 2;

// The longest start of `text` that fits `width` pixels in `shape`, marked when cut.
std::string fitted(const std::string& text, sf::Text shape, float width)
{
    shape.setString(text);
    if (shape.getLocalBounds().width <= width)
        return text;
    // Binary search over prefix lengths: fits is a length whose prefix plus "..." fits (0 is
    // assumed to), and tooLong is one known too long. The loop ends when the two are adjacent, so
    // the longest fitting prefix is found in about log2 of the text's length measurements.
    std::size_t fits = 0;
    std::size_t tooLong = text.size();
    while (tooLong - fits > 1) {
        const std::size_t middle = (fits + tooLong) / 2;
        shape.setString(text.substr(0, middle) + ellipsis);
        (shape.getLocalBounds().width <= width ? fits : tooLong) = middle;
    }
    return text.substr(0, fits) + ellipsis;
}

} // namespace

void MapProblemBanner::show(const std::vector<std::string>& now)
{
    // Called with the same list every frame, this early exit keeps the texts from being rebuilt.
    if (now == problems)
        return;
    problems = now;
    // Storing the empty list is what hides the banner: drawTo() and shown() test it.
    if (problems.empty())
        return;
    if (!font)
        font = AssetManager::fontOnce(fontName, fontFile);
    if (!font)
        return;
    const Settings& settings = Settings::current();
    // The text may use the layout's width less a margin on each side.
    const float width = static_cast<float>(LayoutView::width) - 2.f * marginPixels;
    const float gap = lineGapPixels * settings.textScale();
    headline = sf::Text("", *font, settings.textPixels(headlinePixels));
    headline.setFillColor(headlineColour);
    headline.setString(fitted("Map problem: " + problems.front(), headline, width));
    headline.setPosition(marginPixels, marginPixels);
    const sf::Text countShape("", *font, settings.textPixels(countPixels));
    const float lineHeight = static_cast<float>(settings.textPixels(countPixels)) + gap;
    // The count lines start one gap below the headline's character size.
    float y = marginPixels + static_cast<float>(settings.textPixels(headlinePixels)) + gap;
    count.clear();
    for (const std::string& line : screenwords::wrapped(
             std::to_string(problems.size()) +
                 " problem(s), all listed on the console; the level stays as it was until the map is clean",
             countShape, width, countLines)) {
        sf::Text text = countShape;
        text.setString(line);
        text.setFillColor(countColour);
        text.setPosition(marginPixels, y);
        count.push_back(text);
        y += lineHeight;
    }
    // The last line's trailing gap is taken back and a bottom margin added, so the strip ends a
    // margin below the last count line.
    strip.setSize(sf::Vector2f(static_cast<float>(LayoutView::width), y - gap + marginPixels));
    strip.setFillColor(stripColour);
}

void MapProblemBanner::drawTo(sf::RenderTarget& target) const
{
    if (problems.empty() || !font)
        return;
    // Saved so the level's own view is restored after the banner is drawn.
    const sf::View underneath = target.getView();
    target.setView(LayoutView::screenView(target.getSize()));
    target.draw(strip);
    DrawnText::draw(target, headline, strip.getGlobalBounds());
    for (const sf::Text& line : count)
        DrawnText::draw(target, line, strip.getGlobalBounds());
    target.setView(underneath);
}
