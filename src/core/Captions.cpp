/*
 * Caption lines queue in a Heard record the Locator holds; heard appends each line, and take
 * drains them.
 */
#include "core/Captions.hpp"

#include "core/Locator.hpp"

namespace {

struct Heard {
    std::vector<Captions::Line> lines;
};

} // namespace

namespace Captions {

void heard(const std::string& words, std::optional<sf::Vector2f> source)
{
    Locator::get<Heard>().lines.push_back({words, source});
}

std::vector<Line> take()
{
    std::vector<Line> lines;
    // The swap empties the stored queue, so no line is taken twice.
    lines.swap(Locator::get<Heard>().lines);
    return lines;
}

} // namespace Captions
