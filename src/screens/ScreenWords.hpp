#pragma once

#include <string>

// How the screens write what they show: words in the font's capitals, times as a clock.
namespace screenwords {

std::string upperCase(std::string text);
// Minutes, seconds and hundredths: "1:23.45".
std::string clockText(double seconds);

} // namespace screenwords
