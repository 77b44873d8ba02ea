/*
 * Builds a Debian package from this build with cpack and inspects it with the Debian tools.
 * dpkg-deb -I gives the control fields and library dependencies, dpkg-deb -c the listed files, and
 * lintian the tags: errors must be absent and every warning must be on a fixed allow-list.
 * runShell writes each command's combined output to one log file in the package folder and reads
 * it back, and tagsOfKind turns lintian's report into a set of tag names. The test is skipped when
 * any of the tools is not installed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Command {
    int status = -1;
    std::string output;
};

// The caller names the output file and it is left in place; each call overwrites it, so one log
// file serves every command.
Command runShell(const std::string& command, const fs::path& outFile)
{
    const int status = std::system((command + " > '" + outFile.string() + "' 2>&1").c_str());
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Lintian warnings the package keeps on purpose, each with its reason.
const std::set<std::string> keptWarnings = {
    // quillmere-mapcheck is a command-line tool for level designers, not a game: it belongs in
    // /usr/bin with a section 1 manual, while the game itself lies in /usr/games.
    "package-section-games-but-has-usr-bin",
};

// Keeps lines that start with the kind letter followed by ": quillmere", then takes the first word
// after the next ": " as the tag. Worked case: "W: quillmere:
// package-section-games-but-has-usr-bin" yields package-section-games-but-has-usr-bin. Repeated
// tags collapse in the set, and lines of other kinds or packages are skipped.
std::set<std::string> tagsOfKind(const std::string& lintianOutput, char kind)
{
    std::set<std::string> tags;
    std::istringstream lines(lintianOutput);
    std::string line;
    const std::string prefix = std::string(1, kind) + ": quillmere";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const auto colon = line.find(": ", prefix.size());
        if (colon == std::string::npos)
            continue;
        const std::string rest = line.substr(colon + 2);
        tags.insert(rest.substr(0, rest.find(' ')));
    }
    return tags;
}

// `cpack -G DEB` on this build makes a Debian package with the game, its data and what a
// desktop needs, depending on the libraries it links, and lintian finds no error in it.
TEST(DebianPackage, BuildsAndPassesLintian)
{
    // An absent tool skips the test instead of failing it.
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian", "cpack"})
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed (tools/setup.sh installs it)";

    const fs::path out = fs::temp_directory_path() / ("quillmere_package_" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path log = out / "command.txt";
    const Command cpack = runShell("cd '" + out.string() + "' && cpack --config '" + QUILLMERE_BUILD_DIR +
                                       "/CPackConfig.cmake' -G DEB -B '" + out.string() + "'",
                                   log);
    ASSERT_EQ(cpack.status, 0) << cpack.output;
    fs::path deb;
    // If cpack left more than one .deb, the last one the iteration visits is used.
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << cpack.output;
    // rfind from position 0 is a prefix test, so the name must start with quillmere_1.
    EXPECT_EQ(deb.filename().string().rfind("quillmere_1.", 0), 0u) << deb;

    const Command info = runShell("dpkg-deb -I '" + deb.string() + "'", log);
    ASSERT_EQ(info.status, 0) << info.output;
    for (const char* field : {" Package: quillmere\n", " Section: games\n", " Priority: optional\n",
                              " Architecture: amd64\n", " Maintainer: QUILLMERE maintainers"})
        EXPECT_NE(info.output.find(field), std::string::npos) << field << "\n" << info.output;
    const auto depends = info.output.find(" Depends: ");
    ASSERT_NE(depends, std::string::npos) << info.output;
    // The Depends field up to the end of its line. Each library only has to appear as a substring,
    // so a name followed by a version constraint still matches.
    const std::string dependsLine = info.output.substr(depends, info.output.find('\n', depends) - depends);
    for (const char* library : {"libsfml-graphics2.5", "libsfml-audio2.5", "libsfml-window2.5", "libsfml-system2.5",
                                "libmpg123-0", "libx11-6", "libc6", "libstdc++6", "zlib1g", "libpugixml1v5"})
        EXPECT_NE(dependsLine.find(library), std::string::npos) << library << " in" << dependsLine;

    const Command contents = runShell("dpkg-deb -c '" + deb.string() + "'", log);
    ASSERT_EQ(contents.status, 0) << contents.output;
    for (const char* file :
         {"./usr/games/quillmere", "./usr/bin/quillmere-mapcheck", "./usr/share/games/quillmere/Assets/game.tmj",
          "./usr/share/applications/io.github.quillmere.Quillmere.desktop",
          "./usr/share/metainfo/io.github.quillmere.Quillmere.metainfo.xml",
          "./usr/share/icons/hicolor/256x256/apps/quillmere.png", "./usr/share/man/man6/quillmere.6.gz",
          "./usr/share/man/man1/quillmere-mapcheck.1.gz", "./usr/share/doc/quillmere/copyright",
          "./usr/share/doc/quillmere/changelog.gz"})
        EXPECT_NE(contents.output.find(std::string(file) + "\n"), std::string::npos) << file;
    // Passes when root/root appears as an owner on at least one line of the listing.
    EXPECT_EQ(contents.output.find("root/root") == std::string::npos, false) << "files belong to root";

    const Command lintian = runShell("lintian --tag-display-limit 0 '" + deb.string() + "'", log);
    // Comparing with an empty set makes a failure print every error tag found.
    EXPECT_EQ(tagsOfKind(lintian.output, 'E'), std::set<std::string>()) << lintian.output;
    for (const auto& warning : tagsOfKind(lintian.output, 'W'))
        EXPECT_EQ(keptWarnings.count(warning), 1u) << "a new lintian warning: " << warning << "\n" << lintian.output;
    // Reached only when no ASSERT above stopped the test; the remove_all before the folder is
    // created clears what an earlier run with the same process id left.
    fs::remove_all(out);
}

} // namespace
