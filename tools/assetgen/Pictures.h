#pragma once
// The game's generated pictures, written as PNG files under OUT_DIR:
//   Game/MotorSkin/motor_{101..122}.png   ball skins: two colours in bands with a seam, one look per id
//   UI/SortNum/{0..9}.png                 the rank badges' digits, white on clear

#include <filesystem>

bool WritePictures(const std::filesystem::path& out);
