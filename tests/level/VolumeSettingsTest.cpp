// The player's music and effects volumes scale every stream the game plays, on every screen.
#include "support/GameSession.hpp"
#include "level/GameplayState.hpp"
#include "core/Locator.hpp"

#include "core/AssetManager.hpp"
#include "core/Settings.hpp"

#include <gtest/gtest.h>

namespace {

struct Stream {
    const char* name;
    float designed; // the volume the game gives it at 100 %
    bool music;
};

// Level streams whose volume is set as soon as the level is built (the music is the level's own).
const Stream levelStreams[] = {
    {"Clash_Of_Titans", 2.f, true}, {"Player_Hit", 6.f, false}, {"Bones", 10.f, false},
    {"Dodge", 10.f, false},         {"Punch", 10.f, false},     {"Charm", 8.f, false},
};

} // namespace

TEST(VolumeSettings, MusicAndEffectsAreScaledByThePlayersVolumes)
{
    struct Case {
        int music;
        int effects;
    };
    const Case cases[] = {{100, 100}, {50, 0}, {0, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " / " + std::to_string(c.effects));
        Settings::current().musicVolume = c.music;
        Settings::current().effectsVolume = c.effects;
        const float music = c.music / 100.f;
        const float effects = c.effects / 100.f;
        GameSession session;

        auto menuMusic = AssetManager::getMusic("Celestial_Wanderer");
        ASSERT_TRUE(menuMusic);
        EXPECT_FLOAT_EQ(menuMusic->getVolume(), 3.f * music);

        session.clickStart();
        session.frame();
        ASSERT_EQ(session.currentScreen(), "Gameplay");
        for (const Stream& stream : levelStreams) {
            const float heard = stream.designed * (stream.music ? music : effects);
            if (stream.music) {
                // The level's music is the music deck's, apart from the store.
                auto played = session.level().music;
                ASSERT_TRUE(played) << stream.name;
                EXPECT_FLOAT_EQ(played->getVolume(), heard) << stream.name;
            } else {
                ASSERT_TRUE(AssetManager::getSound(stream.name)) << stream.name;
                EXPECT_FLOAT_EQ(AssetManager::effectVolume(stream.name), heard) << stream.name;
            }
        }
    }
}

TEST(VolumeSettings, EffectsSetByNameAreScaled)
{
    Settings::current().effectsVolume = 40;
    AssetManager::loadMusic("Beep", "tests/fixtures/tone.mp3");
    AssetManager::setVolume("Beep", 30.f);
    EXPECT_FLOAT_EQ(AssetManager::getMusic("Beep")->getVolume(), 12.f);
    // An effect read into a buffer: every voice that plays it, this one and the next, is scaled.
    AssetManager::loadSound("Boop", "tests/fixtures/tone.mp3");
    AssetManager::setVolume("Boop", 30.f);
    AssetManager::play("Boop");
    EXPECT_FLOAT_EQ(AssetManager::effectVolume("Boop"), 12.f);
    Settings::current().effectsVolume = 20;
    AssetManager::applyPlayerVolumes();
    EXPECT_FLOAT_EQ(AssetManager::effectVolume("Boop"), 6.f);
    Locator::reset();
}
