#pragma once

#include <memory>
#include <ostream>
#include <vector>

// While it lives, everything written to the streams it is given reaches them as printable text:
// a line's bytes pass through printableText (core/PrintableText), so a name, a line or an error
// quoted from a hostile file can never drive the player's terminal, whichever message quotes it.
// The program makes one at the start of main for its console streams (std::cerr, std::cout,
// sf::err()); the streams get their own buffers back when it ends.
class PrintableOutput {
public:
    explicit PrintableOutput(const std::vector<std::ostream*>& streams);
    ~PrintableOutput();
    PrintableOutput(const PrintableOutput&) = delete;
    PrintableOutput& operator=(const PrintableOutput&) = delete;

private:
    class Filter;
    struct Guarded {
        std::ostream* stream;
        std::streambuf* original;
        std::unique_ptr<Filter> filter;
    };
    std::vector<Guarded> guarded;
};
