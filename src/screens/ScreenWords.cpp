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
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}

} // namespace screenwords
