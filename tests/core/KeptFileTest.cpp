/*
 * Tests bounded reading and whole-file writing of small files kept on disk, and the escaping of
 * text before it is shown. Each fixture test gets its own temporary folder. TearDown first gives
 * the owner full rights on everything in it, because some cases leave it read-only, and then
 * removes it. The read tests check that only a regular file within a byte cap is read and that a
 * line reader hands out one line at a time and stops at an over-long line. The write tests check
 * that a write replaces the file whole, follows links, keeps permissions, and leaves the old file
 * when it fails.
 */
#include "core/KeptFile.hpp"
#include "core/PrintableText.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class KeptFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the trailing XXXXXX in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/quillmere_kept_XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overloads let cleanup go on past an entry it cannot reach, without
        // throwing out of TearDown.
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }
    std::size_t entriesIn(const fs::path& place) const
    {
        // Counts direct entries only; the write tests use it to show that no temporary file was
        // left beside the target.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(place), {}));
    }

    fs::path folder;
};

} // namespace

// Each of these used to hang the game, fill its memory, or be read as a file.
TEST_F(KeptFolder, OnlyARegularFileWithinItsCapIsRead)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        KeptFile::Read::State state;
        const char* problem;
    };
    // Each case builds one kind of thing at folder/case, and that thing is removed after the
    // checks so the next case starts with nothing there.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, KeptFile::Read::State::missing, ""},
        {"a FIFO nobody writes to", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         KeptFile::Read::State::refused, "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         KeptFile::Read::State::refused, "not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, KeptFile::Read::State::refused, "a folder"},
        {"one byte over the cap", [](const fs::path& p) { writeFile(p, std::string(1025, 'x')); },
         KeptFile::Read::State::refused, "larger than 1 KiB"},
        {"a link to a link to a file",
         [this](const fs::path& p) {
             writeFile(folder / "real", "kept\n");
             fs::create_symlink(folder / "real", folder / "hop");
             // "hop" is resolved against the link's own folder, so the chain runs case to hop to
             // real, two links deep, and is read as the file.
             fs::create_symlink("hop", p);
         },
         KeptFile::Read::State::read, ""},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }, KeptFile::Read::State::refused,
         "symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "case";
        c.prepare(path);
        // The cap is 1024 bytes, so the 1025-byte case is refused by its size alone.
        const KeptFile::Read read = KeptFile::read(path, 1024);
        EXPECT_EQ(read.state, c.state);
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        // Text is expected only on a successful read; a missing or refused file must leave it
        // empty.
        if (read.ok())
            EXPECT_EQ(read.text, "kept\n");
        else
            EXPECT_EQ(read.text, "");
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

TEST_F(KeptFolder, LinesComeOneAtATimeAndALongLineStopsTheReading)
{
    writeFile(folder / "lines", "first\r\n\nthird\nno end");
    // The arguments are a file cap of 1024 bytes and a line cap of 16 bytes.
    KeptFile::LineReader lines(folder / "lines", 1024, 16);
    ASSERT_EQ(lines.state(), KeptFile::Read::State::read);
    // size() is the file's byte count: 7 + 1 + 6 + 6 = 20 for the text written above.
    EXPECT_EQ(lines.size(), 20u);
    std::vector<std::pair<std::string, bool>> read;
    std::string line;
    // Only '\n' ends a line, so the first line keeps its '\r', and lineEnded reads false for the
    // final "no end".
    while (lines.next(line))
        read.emplace_back(line, lines.lineEnded());
    EXPECT_EQ(read, (std::vector<std::pair<std::string, bool>>{
                        {"first\r", true}, {"", true}, {"third", true}, {"no end", false}}));
    EXPECT_EQ(lines.problem(), "");

    // Seventeen x's are one byte over the 16-byte line cap, so the second next fails and "never"
    // is not returned.
    writeFile(folder / "long", "short\n" + std::string(17, 'x') + "\nnever\n");
    KeptFile::LineReader longLines(folder / "long", 1024, 16);
    ASSERT_TRUE(longLines.next(line));
    EXPECT_FALSE(longLines.next(line));
    EXPECT_NE(longLines.problem().find("longer than 16 bytes"), std::string::npos) << longLines.problem();

    // Refused from its size alone, before a byte is read.
    KeptFile::LineReader tooLarge(folder / "long", 8, 16);
    EXPECT_EQ(tooLarge.state(), KeptFile::Read::State::refused);
    EXPECT_FALSE(tooLarge.next(line));
}

TEST_F(KeptFolder, WritingReplacesTheFileWholeAndLeavesNothingBeside)
{
    const fs::path file = folder / "deep" / "er" / "kept";
    ASSERT_TRUE(KeptFile::write(file, "one\n").ok);
    EXPECT_EQ(readFile(file), "one\n");
    // Narrowing the mode to owner read and write lets the next write show that the mode carries
    // over to the replacement.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(KeptFile::write(file, "two\n").ok);
    EXPECT_EQ(readFile(file), "two\n");
    // The player's choice of who may read it stays.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // One entry in the folder means the replacement left no temporary file behind.
    EXPECT_EQ(entriesIn(file.parent_path()), 1u);

    // Create-only: the file there stays as it is.
    const KeptFile::Written kept = KeptFile::write(file, "three\n", KeptFile::Existing::keep);
    EXPECT_FALSE(kept.ok);
    EXPECT_TRUE(kept.nameTaken);
    EXPECT_EQ(readFile(file), "two\n");
    EXPECT_EQ(entriesIn(file.parent_path()), 1u);
}

TEST_F(KeptFolder, WritingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    const fs::path real = folder / "elsewhere" / "settings.ini";
    writeFile(real, "old\n");
    const fs::path link = folder / "config" / "settings.ini";
    fs::create_directories(link.parent_path());
    fs::create_symlink("../elsewhere/settings.ini", link);
    // target joins the link's folder with the link text as written, keeping the "../" part as it
    // is.
    EXPECT_EQ(KeptFile::target(link), link.parent_path() / "../elsewhere/settings.ini");

    // The write lands on the link's target, so the link itself survives and neither folder gains
    // an extra entry.
    ASSERT_TRUE(KeptFile::write(link, "new\n").ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), "new\n");
    EXPECT_EQ(entriesIn(real.parent_path()), 1u);
    EXPECT_EQ(entriesIn(link.parent_path()), 1u);
}

TEST_F(KeptFolder, AWriteThatCannotBeMadeSaysWhyAndLeavesTheOldFile)
{
    const fs::path file = folder / "kept";
    writeFile(file, "old\n");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* problem;
        bool needsPermissions;
    };
    // Each case breaks the write in a different way; after every case the folder gets its owner
    // rights back so the next case can run.
    const Case cases[] = {
        {"a read-only folder", [this] { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
         "Permission denied", true},
        {"a FIFO in the file's place",
         [this, &file] {
             fs::remove(file);
             ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
         },
         "not a regular file", false},
        {"a folder in the file's place",
         [&file] {
             fs::remove(file);
             fs::create_directory(file);
         },
         "a folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // root ignores a folder's missing write permission, so the read-only case would not fail
        // and is skipped.
        if (c.needsPermissions && ::geteuid() == 0)
            continue;
        c.prepare();
        // Only a regular file has contents to compare; the FIFO and folder cases skip the content
        // check below.
        const std::string before = fs::is_regular_file(file) ? readFile(file) : "";
        const KeptFile::Written written = KeptFile::write(file, "new\n");
        EXPECT_FALSE(written.ok);
        EXPECT_NE(written.problem.find(c.problem), std::string::npos) << written.problem;
        fs::permissions(folder, fs::perms::owner_all);
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(readFile(file), before);
        }
        // After each attempt the folder holds just the file, FIFO or subfolder, so no temporary
        // file was left.
        EXPECT_EQ(entriesIn(folder), 1u);
    }
}

// Printable ASCII and well-formed UTF-8 pass through unchanged; other bytes become \xNN escapes,
// while carriage return, newline and tab use their backslash letters.
TEST(PrintableText, EveryByteOutsidePrintableTextIsEscaped)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain words, 1.0 & (more)", "plain words, 1.0 & (more)"},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"line\r\nnext\ttab", "line\\r\\nnext\\ttab"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"del\x7f", "del\\x7f"},
        // UTF-8 stays, but not the C1 controls it can encode, nor bytes that are not UTF-8.
        {"\xc3\x86r\xc3\xb8sk\xc3\xb8"
         "bing",
         "\xc3\x86r\xc3\xb8sk\xc3\xb8"
         "bing"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
        {"\x9b"
         "31m",
         "\\x9b31m"},
        {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a surrogate
        {"\xe2\x82", "\\xe2\\x82"},          // cut short
        {"Assets\\Textures\\a.png", "Assets\\Textures\\a.png"},
    };
    // The message repeats the expected text, so a failure shows both forms.
    for (const auto& c : cases)
        EXPECT_EQ(printableText(c.text), c.shown) << c.shown;
}
