#pragma once

// How the player plays: with the gamepad or with the keys. Chosen on the title screen, read when
// the level builds the player; one choice for the process (see Locator).
struct ControlChoice {
    bool useGamepad = false;

    static ControlChoice& current();
};
