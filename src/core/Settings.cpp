/*
 * Keeps one process-wide settings object reachable through the Locator and scales designed volumes
 * and text sizes by the player's percentages. CurrentSettings starts out pointing at its own
 * defaults; use() copies the present choices into a larger object and points at it, and current()
 * reads through that pointer.
 */
#include "core/Settings.hpp"
#include "core/Locator.hpp"

#include <cmath>

namespace {

// The engine's own settings, until the game hands it a larger object that holds them.
struct CurrentSettings {
    Settings own;
    Settings* used = &own;
};

float scaled(float designedVolume, int percent)
{
    // Example: a designed volume of 80 at 50 percent gives 80 * 50 / 100 = 40.
    return designedVolume * static_cast<float>(percent) / static_cast<float>(Settings::maxVolume);
}

} // namespace

float Settings::scaledMusic(float designedVolume) const { return scaled(designedVolume, musicVolume); }

float Settings::scaledEffect(float designedVolume) const { return scaled(designedVolume, effectsVolume); }

unsigned int Settings::textPixels(unsigned int designedPixels) const
{
    // Rounds to the nearest pixel: 15 designed pixels at 125 % gives 18.75, so 19.
    return static_cast<unsigned int>(std::lround(static_cast<float>(designedPixels) * textScale()));
}

bool Settings::operator==(const Settings& other) const
{
    return musicVolume == other.musicVolume && effectsVolume == other.effectsVolume && fullscreen == other.fullscreen &&
           exclusive == other.exclusive && screenShake == other.screenShake && gameSpeed == other.gameSpeed &&
           reduceFlashes == other.reduceFlashes && vsync == other.vsync && textSize == other.textSize &&
           captions == other.captions;
}

Settings& Settings::current() { return *Locator::get<CurrentSettings>().used; }

void Settings::use(Settings& settings)
{
    CurrentSettings& current = Locator::get<CurrentSettings>();
    // Handing over the object already in use returns early.
    if (current.used == &settings)
        return;
    // The copy comes before the switch, so the new object starts with the choices already made
    // rather than its own defaults.
    settings = *current.used;
    current.used = &settings;
}
