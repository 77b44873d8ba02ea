#include "core/PrintableOutput.hpp"

#include "core/PrintableText.hpp"

#include <streambuf>
#include <string>

namespace {

// A line longer than this is passed on in pieces (a piece may then split a UTF-8 letter, which
// is shown escaped: harmless).
constexpr std::size_t longestHeldLine = 64 * 1024;

} // namespace

// Holds a line until its end (a UTF-8 letter may come in two writes), then hands the line on
// escaped, and the line break as it is.
class PrintableOutput::Filter : public std::streambuf {
public:
    explicit Filter(std::streambuf* target) : out(target) {}
    ~Filter() override { passOn(); }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char letter = traits_type::to_char_type(c);
        if (letter == '\n') {
            passOn();
            out->sputc('\n');
        } else {
            line += letter;
            if (line.size() >= longestHeldLine)
                passOn();
        }
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        for (std::streamsize i = 0; i < count; ++i)
            overflow(traits_type::to_int_type(text[i]));
        return count;
    }
    int sync() override
    {
        passOn();
        return out->pubsync();
    }

private:
    void passOn()
    {
        if (line.empty())
            return;
        const std::string shown = printableText(line);
        out->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
        line.clear();
    }

    std::streambuf* out;
    std::string line;
};

PrintableOutput::PrintableOutput(const std::vector<std::ostream*>& streams)
{
    for (std::ostream* stream : streams) {
        auto filter = std::make_unique<Filter>(stream->rdbuf());
        std::streambuf* original = stream->rdbuf(filter.get());
        guarded.push_back({stream, original, std::move(filter)});
    }
}

PrintableOutput::~PrintableOutput()
{
    for (auto entry = guarded.rbegin(); entry != guarded.rend(); ++entry) {
        entry->stream->flush();
        entry->stream->rdbuf(entry->original);
    }
}
