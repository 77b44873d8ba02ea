#pragma once

#include "characters/GameSettings.hpp"
#include "objects/GraphicsCP.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <optional>
#include <vector>

// A picture of the controls pinned to the top-left corner of the visible area. Given the
// keyboard player's keys, it prints them on key caps beside the sheet's action words. It belongs
// to the screen: the level's HUD draws it after the world.
class ControlsUI : public GraphicsCP {
public:
    ControlsUI(std::weak_ptr<GameObject> owner, std::string id, const sf::Texture& texture,
               std::weak_ptr<sf::RenderWindow> window, std::optional<KeyBindings> keys = std::nullopt);

    void init() override;
    // Follows the device in hand (the sheet of the keys or of the pad) and the pad's controls
    // button, which hides and shows the sheet.
    void update(float dt) override;
    bool drawnWithWorld() const override { return false; }
    // Whether the sheet is up (the pad's controls button takes it down and brings it back).
    bool isShown() const { return shown; }
    // Whether the sheet shows the pad's buttons rather than the keys.
    bool showsPad() const { return padShown; }

    std::weak_ptr<sf::RenderWindow> window;
    sf::Vector2f margin{10.f, 10.f};
    // The keys printed on the sheet; none for a gamepad player, whose sheet is shown as drawn.
    std::optional<KeyBindings> keys;
    // The pad's sheet, shown while a pad is in hand (none: the keys' sheet stays). Borrowed from
    // the asset store, which keeps it as long as the level.
    const sf::Texture* padPicture = nullptr;

private:
    void placeInView();
    struct ComposedSheet {
        KeyBindings keys;
        sf::Vector2u pictureSize;
        std::shared_ptr<sf::RenderTexture> texture;
    };
    // The sheets composed so far, shared by every controls picture of the run on purpose: the
    // keys change only with a new run, so each level after the first reuses its sheet. They stay
    // until the locator lets them go (between tests, and before the graphics library shuts down).
    static std::vector<ComposedSheet>& composedSheets();

    // The sheet with the key caps drawn on it; shown at the size the bare picture would have.
    void composeSheet();
    void showSheet();

    void showDevice(bool pad);
    // The pad's sheet with the pictures of the bound buttons, as the pad in hand prints them.
    void composePadSheet(PadStyle style, const PadBindings& buttons);

    const sf::Texture* picture;
    std::shared_ptr<sf::RenderTexture> sheet;
    float composedScale = 0.f;
    // The sheet's size at 100 % text.
    float shownScale = 0.1f;
    bool shown = true;
    bool padShown = false;
    std::shared_ptr<sf::RenderTexture> padSheet;
    PadStyle padSheetStyle = PadStyle::Xbox;
    PadBindings padSheetButtons;
};
