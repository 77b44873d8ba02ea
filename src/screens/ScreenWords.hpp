#pragma once

#include <SFML/Graphics/Text.hpp>

#include <cstddef>
#include <string>
#include <vector>

// How the screens write what they show: words in the font's capitals, times as a clock.
namespace screenwords {

std::string upperCase(std::string text);
// Minutes, seconds and hundredths: "1:23.45".
std::string clockText(double seconds);
// Words into at most `lines` lines, each no wider than `width` when drawn as `shape` draws;
// what does not fit is cut and marked "...".
std::vector<std::string> wrapped(const std::string& text, sf::Text shape, float width, std::size_t lines);

} // namespace screenwords
