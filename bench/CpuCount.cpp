// quillmere_cpu_count [UPDATES [DRAWS [SKELETONS [MAP [X,Y]]]]]: the shipped level (or MAP) with 8
// skeletons (or SKELETONS), run under callgrind by bench/cpu-count.sh; the draws look through the
// player's camera, or through the benchmark's camera centred on X,Y when given. After a warm-up it counts UPDATES level updates (physics included) into a
// first dump and the draw submission of DRAWS more frames into a second one. Instruction counts do
// not depend on the machine's load, so figures of two builds compare exactly.
#include "LevelScene.hpp"

#include "core/AssetManager.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Err.hpp>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int defaultSkeletons = 8;
constexpr int warmUpFrames = 60;
// Warm-up frames that are drawn too: the driver compiles its shaders and uploads the textures.
constexpr int warmUpDraws = 2;
constexpr int defaultUpdates = 120;
// Drawing is slow under valgrind (the rasteriser runs there too, if uncounted); a frame's
// submission hardly varies, so fewer frames do.
constexpr int defaultDraws = 20;
const sf::Color clearColour(50, 50, 50, 255);

} // namespace

int main(int argc, char** argv)
{
    sf::err().rdbuf(nullptr);
    const int updates = argc > 1 ? std::atoi(argv[1]) : defaultUpdates;
    const int draws = argc > 2 ? std::atoi(argv[2]) : defaultDraws;
    const int skeletons = argc > 3 ? std::atoi(argv[3]) : defaultSkeletons;
    const std::string map = argc > 4 ? argv[4] : "game.tmj";
    sf::Vector2f camera;
    const bool fixedCamera = argc > 5 && std::sscanf(argv[5], "%f,%f", &camera.x, &camera.y) == 2;
    LevelScene scene(skeletons, map);
    // Sound is left out: starting a stream waits on its thread and on the mixer's, which wake by
    // the clock, so its cost on this thread differs from run to run. Without the streams in the
    // store, playing a sound by name does nothing.
    if (scene.level().music)
        scene.level().music->stop();
    AssetManager::music().clear();
    sf::RenderWindow& window = scene.harness.window;
    auto drawFrame = [&](bool counted) {
        window.clear(clearColour);
        if (fixedCamera)
            window.setView(scene.cameraAt(camera));
        if (counted)
            CALLGRIND_TOGGLE_COLLECT;
        scene.level().draw();
        if (counted)
            CALLGRIND_TOGGLE_COLLECT;
        window.display();
    };

    // The driver compiles a shader for each new kind of texture it meets; a heart first thrown
    // in a counted frame would count the compiler. Every texture is drawn once beforehand.
    window.clear(clearColour);
    for (const auto& [name, texture] : AssetManager::textures())
        if (texture)
            window.draw(sf::Sprite(*texture));
    for (const auto& [name, texture] : scene.level().builder.tilesetTextures)
        if (texture)
            window.draw(sf::Sprite(*texture));
    window.display();

    // Skeletons on their way, the draw path run once.
    for (int i = 0; i < warmUpFrames; ++i) {
        scene.frame();
        if (i >= warmUpFrames - warmUpDraws)
            drawFrame(false);
    }

    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < updates; ++i) {
        CALLGRIND_TOGGLE_COLLECT;
        scene.frame();
        CALLGRIND_TOGGLE_COLLECT;
    }
    CALLGRIND_DUMP_STATS_AT("update");
    for (int i = 0; i < draws; ++i) {
        scene.frame();
        drawFrame(true);
    }
    CALLGRIND_DUMP_STATS_AT("draw");
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("updates %d draws %d skeletons %d map %s camera %s\n", updates, draws, skeletons, map.c_str(),
                fixedCamera ? argv[5] : "player's");
    return 0;
}
