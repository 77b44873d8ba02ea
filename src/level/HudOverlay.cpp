#include "level/HudOverlay.hpp"
#include "characters/GameFiles.hpp"
#include "characters/Kinds.hpp"

#include "boss/BossAbility.hpp"
#include "boss/BossAttackCP.hpp"
#include "core/AssetManager.hpp"
#include "core/DrawnText.hpp"
#include "core/Settings.hpp"
#include "core/LayoutView.hpp"
#include "objects/GameObject.hpp"
#include "objects/GraphicsCP.hpp"
#include "player/ControlsUI.hpp"
#include "screens/ScreenWords.hpp"
#include "characters/StatsCP.hpp"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>
#include <cmath>

namespace {

const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;
const char* const atlasName = "hud";
const char* const atlasFile = "Assets\\UI\\hud.png";

// The pieces of the HUD atlas (tools/art/make_ui.py, hud_atlas), in texels.
const sf::IntRect heroPanel(0, 0, 124, 16);
const sf::IntRect heroFill(0, 16, 104, 8);
const sf::Vector2f heroSlot(18.f, 4.f);
const sf::IntRect bossPanel(0, 24, 212, 10);
const sf::IntRect bossFill(0, 34, 200, 6);
const sf::Vector2f bossSlot(6.f, 2.f);
const sf::IntRect markerArrow(0, 40, 16, 16);

// Whole-number enlargements keep every texel crisp.
constexpr float heroScale = 3.f;
constexpr float bossScale = 4.f;
constexpr float markerScale = 4.f;
// Distances from the layout's edges, in layout pixels.
constexpr float cornerMargin = 24.f;
constexpr float bossBarTop = 64.f;
constexpr float bossNameTop = 20.f;
// Said the first time the boss is open to the sword.
const char* const openingWords = "Strike her now, inside the gold ring!";
// The notches on the boss's bar where her phases change.
constexpr float phaseMarkPixels = 4.f;
const sf::Color phaseMarkColour{250, 235, 200};
constexpr float markerInset = 64.f;
// The share of the boss's picture on each side that is empty space around her.
constexpr float bodyMargin = 0.25f;
constexpr float numberGap = 16.f;
constexpr float messageTop = 260.f;
// The font is drawn in whole multiples of its 8-pixel em.
constexpr unsigned int numberPixels = 32;
constexpr unsigned int namePixels = 32;
constexpr unsigned int messagePixels = 48;
constexpr float shadowPixels = 4.f;
// How long an explanation stays up after the warning it explains first showed.
constexpr float messageShowSeconds = 3.f;

// The numbers stand on a dark plate, so they read over any floor.
constexpr float platePadding = 8.f;
const sf::Color plateColour(16, 10, 22, 210);
// Between the boss's name and her bar, and across the screen round the words.
constexpr float nameGap = 8.f;
constexpr float sideMargin = 32.f;
constexpr float lineGap = 8.f;
constexpr std::size_t messageLines = 3;
// A line's share of the character size: the capitals and the lower case's tails.
constexpr float lineShare = 9.f / 8.f;

const sf::Color cream(245, 236, 214);
const sf::Color gold(244, 208, 80);
const sf::Color shadow(20, 14, 26, 220);

float layoutWidth() { return static_cast<float>(LayoutView::width); }
float layoutHeight() { return static_cast<float>(LayoutView::height); }

// Where a world point shows in layout pixels under the camera.
sf::Vector2f toLayout(const sf::Vector2f& world, const sf::View& camera)
{
    const sf::FloatRect shown = HudOverlay::shownArea(camera);
    if (shown.width <= 0.f || shown.height <= 0.f)
        return LayoutView::centre();
    return sf::Vector2f((world.x - shown.left) * layoutWidth() / shown.width,
                        (world.y - shown.top) * layoutHeight() / shown.height);
}

} // namespace

float HudOverlay::Bar::share() const
{
    if (maxHealth <= 0)
        return 0.f;
    return std::clamp(static_cast<float>(health) / static_cast<float>(maxHealth), 0.f, 1.f);
}

float HudOverlay::wordsBottom() const
{
    float bottom = 0.f;
    if (showsBossBar() && boss.awake)
        bottom = bossBarTopNow() + static_cast<float>(bossPanel.height) * bossScale;
    if (!shownMessage.empty() && font)
        bottom = std::max(bottom, messageTop + messageLineHeight() * static_cast<float>(messageLinesNow().size()));
    return bottom;
}

float HudOverlay::bossBarTopNow()
{
    const float nameBottom = bossNameTop + static_cast<float>(Settings::current().textPixels(namePixels));
    return std::max(bossBarTop, std::round(nameBottom + nameGap));
}

float HudOverlay::messageLineHeight()
{
    const unsigned int pixels = Settings::current().textPixels(messagePixels);
    return static_cast<float>(pixels) * lineShare + lineGap * Settings::current().textScale();
}

std::vector<std::string> HudOverlay::messageLinesNow() const
{
    const unsigned int pixels = Settings::current().textPixels(messagePixels);
    return screenwords::wrapped(shownMessage, sf::Text("", *font, pixels), layoutWidth() - 2.f * sideMargin,
                                messageLines);
}

sf::FloatRect HudOverlay::shownArea(const sf::View& view)
{
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f corner = view.getCenter() - size / 2.f;
    return sf::FloatRect(corner.x, corner.y, size.x, size.y);
}

void HudOverlay::load()
{
    font = AssetManager::fontOnce(fontName, fontFile);
    if (!AssetManager::getTexture(atlasName))
        AssetManager::loadTexture(atlasName, atlasFile);
    atlas = AssetManager::getTextureOrEmpty(atlasName);
    reset();
}

void HudOverlay::reset()
{
    hero = Bar();
    boss = Boss();
    marker = Marker();
    controls.reset();
    shownMessage.clear();
    messageSeconds = 0.f;
    explained.clear();
    tallyWords.clear();
}

void HudOverlay::observe(const std::vector<std::shared_ptr<GameObject>>& objects, const sf::View& view,
                         const std::string& bossTitle, float dt)
{
    camera = view;
    title = bossTitle;
    std::shared_ptr<GameObject> player;
    std::shared_ptr<GameObject> bossObject;
    for (const auto& object : objects) {
        if (!player && object->is(Kinds::player()))
            player = object;
        else if (!bossObject && object->is(Kinds::boss()))
            bossObject = object;
    }
    hero.shown = false;
    controls.reset();
    if (player)
        observeHero(*player);
    boss.shown = false;
    marker.shown = false;
    const sf::Vector2f heroOnScreen = player ? toLayout(pictureMiddle(*player), camera) : LayoutView::centre();
    if (bossObject) {
        observeBoss(*bossObject, camera, heroOnScreen);
        observeWarnings(*bossObject, dt);
    }
}

void HudOverlay::observeHero(const GameObject& player)
{
    if (const auto* stats = player.findComponent<StatsCP>()) {
        hero.shown = true;
        hero.health = std::max(0, stats->health);
        hero.maxHealth = stats->maxHealth;
    }
    controls = player.getComponent<ControlsUI>();
}

void HudOverlay::observeBoss(const GameObject& bossObject, const sf::View& view, const sf::Vector2f& heroOnScreen)
{
    const GameObject& object = bossObject;
    const auto* stats = object.findComponent<StatsCP>();
    if (!stats)
        return;
    boss.shown = true;
    boss.health = std::max(0, stats->health);
    boss.maxHealth = stats->maxHealth;
    const sf::Vector2f middle = pictureMiddle(object);
    // In view once any of her body shows (her picture less its empty margins): the arrow points
    // at her only while none of her does, so it never stands over her.
    sf::FloatRect body(middle, sf::Vector2f());
    if (const auto* graphics = object.findComponent<GraphicsCP>(); graphics && graphics->sprite) {
        const sf::FloatRect picture = graphics->sprite->getGlobalBounds();
        body = sf::FloatRect(picture.left + picture.width * bodyMargin, picture.top + picture.height * bodyMargin,
                             picture.width * (1.f - 2.f * bodyMargin), picture.height * (1.f - 2.f * bodyMargin));
    }
    const sf::FloatRect shown = shownArea(view);
    boss.inView = shown.contains(middle) || shown.intersects(body);
    // She wakes when first seen and stays awake: her bar shows whenever she is in view after that.
    boss.awake = boss.awake || boss.inView;

    if (boss.inView || boss.health <= 0)
        return;
    // The arrow stands where the line from the player to her meets the screen's edge, inset.
    const sf::Vector2f to = toLayout(middle, view) - heroOnScreen;
    const float length = std::hypot(to.x, to.y);
    if (length <= 0.f)
        return;
    const sf::Vector2f direction = to / length;
    const sf::Vector2f from(std::clamp(heroOnScreen.x, markerInset, layoutWidth() - markerInset),
                            std::clamp(heroOnScreen.y, markerInset, layoutHeight() - markerInset));
    float reach = length;
    if (direction.x > 0.f)
        reach = std::min(reach, (layoutWidth() - markerInset - from.x) / direction.x);
    if (direction.x < 0.f)
        reach = std::min(reach, (markerInset - from.x) / direction.x);
    if (direction.y > 0.f)
        reach = std::min(reach, (layoutHeight() - markerInset - from.y) / direction.y);
    if (direction.y < 0.f)
        reach = std::min(reach, (markerInset - from.y) / direction.y);
    marker.shown = true;
    marker.at = from + direction * reach;
    marker.degrees = std::atan2(direction.y, direction.x) * 180.f / 3.14159265f;
}

// Each of the boss's abilities is explained in words the first time it is cast, while its
// warning is new.
void HudOverlay::observeWarnings(const GameObject& bossObject, float dt)
{
    messageSeconds = std::max(0.f, messageSeconds - dt);
    if (messageSeconds <= 0.f)
        shownMessage.clear();
    // Explained where it happens: while the boss is in sight, not across the map.
    if (!boss.inView)
        return;
    bossObject.forEachComponent<BossAttackCP>([this](const BossAttackCP& scheduler) {
        for (const auto& ability : scheduler.abilities) {
            // Explained while its warning, or what it throws, is drawn.
            std::vector<const sf::Drawable*> drawn;
            ability->appendWarning(drawn);
            ability->appendThrown(drawn);
            const bool showing = !drawn.empty();
            if (ability->casts == 0 || !showing ||
                std::find(explained.begin(), explained.end(), ability->getId()) != explained.end())
                continue;
            explained.push_back(ability->getId());
            shownMessage = ability->announcement();
            messageSeconds = messageShowSeconds;
        }
        // Her first opening that finds the words of her blow gone.
        if (scheduler.isOpen() && shownMessage.empty() &&
            std::find(explained.begin(), explained.end(), openingWords) == explained.end()) {
            explained.push_back(openingWords);
            shownMessage = openingWords;
            messageSeconds = messageShowSeconds;
        }
    });
}

void HudOverlay::drawTo(sf::RenderTarget& target, bool withWarnings) const
{
    const sf::View worldView = target.getView();
    // The controls sheet keeps the place its component gave it against the camera of the tick,
    // whatever view (between two ticks, shaken) the world is drawn with.
    const auto sheet = std::dynamic_pointer_cast<ControlsUI>(controls);
    if (controls && controls->getSprite() && (!sheet || sheet->isShown())) {
        target.setView(camera);
        target.draw(*controls->getSprite());
    }
    target.setView(LayoutView::screenView(target.getSize()));
    drawHero(target);
    drawBoss(target);
    drawMarker(target);
    drawTally(target);
    if (withWarnings)
        drawMessage(target);
    target.setView(worldView);
}

sf::Sprite HudOverlay::piece(const sf::IntRect& rect, float scale, const sf::Vector2f& at) const
{
    sf::Sprite sprite(*atlas, rect);
    sprite.setScale(scale, scale);
    sprite.setPosition(at);
    return sprite;
}

sf::Text HudOverlay::words(const std::string& text, unsigned int pixels, const sf::Vector2f& at) const
{
    sf::Text result(text, *font, pixels);
    result.setPosition(std::round(at.x), std::round(at.y));
    return result;
}

void HudOverlay::drawHero(sf::RenderTarget& target) const
{
    if (!hero.shown)
        return;
    const sf::Vector2f corner(cornerMargin,
                              layoutHeight() - cornerMargin - static_cast<float>(heroPanel.height) * heroScale);
    target.draw(piece(heroPanel, heroScale, corner));
    sf::IntRect fill = heroFill;
    fill.width = static_cast<int>(hero.share() * static_cast<float>(heroFill.width));
    if (fill.width > 0)
        target.draw(piece(fill, heroScale, corner + heroSlot * heroScale));
    if (!font)
        return;
    const std::string number = std::to_string(hero.health) + " / " + std::to_string(hero.maxHealth);
    const float scale = Settings::current().textScale();
    sf::Text text = words(number, Settings::current().textPixels(numberPixels), sf::Vector2f());
    const sf::FloatRect bounds = text.getLocalBounds();
    // Beside the bar, its letters centred on the bar's middle and kept above the screen's foot.
    const float padding = platePadding * scale;
    const float middle = std::min(corner.y + static_cast<float>(heroPanel.height) * heroScale / 2.f,
                                  layoutHeight() - cornerMargin / 2.f - padding - bounds.height / 2.f);
    drawPlated(target, text,
               {corner.x + static_cast<float>(heroPanel.width) * heroScale + numberGap,
                middle - bounds.height / 2.f - padding});
}

void HudOverlay::drawTally(sf::RenderTarget& target) const
{
    if (!font || tallyWords.empty())
        return;
    const sf::Text text = words(tallyWords, Settings::current().textPixels(numberPixels), sf::Vector2f());
    const float padding = platePadding * Settings::current().textScale();
    const float plateWidth = text.getLocalBounds().width + 2.f * padding;
    drawPlated(target, text, {layoutWidth() - cornerMargin - plateWidth, cornerMargin});
}

void HudOverlay::drawPlated(sf::RenderTarget& target, sf::Text text, const sf::Vector2f& corner) const
{
    const sf::FloatRect bounds = text.getLocalBounds();
    const float padding = platePadding * Settings::current().textScale();
    const sf::Vector2f at(std::round(corner.x + padding - bounds.left), std::round(corner.y + padding - bounds.top));
    sf::RectangleShape plate(sf::Vector2f(bounds.width + 2.f * padding, bounds.height + 2.f * padding));
    plate.setPosition(at.x + bounds.left - padding, at.y + bounds.top - padding);
    plate.setFillColor(plateColour);
    target.draw(plate);
    text.setPosition(at);
    text.setFillColor(cream);
    DrawnText::draw(target, text, plate.getGlobalBounds());
}

void HudOverlay::drawBoss(sf::RenderTarget& target) const
{
    if (!showsBossBar() || !boss.awake)
        return;
    const float width = static_cast<float>(bossPanel.width) * bossScale;
    // Under her name, however large the words.
    const sf::Vector2f corner(std::round((layoutWidth() - width) / 2.f), bossBarTopNow());
    target.draw(piece(bossPanel, bossScale, corner));
    sf::IntRect fill = bossFill;
    fill.width = static_cast<int>(boss.share() * static_cast<float>(bossFill.width));
    if (fill.width > 0)
        target.draw(piece(fill, bossScale, corner + bossSlot * bossScale));
    // Where her phases change: a notch across the bar at each share of her health.
    for (float share : BossAttackCP::phaseShares) {
        sf::RectangleShape notch(sf::Vector2f(phaseMarkPixels, static_cast<float>(bossFill.height) * bossScale));
        notch.setPosition(
            corner + bossSlot * bossScale +
            sf::Vector2f(std::round(share * static_cast<float>(bossFill.width) * bossScale - phaseMarkPixels / 2.f),
                         0.f));
        notch.setFillColor(phaseMarkColour);
        target.draw(notch);
    }
    if (!font || title.empty())
        return;
    // On a plate: her name reads over the torches and walls behind it.
    drawCentred(target, title, Settings::current().textPixels(namePixels), bossNameTop, cream, true);
}

// Words across the middle of the layout with their top at `top`, over a shadow.
void HudOverlay::drawCentred(sf::RenderTarget& target, const std::string& line, unsigned int pixels, float top,
                             const sf::Color& colour, bool onPlate) const
{
    sf::Text text = words(line, pixels, sf::Vector2f());
    const sf::FloatRect bounds = text.getLocalBounds();
    const sf::Vector2f at(std::round((layoutWidth() - bounds.width) / 2.f - bounds.left), std::round(top));
    sf::RectangleShape plate;
    if (onPlate) {
        const float padding = platePadding * Settings::current().textScale();
        plate.setSize(sf::Vector2f(bounds.width + 2.f * padding, bounds.height + 2.f * padding));
        plate.setPosition(at.x + bounds.left - padding, at.y + bounds.top - padding);
        plate.setFillColor(plateColour);
        target.draw(plate);
    }
    text.setPosition(at + sf::Vector2f(shadowPixels, shadowPixels));
    text.setFillColor(shadow);
    target.draw(text);
    text.setPosition(at);
    text.setFillColor(colour);
    if (onPlate)
        DrawnText::draw(target, text, plate.getGlobalBounds());
    else
        DrawnText::draw(target, text);
}

void HudOverlay::drawMarker(sf::RenderTarget& target) const
{
    if (!marker.shown)
        return;
    sf::Sprite arrow = piece(markerArrow, markerScale, marker.at);
    arrow.setOrigin(static_cast<float>(markerArrow.width) / 2.f, static_cast<float>(markerArrow.height) / 2.f);
    arrow.setRotation(marker.degrees);
    target.draw(arrow);
}

void HudOverlay::drawMessage(sf::RenderTarget& target) const
{
    if (shownMessage.empty() || !font)
        return;
    // Lines as wide as the screen holds at the chosen size, one under the other.
    const unsigned int pixels = Settings::current().textPixels(messagePixels);
    const std::vector<std::string> lines = messageLinesNow();
    const float lineHeight = messageLineHeight();
    for (std::size_t i = 0; i < lines.size(); ++i)
        drawCentred(target, lines[i], pixels, messageTop + lineHeight * static_cast<float>(i), gold);
}
