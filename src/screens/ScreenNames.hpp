#pragma once

// The names the screens are registered under, and open one another by.
struct ScreenNames {
    static constexpr const char* menu = "Menu";
    static constexpr const char* gameplay = "Gameplay";
    static constexpr const char* win = "Win";
    static constexpr const char* loose = "Loose";
    static constexpr const char* options = "Options";
    static constexpr const char* levels = "Levels";
};
