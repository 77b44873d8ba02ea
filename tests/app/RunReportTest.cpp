#include "app/RunReport.hpp"
#include "objects/GameObject.hpp"
#include "characters/StatsCP.hpp"
#include "support/LevelHarness.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

// What a tester reads in the report of a run on the shipped level: several spawners release
// skeletons the game names alike, and a last blow takes the hero below nothing. Each skeleton
// has an id of its own that starts with the game's, and no health is below zero.
TEST(RunReport, EverySkeletonHasItsOwnIdAndNoHealthIsBelowZero)
{
    LevelHarness harness(LevelHarness::Options{});
    // Past the first releases of the spawners that release every four seconds.
    harness.step(9 * 60);
    const auto reported = [] {
        RunReport report;
        report.observe(1.f / 60.f);
        return nlohmann::json::parse(report.json());
    };
    const auto idsOf = [](const nlohmann::json& json) {
        std::set<std::string> ids;
        for (const auto& enemy : json.at("enemies"))
            ids.insert(enemy.at("id").get<std::string>());
        return ids;
    };

    const nlohmann::json json = reported();
    const auto& enemies = json.at("enemies");
    ASSERT_GE(enemies.size(), 3u) << json.dump(1);
    int sharedGameIds = 0;
    for (const auto& enemy : enemies) {
        const std::string id = enemy.at("id");
        EXPECT_EQ(id.rfind("Skeleton1", 0), 0u) << id;
        sharedGameIds += id.find('#') != std::string::npos;
    }
    EXPECT_EQ(idsOf(json).size(), enemies.size()) << json.dump(1);
    EXPECT_GE(sharedGameIds, 2) << json.dump(1);
    // The same skeleton keeps its id from one frame to the next.
    harness.step(30);
    EXPECT_EQ(idsOf(reported()), idsOf(json));

    auto player = harness.find("Player");
    ASSERT_TRUE(player);
    player->getComponent<StatsCP>()->health = -10;
    const nlohmann::json afterTheBlow = reported();
    EXPECT_EQ(afterTheBlow.at("player").at("id"), "Player1");
    EXPECT_EQ(afterTheBlow.at("player").at("health"), 0);
}

} // namespace
