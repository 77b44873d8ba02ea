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
    void update(float dt) override;
    bool drawnWithWorld() const override { return false; }

    std::weak_ptr<sf::RenderWindow> window;
    sf::Vector2f margin{10.f, 10.f};
    // The keys printed on the sheet; none for a gamepad player, whose sheet is shown as drawn.
    std::optional<KeyBindings> keys;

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

    const sf::Texture* picture;
    std::shared_ptr<sf::RenderTexture> sheet;
    float composedScale = 0.f;
};
