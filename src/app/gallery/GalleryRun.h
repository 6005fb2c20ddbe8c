#pragma once
// `rollway --gallery DIR`: a PNG of every registered gallery screen (Gallery.h, GalleryScreens.h) in each
// language at 540 × 960 and 1080 × 1920, named <screen>_<en|zh|ja>_<w>x<h>.png, in hidden
// windows on a fixed 60 fps game clock (screens marked English only in English alone). `only`
// picks the screens GalleryTakes takes. The language in use and the setting "race.theme" are put
// back at the end. The exit code: 0 when every picture was written.

#include <string>

int RunGallery(const std::string& dir, const std::string& only = {});
