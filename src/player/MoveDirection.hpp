#pragma once

// Facing and movement directions of the player. Straight up and down have no value of their
// own: they keep the facing stored before.
enum class MoveDirection : int {
    None = 0,
    Left = 2,
    Right = 3,
    UpRight = 4,
    DownRight = 5,
    DownLeft = 6,
    UpLeft = 7,
};
