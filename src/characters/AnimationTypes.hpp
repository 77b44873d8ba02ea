#pragma once

// Sprite-sheet rows of the three kinds of characters. The value is the row number.

enum class Player_Animationtype : int {
    IdleRight = 0,
    IdleLeft = 1,
    RunRight = 2,
    RunLeft = 3,
    AttackRight = 4,
    AttackLeft = 5,
    DeathRight = 6,
    DeathLeft = 7,
    DashRight = 8,
    DashLeft = 9,
};

enum class Enemy_Animationtype : int {
    IdleRight = 0,
    IdleLeft = 1,
    RunRight = 2,
    RunLeft = 3,
    AttackRight = 4,
    AttackLeft = 5,
    HurtRight = 8,
    HurtLeft = 9,
    DeathRight = 10,
    DeathLeft = 11,
};

enum class Boss_Animationtype : int {
    Idle = 0,
    Melee = 3,
    Hurt = 6,
    Death = 7,
};
