#pragma once
// The player ball's speed state. A crash is kept apart, in PlayerBall::isDie.

enum class PlayerState { Normal = 0, AddSpeed = 1, MinusSpeed = 2, Die = 3 };
