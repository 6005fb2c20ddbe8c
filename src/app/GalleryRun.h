#pragma once
// `rollway --gallery DIR`: a PNG of every registered gallery screen (ui/common/Gallery.h) in each
// language at 540 × 960 and 1080 × 1920, named <screen>_<en|zh|ja>_<w>x<h>.png, in hidden
// windows on a fixed 60 fps game clock. The language in use is put back at the end. The exit code:
// 0 when every picture was written.

#include <string>

int RunGallery(const std::string& dir);
