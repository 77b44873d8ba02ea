#pragma once

#include <string>

// Xlib's Display, named without pulling Xlib's macros into every includer.
struct _XDisplay;

// Whether a window can be opened at all. SFML aborts the process when there is no display;
// asking first lets the game say so in one line and exit cleanly.
//
// The check's connection stays open for as long as the object lives. An X server started
// without -noreset resets when its last client leaves: a check that closed its connection at
// once would leave the server resetting just as SFML connects, and SFML then aborts. Keep the
// object alive until the game's window exists (main keeps it for the whole run).
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool available() const { return connection != nullptr; }
    // The display the game would use, as the environment names it ("" when unset).
    static std::string name();

private:
    _XDisplay* connection = nullptr;
};
