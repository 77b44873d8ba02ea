/*
 * Points sf::err() at a private string stream for as long as the object lives and puts the earlier
 * buffer back on destruction; lines, count and all read what was written since construction or the
 * last forget.
 */
#pragma once

#include <SFML/System/Err.hpp>

#include <sstream>
#include <string>
#include <vector>

// Collects what the game says on sf::err() while it lives.
class ErrCapture {
public:
    // The text member is declared before previous, so it is built first and its buffer already
    // exists when sf::err() is handed it.
    ErrCapture() : previous(sf::err().rdbuf(text.rdbuf())) {}
    ~ErrCapture() { sf::err().rdbuf(previous); }
    ErrCapture(const ErrCapture&) = delete;
    ErrCapture& operator=(const ErrCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in(text.str());
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
    int count(const std::string& part) const
    {
        int found = 0;
        for (const auto& line : lines())
            found += line.find(part) != std::string::npos;
        return found;
    }
    std::string all() const { return text.str(); }
    void forget() { text.str(""); }

private:
    std::ostringstream text;
    std::streambuf* previous;
};
