#include "player/ControlsUI.hpp"
#include "characters/GameFiles.hpp"
#include "core/Locator.hpp"

#include "core/AssetManager.hpp"
#include "core/InputManager.hpp"
#include "core/Joystick.hpp"
#include "core/KeyNames.hpp"
#include "characters/PadGlyphs.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The picture's texture is drawn at a tenth of its size.
constexpr float pictureScale = 0.1f;
// The picture is drawn on a grid of 10 x 10 pixels, one pixel each once it is shown at a tenth.
constexpr unsigned int pictureCell = 10;

const char* const fontName = GameFiles::font.name;
const char* const fontFile = GameFiles::font.file;

// The sheet with the caps is composed at two texels per grid cell: a fifth of the picture's
// size, which keeps every cell whole and costs little to draw when a level starts. The font's
// 8-pixel em at 32 pixels puts one font pixel on two grid cells: the keys' capitals are 14 cells
// tall, as tall as the sheet's own words, and read on a small screen.
constexpr unsigned int cellTexels = 2;
constexpr float cell = static_cast<float>(cellTexels);
constexpr unsigned int letterPixels = 32;
// Key caps, in grid cells: where the column of caps starts and ends, how tall a cap is, the
// space round its word, the gap between neighbouring caps, and each row's top.
constexpr float capsLeft = 96.f;
constexpr float capsRight = 232.f;
constexpr float capHeight = 22.f;
constexpr float capMinWidth = 20.f;
constexpr float capPadding = 3.f;
constexpr float capGap = 2.f;
constexpr float moveRowTop = 8.f;
constexpr float dashRowTop = 38.f;
constexpr float swordRowTop = 68.f;
// The pad sheet's button places: centres in grid cells, and the pictures' height.
const sf::Vector2f padDashCentre(22.f, 56.f);
const sf::Vector2f padSwordCentre(22.f, 92.f);
constexpr float padGlyphCells = 24.f;
// A cap seen slightly from above: a light top face over a darker front edge.
constexpr float capFrontHeight = 2.f;
constexpr float capBorder = 1.f;
const sf::Color capInk(0x14, 0x0c, 0x1c);
const sf::Color capFront(0x3a, 0x38, 0x50);
const sf::Color capFace(0x78, 0x79, 0x92);
const sf::Color capGloss(0xa4, 0xa8, 0xbc);

struct Cap {
    sf::Text word;
    float width; // grid cells
};

Cap makeCap(sf::Keyboard::Key key, const sf::Font& font)
{
    Cap cap{sf::Text(KeyNames::label(key), font, letterPixels), 0.f};
    cap.word.setFillColor(capInk);
    cap.width = std::max(capMinWidth, std::ceil(cap.word.getLocalBounds().width / cell) + 2.f * capPadding);
    return cap;
}

void fill(sf::RenderTarget& target, float left, float top, float width, float height, const sf::Color& colour,
          const sf::Transform& transform)
{
    sf::RectangleShape box(sf::Vector2f(width * cell, height * cell));
    box.setPosition(left * cell, top * cell);
    box.setFillColor(colour);
    target.draw(box, transform);
}

// Draws one cap with its top-left corner at (left, top) in grid cells.
void drawCap(sf::RenderTarget& target, Cap& cap, float left, float top, const sf::Transform& transform)
{
    fill(target, left, top, cap.width, capHeight, capInk, transform);
    const float inner = cap.width - 2.f * capBorder;
    fill(target, left + capBorder, top + capBorder, inner, capHeight - 2.f * capBorder, capFront, transform);
    fill(target, left + capBorder, top + capBorder, inner, capHeight - 2.f * capBorder - capFrontHeight, capFace,
         transform);
    fill(target, left + capBorder, top + capBorder, inner, capBorder, capGloss, transform);

    // The word sits on whole grid cells, in the middle of the top face.
    const sf::FloatRect bounds = cap.word.getLocalBounds();
    const float faceHeight = capHeight - capFrontHeight;
    const float x = left + std::floor((cap.width - bounds.width / cell) / 2.f);
    const float y = top + std::floor((faceHeight - bounds.height / cell) / 2.f);
    cap.word.setPosition(x * cell - bounds.left, y * cell - bounds.top);
    target.draw(cap.word, transform);
}

// The bare picture at the sheet's two texels a grid cell, copied as it is: blending the see-through
// panel onto an empty texture would darken it.
void copyPicture(sf::RenderTexture& sheet, const sf::Texture& picture)
{
    sheet.clear(sf::Color::Transparent);
    sf::Sprite bare(picture);
    const float reduction = static_cast<float>(cellTexels) / static_cast<float>(pictureCell);
    bare.setScale(reduction, reduction);
    sheet.draw(bare, sf::RenderStates(sf::BlendNone));
}

// A row of caps squeezed sideways when the words are too long for the sheet.
sf::Transform fitBetween(float width)
{
    sf::Transform transform;
    const float room = capsRight - capsLeft;
    if (width > room)
        transform.scale(room / width, 1.f, capsLeft * cell, 0.f);
    return transform;
}

} // namespace

ControlsUI::ControlsUI(std::weak_ptr<GameObject> ownerObject, std::string name, const sf::Texture& texture,
                       std::weak_ptr<sf::RenderWindow> target, std::optional<KeyBindings> boundKeys)
    : GraphicsCP(texture, std::move(ownerObject), std::move(name)), window(std::move(target)),
      keys(std::move(boundKeys)), picture(&texture)
{
}

void ControlsUI::init()
{
    if (window.expired())
        return;
    composedScale = pictureScale;
    if (keys)
        composeSheet();
    shown = true;
    // Shown afresh for whichever device is in hand.
    const bool pad = InputManager::instance().padInUse() && padPicture;
    padShown = !pad;
    showDevice(pad);
    placeInView();
}

void ControlsUI::update(float)
{
    if (Joystick::pressed(GameSettings::current().pad.controls))
        shown = !shown;
    showDevice(InputManager::instance().padInUse());
    placeInView();
}

void ControlsUI::showDevice(bool pad)
{
    pad = pad && padPicture;
    const PadStyle style = Joystick::activeStyle();
    const PadBindings& buttons = GameSettings::current().pad;
    const bool padChanged = pad && (!padSheet || style != padSheetStyle || buttons != padSheetButtons);
    if (pad == padShown && !padChanged)
        return;
    padShown = pad;
    if (pad) {
        if (padChanged)
            composePadSheet(style, buttons);
        if (padSheet) {
            sprite->setTexture(padSheet->getTexture(), true);
            shownScale = pictureScale * static_cast<float>(pictureCell) / static_cast<float>(cellTexels);
        } else {
            sprite->setTexture(*padPicture, true);
            shownScale = pictureScale;
        }
    } else if (sheet) {
        showSheet();
        shownScale = composedScale;
    } else {
        sprite->setTexture(*picture, true);
        shownScale = pictureScale;
    }
}

// The camera follows the player, so the picture is placed against the view, not the world.
void ControlsUI::placeInView()
{
    auto target = window.lock();
    if (!target)
        return;
    const sf::View& view = target->getView();
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() * 0.5f;
    sprite->setPosition(topLeft + margin);
    // The sheet's words grow with the text size, and the sheet with them.
    const float scale = shownScale * Settings::current().textScale();
    sprite->setScale(scale, scale);
}

std::vector<ControlsUI::ComposedSheet>& ControlsUI::composedSheets()
{
    struct Composed {
        std::vector<ComposedSheet> sheets;
    };
    return Locator::get<Composed>().sheets;
}

// Composing takes a level start a good part of its time on a busy machine, and the keys only
// change with a new run: every level after the first reuses the sheet.
void ControlsUI::composeSheet()
{
    const sf::Vector2u size = picture->getSize() / pictureCell * cellTexels;
    for (const ComposedSheet& composed : composedSheets())
        if (composed.keys == *keys && composed.pictureSize == picture->getSize()) {
            sheet = composed.texture;
            showSheet();
            return;
        }
    const auto font = AssetManager::fontOnce(fontName, fontFile);
    if (!font || size.x == 0 || size.y == 0)
        return;
    sheet = std::make_shared<sf::RenderTexture>();
    if (!sheet->create(size.x, size.y)) {
        sheet.reset();
        return;
    }

    copyPicture(*sheet, *picture);

    // Movement in one row, up, left, down and right, as the floor's words name them: one row of
    // caps leaves each cap room for letters large enough to read.
    Cap moves[] = {makeCap(keys->up, *font), makeCap(keys->left, *font), makeCap(keys->down, *font),
                   makeCap(keys->right, *font)};
    float rowWidth = -capGap;
    for (const Cap& cap : moves)
        rowWidth += cap.width + capGap;
    const sf::Transform moveFit = fitBetween(rowWidth);
    float left = capsLeft;
    for (Cap& cap : moves) {
        drawCap(*sheet, cap, left, moveRowTop, moveFit);
        left += cap.width + capGap;
    }

    Cap dash = makeCap(keys->dash, *font);
    drawCap(*sheet, dash, capsLeft, dashRowTop, fitBetween(dash.width));
    Cap sword = makeCap(keys->sword, *font);
    drawCap(*sheet, sword, capsLeft, swordRowTop, fitBetween(sword.width));

    sheet->display();
    composedSheets().push_back({*keys, picture->getSize(), sheet});
    showSheet();
}

void ControlsUI::composePadSheet(PadStyle style, const PadBindings& buttons)
{
    padSheetStyle = style;
    padSheetButtons = buttons;
    const sf::Vector2u size = padPicture->getSize() / pictureCell * cellTexels;
    if (size.x == 0 || size.y == 0)
        return;
    if (!padSheet)
        padSheet = std::make_shared<sf::RenderTexture>();
    if (padSheet->getSize() != size && !padSheet->create(size.x, size.y)) {
        padSheet.reset();
        return;
    }
    copyPicture(*padSheet, *padPicture);
    const float glyphTexels = padGlyphCells * cell;
    for (const auto& [button, centre] : {std::pair{buttons.dash, padDashCentre}, {buttons.sword, padSwordCentre}}) {
        sf::Sprite glyph = PadGlyphs::sprite(button, style, glyphTexels);
        glyph.setPosition(centre * cell - sf::Vector2f(glyphTexels, glyphTexels) / 2.f);
        padSheet->draw(glyph);
    }
    padSheet->display();
}

void ControlsUI::showSheet()
{
    sprite->setTexture(sheet->getTexture(), true);
    composedScale = pictureScale * static_cast<float>(pictureCell) / static_cast<float>(cellTexels);
}
