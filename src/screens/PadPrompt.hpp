#pragma once

#include "core/PadLayout.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>
#include <utility>
#include <vector>

// A line of the pad's buttons and what they do ("[A] CHOOSE  [B] BACK"), in the pictures of the
// pad that plays. Drawn only while a pad is in the player's hands (the last thing used).
namespace PadPrompt {

using Item = std::pair<PadButton, std::string>;

// Whether a prompt shows now: a pad plays and was the last thing the player touched.
bool shown();
// Draws the items centred on `centre`: each button's picture beside its word, `pixels` tall at
// 100 % text; both grow with the text size.
void draw(sf::RenderTarget& target, const sf::Font& font, sf::Vector2f centre, const std::vector<Item>& items,
          unsigned int pixels = 32);

} // namespace PadPrompt
