#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GameObject;

// What an enemy's mind is given when its spawner arms it: whom it chases (never empty), the
// navigation grid it finds its way on and how far its blow reaches.
struct BrainSetting {
    std::vector<std::weak_ptr<GameObject>> players;
    std::pair<int, int> gridSize;                  // (rows, columns)
    std::vector<std::pair<int, int>> blockedCells; // (row, column)
    int tileSize = 0;
    int strikeRange = 0;
    // How long a raised weapon shows before the blow lands.
    float windUpSeconds = 0.45f;
};

// The minds of the enemy kinds, by the name the object schema gives the kind: the components a
// spawner adds to an enemy of that kind. The enemies' own kinds are registered when the table is
// made (the skeleton's: chase the nearest player, find the way, strike; the archer's: walk where
// its bow leads); a kind registered with
// none of its own thinks as a skeleton does. One table for the process, in the Locator.
class EnemyBrains {
public:
    using Brain = std::function<void(const std::shared_ptr<GameObject>& enemy, const BrainSetting& setting)>;

    EnemyBrains();
    static EnemyBrains& shared();

    void add(const std::string& kind, Brain brain);
    const Brain& of(const std::string& kind) const;

    // The skeleton's mind, for kinds that build on it.
    static void skeletonBrain(const std::shared_ptr<GameObject>& enemy, const BrainSetting& setting);
    // The archer's legs: a path finder and steering for the bow its body carries to lead.
    static void archerBrain(const std::shared_ptr<GameObject>& enemy, const BrainSetting& setting);

private:
    std::map<std::string, Brain> brains;
};
