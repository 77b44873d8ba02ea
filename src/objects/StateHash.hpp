#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// FNV-1a 64 over the bytes of every value fed in; floats by their bits, so that the smallest
// difference shows. Each component feeds in the state that shapes what happens next.
class StateHash {
public:
    StateHash& add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= prime;
        }
        return *this;
    }
    StateHash& add(const std::string& text) { return add(text.data(), text.size()).add(std::uint64_t{text.size()}); }
    StateHash& add(const char* text) { return add(std::string(text)); }
    StateHash& add(bool flag) { return add(static_cast<std::uint64_t>(flag)); }
    StateHash& add(int number) { return add(static_cast<std::uint64_t>(static_cast<std::int64_t>(number))); }
    StateHash& add(std::uint64_t number) { return add(&number, sizeof number); }
    StateHash& add(float number)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        return add(std::uint64_t{bits});
    }
    StateHash& add(const sf::Vector2f& v) { return add(v.x).add(v.y); }
    StateHash& add(const sf::Vector2i& v) { return add(v.x).add(v.y); }

    std::uint64_t value = 14695981039346656037ull;

private:
    static constexpr std::uint64_t prime = 1099511628211ull;
};
