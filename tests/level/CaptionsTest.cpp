// The sounds that matter written on the screen, towards where they come from, while the player
// has captions on; a real level's skeleton strike is the first of them.
#include "support/DrawnTexts.hpp"
#include "support/LevelHarness.hpp"

#include "characters/GameSettings.hpp"
#include "characters/StatsCP.hpp"
#include "core/Captions.hpp"
#include "objects/GameObject.hpp"

#include <gtest/gtest.h>

namespace {

constexpr float dt = 1.f / 60.f;

// Plays enemy_chase.tmj until a skeleton's blow lands on the hero (the room is in sight); answers
// the words drawn in the frame after it.
std::vector<DrawnText::Seen> wordsAfterTheFirstStrike(LevelHarness& level)
{
    auto stats = level.find("Player")->getComponent<StatsCP>();
    const int full = stats->health;
    for (int frame = 0; frame < 60 * 20 && stats->health == full; ++frame)
        level.step(1, dt);
    EXPECT_LT(stats->health, full);
    DrawnTexts texts;
    level.drawFrame();
    return texts.texts;
}

bool saysTheStrike(const std::vector<DrawnText::Seen>& texts)
{
    for (const auto& text : texts)
        if (text.words == "[Skeleton strikes]")
            return true;
    return false;
}

} // namespace

TEST(Captions, ASkeletonsStrikeIsWrittenAtTheFootWhileItSoundsAndOnlyWithCaptionsOn)
{
    {
        GameSettings::current().captions = true;
        LevelHarness level("enemy_chase.tmj");
        const auto texts = wordsAfterTheFirstStrike(level);
        ASSERT_TRUE(saysTheStrike(texts));
        for (const auto& text : texts)
            if (text.words == "[Skeleton strikes]") {
                // Its source is in sight: the line stands at the foot of the picture.
                EXPECT_GT(text.bounds.top, static_cast<float>(level.window.getSize().y) * 2.f / 3.f);
                ASSERT_TRUE(text.box);
            }
        // It stays about as long as the sound, then goes.
        level.step(static_cast<int>(1.2f / dt), dt);
        EXPECT_FALSE(level.level().captions.shown().empty());
        level.step(static_cast<int>(0.4f / dt), dt);
        for (const auto& shown : level.level().captions.shown())
            EXPECT_NE(shown.words, "[Skeleton strikes]");
    }
    {
        GameSettings::current().captions = false;
        LevelHarness level("enemy_chase.tmj");
        EXPECT_FALSE(saysTheStrike(wordsAfterTheFirstStrike(level)));
        EXPECT_TRUE(level.level().captions.shown().empty());
    }
}

// A sound from beyond the picture is written at the edge towards it, with an arrow; one in sight or
// without a place, at the foot.
TEST(Captions, ALineStandsAtTheEdgeTowardsItsSource)
{
    struct Case {
        const char* words;
        sf::Vector2f offset; // from the camera's centre, in half views
        bool placed;
        CaptionOverlay::Edge edge;
    };
    const Case cases[] = {
        {"[From the left]", {-1.6f, 0.2f}, true, CaptionOverlay::Edge::Left},
        {"[From the right]", {2.5f, -0.5f}, true, CaptionOverlay::Edge::Right},
        {"[From above]", {0.3f, -1.8f}, true, CaptionOverlay::Edge::Top},
        {"[From below]", {-0.2f, 1.5f}, true, CaptionOverlay::Edge::Foot},
        {"[In sight]", {0.5f, 0.5f}, true, CaptionOverlay::Edge::Foot},
        {"[Nowhere]", {}, false, CaptionOverlay::Edge::Foot},
    };
    GameSettings::current().captions = true;
    LevelHarness level("enemy_chase.tmj");
    level.step(1, dt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const sf::View& camera = level.level().camera;
        const sf::Vector2f half = camera.getSize() / 2.f;
        if (c.placed)
            Captions::heard(c.words, camera.getCenter() + sf::Vector2f(c.offset.x * half.x, c.offset.y * half.y));
        else
            Captions::heard(c.words);
        level.step(1, dt);
        const auto& shown = level.level().captions.shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().words, c.words);
        EXPECT_EQ(shown.back().edge, c.edge);

        DrawnTexts texts;
        level.drawFrame();
        const sf::Vector2f window(level.window.getSize());
        bool drawn = false;
        for (const auto& text : texts.texts) {
            if (text.words != c.words)
                continue;
            drawn = true;
            const sf::Vector2f middle(text.bounds.left + text.bounds.width / 2.f,
                                      text.bounds.top + text.bounds.height / 2.f);
            switch (c.edge) {
            case CaptionOverlay::Edge::Left:
                EXPECT_LT(middle.x, window.x / 3.f);
                break;
            case CaptionOverlay::Edge::Right:
                EXPECT_GT(middle.x, window.x * 2.f / 3.f);
                break;
            case CaptionOverlay::Edge::Top:
                EXPECT_LT(middle.y, window.y / 3.f);
                break;
            case CaptionOverlay::Edge::Foot:
                EXPECT_GT(middle.y, window.y * 2.f / 3.f);
                break;
            }
        }
        EXPECT_TRUE(drawn);
        // The same words heard again while they show are not written twice.
        const std::size_t before = shown.size();
        if (c.placed)
            Captions::heard(c.words, camera.getCenter() + sf::Vector2f(c.offset.x * half.x, c.offset.y * half.y));
        else
            Captions::heard(c.words);
        level.step(1, dt);
        EXPECT_EQ(level.level().captions.shown().size(), before);
    }
}
