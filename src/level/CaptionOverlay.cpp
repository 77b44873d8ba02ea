#include "level/CaptionOverlay.hpp"
#include "characters/GameFiles.hpp"

#include "core/AssetManager.hpp"
#include "core/DrawnText.hpp"
#include "core/LayoutView.hpp"
#include "core/Settings.hpp"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>

namespace {

const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;

// About as long as the sounds themselves, and long enough to read.
constexpr float showSeconds = 1.5f;
// At most this many lines at one edge; a new one pushes the oldest out.
constexpr std::size_t linesPerEdge = 3;
// The font is drawn in whole multiples of its 8-pixel em at 100 % text.
constexpr unsigned int captionPixels = 32;
constexpr float padding = 8.f;
constexpr float lineGap = 8.f;
constexpr float arrowPixels = 24.f;
constexpr float edgeMargin = 24.f;
// Where each edge's lines start: the sides from a little above the middle, the top under the
// HUD's words along the top (the boss's name and bar, her warnings in words), the foot over the
// hero's bar.
constexpr float sideTop = 440.f;
constexpr float topTop = 150.f;
constexpr float footBottom = 984.f;
// A source this far inside the picture's edge counts as in sight.
constexpr float inSightInset = 16.f;

const sf::Color plateColour(12, 8, 18, 215);
const sf::Color wordColour(250, 240, 215);
const sf::Color arrowColour(244, 208, 80);

CaptionOverlay::Edge edgeOf(const sf::Vector2f& source, const sf::View& camera)
{
    const sf::Vector2f size = camera.getSize();
    const sf::Vector2f offset = source - camera.getCenter();
    const float x = offset.x / (size.x / 2.f);
    const float y = offset.y / (size.y / 2.f);
    const float inX = 1.f - inSightInset / (size.x / 2.f);
    const float inY = 1.f - inSightInset / (size.y / 2.f);
    if (std::abs(x) <= inX && std::abs(y) <= inY)
        return CaptionOverlay::Edge::Foot;
    if (std::abs(x) >= std::abs(y))
        return x < 0.f ? CaptionOverlay::Edge::Left : CaptionOverlay::Edge::Right;
    return y < 0.f ? CaptionOverlay::Edge::Top : CaptionOverlay::Edge::Foot;
}

// A triangle pointing towards the edge, its box's top-left corner at `corner`.
sf::ConvexShape arrowTowards(CaptionOverlay::Edge edge, const sf::Vector2f& corner, float size)
{
    sf::ConvexShape arrow(3);
    const float l = corner.x, t = corner.y, r = corner.x + size, b = corner.y + size;
    const float mx = (l + r) / 2.f, my = (t + b) / 2.f;
    switch (edge) {
    case CaptionOverlay::Edge::Left:
        arrow.setPoint(0, {l, my}), arrow.setPoint(1, {r, t}), arrow.setPoint(2, {r, b});
        break;
    case CaptionOverlay::Edge::Right:
        arrow.setPoint(0, {r, my}), arrow.setPoint(1, {l, t}), arrow.setPoint(2, {l, b});
        break;
    case CaptionOverlay::Edge::Top:
        arrow.setPoint(0, {mx, t}), arrow.setPoint(1, {r, b}), arrow.setPoint(2, {l, b});
        break;
    case CaptionOverlay::Edge::Foot:
        arrow.setPoint(0, {mx, b}), arrow.setPoint(1, {l, t}), arrow.setPoint(2, {r, t});
        break;
    }
    arrow.setFillColor(arrowColour);
    return arrow;
}

} // namespace

void CaptionOverlay::load()
{
    font = AssetManager::fontOnce(fontName, fontFile);
    reset();
}

void CaptionOverlay::reset()
{
    lines.clear();
    Captions::take();
}

void CaptionOverlay::observe(const sf::View& camera, float dt)
{
    for (Shown& line : lines)
        line.secondsLeft -= dt;
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Shown& line) { return line.secondsLeft <= 0.f; }),
                lines.end());
    const std::vector<Captions::Line> heard = Captions::take();
    if (!Settings::current().captions) {
        lines.clear();
        return;
    }
    for (const Captions::Line& line : heard) {
        const Edge edge = line.source ? edgeOf(*line.source, camera) : Edge::Foot;
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const Shown& shown) {
            return shown.words == line.words && shown.edge == edge;
        });
        if (same != lines.end()) {
            same->secondsLeft = showSeconds;
            continue;
        }
        const auto atEdge =
            std::count_if(lines.begin(), lines.end(), [&](const Shown& shown) { return shown.edge == edge; });
        if (static_cast<std::size_t>(atEdge) >= linesPerEdge)
            lines.erase(
                std::find_if(lines.begin(), lines.end(), [&](const Shown& shown) { return shown.edge == edge; }));
        lines.push_back({line.words, edge, showSeconds});
    }
}

void CaptionOverlay::drawTo(sf::RenderTarget& target, float topWordsBottom) const
{
    if (!font || lines.empty())
        return;
    const sf::View underneath = target.getView();
    target.setView(LayoutView::screenView(target.getSize()));
    const Settings& settings = Settings::current();
    const float scale = settings.textScale();
    const unsigned int pixels = settings.textPixels(captionPixels);
    const float pad = padding * scale;
    const float arrow = arrowPixels * scale;
    const float width = static_cast<float>(LayoutView::width);
    // How far down (or up, at the foot) each edge's lines have reached. The top's lines come first:
    // the sides' start under them.
    float reached[4] = {footBottom, sideTop, sideTop, std::max(topTop, topWordsBottom + lineGap * scale)};
    std::vector<const Shown*> order;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->edge == Edge::Top)
            order.push_back(&*line);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->edge != Edge::Top)
            order.push_back(&*line);
    bool sidesPlaced = false;
    for (const Shown* line : order) {
        if (line->edge != Edge::Top && !sidesPlaced) {
            sidesPlaced = true;
            const float topReached = reached[static_cast<int>(Edge::Top)];
            if (order.front()->edge == Edge::Top)
                for (const Edge side : {Edge::Left, Edge::Right})
                    reached[static_cast<int>(side)] = std::max(sideTop, topReached);
        }
        sf::Text text(line->words, *font, pixels);
        text.setFillColor(wordColour);
        const sf::FloatRect bounds = text.getLocalBounds();
        const sf::Vector2f plateSize(bounds.width + arrow + 3.f * pad, std::max(bounds.height, arrow) + 2.f * pad);
        float& edgeReach = reached[static_cast<int>(line->edge)];
        sf::Vector2f corner;
        switch (line->edge) {
        case Edge::Left:
            corner = {edgeMargin, edgeReach};
            break;
        case Edge::Right:
            corner = {width - edgeMargin - plateSize.x, edgeReach};
            break;
        case Edge::Top:
        case Edge::Foot:
            corner = {std::round((width - plateSize.x) / 2.f),
                      line->edge == Edge::Top ? edgeReach : edgeReach - plateSize.y};
            break;
        }
        corner = {std::round(corner.x), std::round(corner.y)};
        edgeReach += (line->edge == Edge::Foot ? -1.f : 1.f) * (plateSize.y + lineGap * scale);
        sf::RectangleShape plate(plateSize);
        plate.setPosition(corner);
        plate.setFillColor(plateColour);
        target.draw(plate);
        // The arrow on the side of its edge: before the words on the left, after them elsewhere.
        const bool arrowFirst = line->edge == Edge::Left;
        const float arrowX = arrowFirst ? corner.x + pad : corner.x + plateSize.x - pad - arrow;
        target.draw(arrowTowards(line->edge, {arrowX, corner.y + (plateSize.y - arrow) / 2.f}, arrow));
        const float textX = arrowFirst ? corner.x + 2.f * pad + arrow : corner.x + pad;
        text.setPosition(std::round(textX - bounds.left),
                         std::round(corner.y + (plateSize.y - bounds.height) / 2.f - bounds.top));
        DrawnText::draw(target, text, plate.getGlobalBounds());
    }
    target.setView(underneath);
}
