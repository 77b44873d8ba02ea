#pragma once

#include "support/LevelHarness.hpp"

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>
#include <vector>

class GameObject;

// A level in a 1920 x 1080 window (the shipped one, or a map made from it by
// bench/make_large_map.py) with a chosen number of skeletons chasing the player. The extra
// skeletons start within the part of the map the shipped level covers, so that on a larger map
// they have the same way to walk, or spread evenly over the whole map, most of them far from the
// player, as a large level would hold them. They are built from the first spawner's template exactly as a spawner
// builds its own (the enemy, then the spawner's AI components), spread over free floor cells,
// appended to the level and initialised. The shipped spawners are kept from releasing more, so
// the count stays what was asked for, and the player cannot be struck down, so the level runs
// for as long as a benchmark wants.
class LevelScene {
public:
    enum class Placement { shippedArea, wholeMap };

    // mapFile: a map under Assets/, or the path of a generated one.
    // enemyKind: the kind the extra enemies are (built by that kind's body and mind, from the
    // first spawner with the kind's own template values); empty: the first spawner's kind.
    explicit LevelScene(int skeletons, const std::string& mapFile = "game.tmj",
                        Placement placement = Placement::shippedArea, const std::string& enemyKind = "");

    // One frame of the game: the level's update, then the input manager's frame reset.
    void frame();
    // Every skeleton back to its start with full health, as a spawner's release does.
    void rewind();

    GameplayState& level() { return harness.level(); }
    // A view of the size the level's camera has, centred on a world point.
    sf::View cameraAt(const sf::Vector2f& centre) const;

    LevelHarness harness;
    std::vector<std::shared_ptr<GameObject>> skeletons;
};
