/*
 * Small text helpers for the screens: upper-casing byte by byte, a minutes clock, and word
 * wrapping whose widths are measured on a copy of an sf::Text, so its font and size decide them.
 */
#include "screens/ScreenWords.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace screenwords {

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string clockText(double seconds)
{
    const long long hundredths = std::llround(seconds * 100.0);
    char text[32];
    // Example: 83.456 seconds rounds to 8346 hundredths and shows as 1:23.46; the minutes are not
    // capped.
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}

std::vector<std::string> wrapped(const std::string& text, sf::Text shape, float width, std::size_t lines)
{
    std::vector<std::string> result;
    std::string line;
    const auto fits = [&](const std::string& words) {
        shape.setString(words);
        return shape.getLocalBounds().width <= width;
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        const std::string longer = line.empty() ? word : line + " " + word;
        // A word alone on a line is kept even when it is too wide, so the wrapping always moves
        // on; the loop at the end trims such a line.
        if (fits(longer) || line.empty()) {
            line = longer;
            continue;
        }
        result.push_back(line);
        line = word;
    }
    if (!line.empty())
        result.push_back(line);
    if (result.size() > lines) {
        result.resize(lines);
        result.back() += "...";
    }
    for (std::string& kept : result)
        while (kept.size() > 3 && !fits(kept))
            kept = kept.substr(0, kept.size() - 4) + "...";
    return result;
}

} // namespace screenwords
