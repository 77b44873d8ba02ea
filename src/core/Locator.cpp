#include "core/Locator.hpp"

unsigned int& Locator::generation()
{
    static unsigned int current = 1;
    return current;
}

std::vector<std::shared_ptr<void>>& Locator::services()
{
    static std::vector<std::shared_ptr<void>> held;
    return held;
}

void Locator::reset()
{
    auto& held = services();
    // A service that asks for another as it goes gets a fresh one, dropped in the next round.
    while (!held.empty()) {
        std::vector<std::shared_ptr<void>> dropping;
        dropping.swap(held);
        ++generation();
        while (!dropping.empty())
            dropping.pop_back();
    }
    ++generation();
}
