/*
 * Watches a loaded map and every file it depends on, and when any of them changes on disk reads
 * the map again, handing it back to the game only when it reads and checks without problems.
 * update polls once every pollSeconds and compares cheap file states (existence, size, time) with
 * those accepted. It waits for two polls to agree, then hashes contents to tell a real change from
 * a rewrite of the same bytes. watch rebuilds the file list from a good map and records the new
 * accepted states; while the map has problems it is read at every poll and the same problems are
 * printed once.
 */
#include "map/MapWatcher.hpp"

#include "map/MapChecker.hpp"
#include "map/MapTextureFile.hpp"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// The properties whose values name a character's sprite sheet, from the game's folder.
const char* const textureProperties[] = {"PlayerTexture", "EnemyTexture", "BossTexture"};

// The 64-bit FNV-1a offset basis and prime; hashOfFile XORs in each byte, then multiplies.
constexpr std::uint64_t fnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t fnvPrime = 1099511628211ull;

std::uint64_t hashOfFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::uint64_t hash = fnvOffsetBasis;
    char buffer[1 << 14];
    // The condition also takes a short last read, which fails the stream but leaves gcount above
    // zero. A file that cannot be opened reads nothing and hashes to the offset basis, like an
    // empty file.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= fnvPrime;
        }
    }
    return hash;
}

void addOnce(std::vector<std::filesystem::path>& files, const std::filesystem::path& file)
{
    // Compared after lexical normalization, so "maps/../maps/a.png" and "maps/a.png" are kept
    // once.
    const std::filesystem::path normal = file.lexically_normal();
    if (std::find(files.begin(), files.end(), normal) == files.end())
        files.push_back(normal);
}

} // namespace

// Leaves contentHash out, so update's comparisons of state vectors use only what look measures
// without reading files.
bool MapWatcher::FileState::operator==(const FileState& other) const
{
    return exists == other.exists && size == other.size && modified == other.modified;
}

MapWatcher::MapWatcher(std::filesystem::path map, std::filesystem::path root, const tiled::TiledMap& loaded)
    : mapPath(std::move(map)), textureRoot(std::move(root))
{
    // The map file is listed first so that, when the loaded map cannot be read and watch keeps the
    // list, the map itself is still watched.
    files = {mapPath.lexically_normal()};
    watch(loaded);
    const auto problems = problemsOf(loaded);
    broken = !problems.empty();
    // Problems found at start are printed whatever was shown before.
    if (broken)
        printProblems(problems, true);
}

std::vector<std::filesystem::path> MapWatcher::dependencies(const tiled::TiledMap& map,
                                                            const std::filesystem::path& mapPath,
                                                            const std::filesystem::path& textureRoot)
{
    std::vector<std::filesystem::path> files;
    addOnce(files, mapPath);
    const std::filesystem::path folder = mapPath.parent_path();
    for (const auto& tileset : map.tilesets) {
        if (!tileset.source.empty())
            addOnce(files, folder / mapFileName(tileset.source));
        if (!tileset.image.empty())
            for (const auto& place : mapTilesetPlaces(tileset.image, folder, textureRoot))
                addOnce(files, place);
    }
    // Templates and sprite-sheet properties are gathered from every object of each layer in
    // map.layers.
    for (const auto& layer : map.layers)
        for (const auto& object : layer.objects)
            if (!object.templateFile.empty())
                addOnce(files, folder / mapFileName(object.templateFile));
    for (const auto& layer : map.layers)
        for (const auto& object : layer.objects)
            for (const char* name : textureProperties) {
                const tiled::Property* property = object.properties.find(name);
                if (!property || property->type != tiled::PropertyType::String || property->stringValue.empty())
                    continue;
                // Every place the game looks, so that a sheet put beside the map is noticed too.
                for (const auto& place : mapTexturePlaces(property->stringValue, folder, textureRoot))
                    addOnce(files, place);
            }
    return files;
}

std::vector<MapWatcher::FileState> MapWatcher::look() const
{
    std::vector<FileState> states;
    states.reserve(files.size());
    for (const auto& file : files) {
        FileState state;
        std::error_code error;
        // Errors go into error codes: a missing or unreadable file counts as not existing, and its
        // size and time keep FileState's defaults.
        state.exists = std::filesystem::is_regular_file(file, error);
        if (state.exists) {
            state.size = std::filesystem::file_size(file, error);
            state.modified = std::filesystem::last_write_time(file, error);
        }
        states.push_back(state);
    }
    return states;
}

void MapWatcher::watch(const tiled::TiledMap& map)
{
    // A map that cannot be read names no files; keep watching the ones the last good map named.
    const std::vector<std::filesystem::path> before = files;
    const std::vector<FileState> known = accepted;
    if (map.status == tiled::ParseStatus::OK)
        files = dependencies(map, mapPath, textureRoot);
    // Measured again for the list now in force, so accepted has one entry per file, which update
    // and contentChanged index in step with files.
    accepted = look();
    // A map with problems is read at every poll; its unchanged files are not read again.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!accepted[i].exists)
            continue;
        // A file is hashed again only when it is new to the list or its state differs from the one
        // last accepted; otherwise its hash is carried over from its index in `before`.
        const auto old = std::find(before.begin(), before.end(), files[i]);
        const std::size_t at = static_cast<std::size_t>(old - before.begin());
        if (old != before.end() && at < known.size() && known[at] == accepted[i])
            accepted[i].contentHash = known[at].contentHash;
        else
            accepted[i].contentHash = hashOfFile(files[i]);
    }
    // Any half-settled change is dropped, since the states just taken are now the accepted ones.
    waiting = false;
}

bool MapWatcher::contentChanged(std::vector<FileState>& seen) const
{
    bool changed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Only existing files are hashed; a missing one keeps the default hash, and its change
        // shows through the exists comparison.
        if (seen[i].exists)
            seen[i].contentHash = hashOfFile(files[i]);
        // Every file is hashed even after a change is found, so `seen` comes back complete; update
        // then stores it as accepted.
        changed = changed || seen[i].exists != accepted[i].exists || seen[i].contentHash != accepted[i].contentHash;
    }
    return changed;
}

std::optional<tiled::TiledMap> MapWatcher::update(float dt)
{
    sincePoll += dt;
    if (sincePoll < pollSeconds)
        return std::nullopt;
    sincePoll = 0.f;

    std::vector<FileState> now = look();
    bool changed = false;
    if (now != accepted) {
        // Wait for a poll that sees the same as this one: a file caught halfway through a save
        // would otherwise count as a broken map.
        if (!waiting || now != settling) {
            // A save that changes a size at one poll records settling; if the next poll sees the
            // same states the change is taken, and if the size moved again settling is replaced
            // and the wait goes on.
            settling = now;
            waiting = true;
            return std::nullopt;
        }
        waiting = false;
        changed = contentChanged(now);
        accepted = now;
    }
    // A save that wrote the same bytes changes nothing; a map with problems is checked again
    // at every poll, so that fixing any file it names, even one it did not name before, counts.
    if (!changed && !broken)
        return std::nullopt;

    tiled::TiledMap map = tiled::parseMapFile(mapPath);
    // watch runs before the check, so a refused map's files are watched too, while the running
    // level keeps the previous map.
    watch(map);
    const auto problems = problemsOf(map);
    if (!problems.empty()) {
        broken = true;
        // Repeated problems are printed again only when the files changed; a broken map read at
        // every poll with no change prints them once.
        printProblems(problems, changed);
        return std::nullopt;
    }
    broken = false;
    // Cleared so that if the map breaks again with the same problems, they are printed.
    shownProblems.clear();
    sf::err() << mapPath.string() << ": changed; the level starts again from it" << std::endl;
    return map;
}

std::vector<std::string> MapWatcher::problemsOf(const tiled::TiledMap& map) const
{
    // An unreadable map gives one problem, its read error, and is not checked further.
    if (map.status != tiled::ParseStatus::OK)
        return {"cannot be read: " + map.error};
    return MapChecker(map, mapPath, textureRoot).run();
}

void MapWatcher::printProblems(const std::vector<std::string>& problems, bool always)
{
    // Skipped only when the list matches the last one shown, in the same order, and `always` is
    // false.
    if (!always && problems == shownProblems)
        return;
    for (const auto& line : problems)
        sf::err() << mapPath.string() << ": " << line << std::endl;
    sf::err() << mapPath.string() << ": " << problems.size()
              << " problem(s); the running level stays until the map is clean and saved" << std::endl;
    shownProblems = problems;
}
