#pragma once

#include "core/Captions.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>

#include <memory>
#include <string>
#include <vector>

// The captions of the sounds that matter, while the player has them on: each line stands a
// moment at the screen's edge towards its source, with an arrow pointing there, or at the foot of
// the screen when its source is in sight or has no place. Lines at one edge stand one under the
// other; a line heard again while it shows is shown longer, not twice. Laid out in layout pixels.
class CaptionOverlay {
public:
    enum class Edge { Foot, Left, Right, Top };
    struct Shown {
        std::string words;
        Edge edge = Edge::Foot;
        float secondsLeft = 0.f;
    };

    // Reads the font; without it nothing is drawn.
    void load();
    // Takes the lines heard this tick; `camera` is the view the world is drawn with.
    void observe(const sf::View& camera, float dt);
    // Draws over the HUD, the top edge's lines starting below `topWordsBottom` (layout pixels):
    // the HUD's own words along the top.
    void drawTo(sf::RenderTarget& target, float topWordsBottom) const;
    void reset();

    // What stands on the screen now, oldest first.
    const std::vector<Shown>& shown() const { return lines; }

private:
    std::shared_ptr<sf::Font> font;
    std::vector<Shown> lines;
};
