#pragma once

#include "core/PadLayout.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

// The pictures of a pad's buttons (Assets/UI/PadGlyphs.png, drawn by tools/art/make_pad_glyphs.py):
// one per role for each pad style, so a prompt shows the button the player sees on the pad in hand.
namespace PadGlyphs {

// The atlas, read into the asset store when first asked for; empty when the file is missing. The
// store keeps it until it is cleared (a screen's exit).
std::shared_ptr<sf::Texture> atlas();
// Where the button's picture sits in the atlas.
sf::IntRect rect(PadButton button, PadStyle style);
// The button's picture `pixels` tall, its top-left corner at the origin; a sprite without a
// texture when the atlas is missing.
sf::Sprite sprite(PadButton button, PadStyle style, float pixels);

} // namespace PadGlyphs
