#include "core/Settings.hpp"
#include "core/Locator.hpp"

namespace {

struct KeptBy {
    Settings::Keeper keeper;
};

Settings::Keeper& keeper() { return Locator::get<KeptBy>().keeper; }

float scaled(float designedVolume, int percent)
{
    return designedVolume * static_cast<float>(percent) / static_cast<float>(Settings::maxVolume);
}

} // namespace

bool KeyBindings::operator==(const KeyBindings& other) const
{
    return up == other.up && left == other.left && down == other.down && right == other.right && dash == other.dash &&
           sword == other.sword;
}

const char* difficultyName(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::Easy:
        return "easy";
    case Difficulty::Normal:
        return "normal";
    case Difficulty::Hard:
        return "hard";
    }
    return "normal";
}

float Settings::scaledMusic(float designedVolume) const { return scaled(designedVolume, musicVolume); }

float Settings::scaledEffect(float designedVolume) const { return scaled(designedVolume, effectsVolume); }

bool Settings::operator==(const Settings& other) const
{
    return musicVolume == other.musicVolume && effectsVolume == other.effectsVolume && fullscreen == other.fullscreen &&
           vsync == other.vsync && keys == other.keys && difficulty == other.difficulty;
}

Settings& Settings::current() { return Locator::get<Settings>(); }

void Settings::setKeeper(Keeper kept) { keeper() = std::move(kept); }

void Settings::keepChanges(const Settings& before, const Settings& after)
{
    if (keeper())
        keeper()(before, after);
}
