#pragma once
// The road themes. The number is also the theme's resource folder or file name:
// "Game/RoadSkin/{n}" (road piece), "Game/Skybox/{n}" (sky material), "Game/ObjType/{n}/{kind}".

#include <cstdint>

enum class RoadSkin : int32_t {
    QiuChang = 1, // stadium
    Street = 2,
    Sandbeach = 3,
    F1 = 4,
    Science = 5,
};

inline constexpr int RoadSkinCount = 5;
