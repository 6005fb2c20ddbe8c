#pragma once
// The table kinds that look-ups name. The difficulty table has no kind: only the track plan reads it.

#include <cstdint>

enum class CfgType : int32_t {
    CurveObj = 0,
    Level = 1,
    CurveRotate = 2,
    UIWord = 3,
    MallItem = 4,
    LevelName = 5,
    CountryName = 6,
    GiftItem = 7,
};
