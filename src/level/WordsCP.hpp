#pragma once

#include "objects/GraphicsCP.hpp"
#include "objects/RenderOverlay.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <string>
#include <vector>

// Words written on the floor where the player needs them ("{dash}: dash" becomes "SPACE: DASH",
// or the pad's button while a pad plays). They fade in as a player comes near and out as the
// player leaves, so the floor is not a page of text.
class WordsCP : public GraphicsCP, public RenderOverlay {
public:
    WordsCP(std::weak_ptr<GameObject> owner, std::string id, const sf::Vector2f& middle, std::string text);

    void init() override;
    void update(float dt) override;
    void appendOverlays(std::vector<const sf::Drawable*>& overlays) const override;

    // The words with the player's controls put in, upper case, as drawn.
    static std::string withControls(const std::string& text, bool pad);
    const sf::Text& shown() const { return words; }

private:
    void place();

    sf::Vector2f centre;
    std::string text;
    std::shared_ptr<sf::Font> font;
    sf::Text words;
    bool forPad = false;
    float visible = 0.f;
    std::vector<GameObject*> nearby;
};
