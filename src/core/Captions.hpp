#pragma once

#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>
#include <vector>

// What the sounds that matter say in words, for a player who cannot hear them. Whoever plays such
// a sound says so here, with where it comes from in the level if it has a place; the level takes
// the lines each tick and shows them while the player has captions on.
namespace Captions {

struct Line {
    std::string words;
    std::optional<sf::Vector2f> source;
};

void heard(const std::string& words, std::optional<sf::Vector2f> source = std::nullopt);
// The lines heard since the last call, oldest first.
std::vector<Line> take();

} // namespace Captions
