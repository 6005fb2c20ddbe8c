#pragma once
// The colours of one road theme. Shapes never depend on them: every kind can be told from the
// others by its shape alone.

#include "platform/Color.h"
#include "track/RoadSkin.h"

struct ThemePalette {
    engine::Color road;
    engine::Color laneMark;
    engine::Color kerb;
    engine::Color kerbAlt;
    engine::Color sky;
    engine::Color block;
    engine::Color letter;
    engine::Color figure;
    engine::Color ramp;
    engine::Color speedPad;
    engine::Color arrow;
    engine::Color gold;
    engine::Color decoration;

    // The palette of a theme; an unknown number gets the stadium's.
    static const ThemePalette& Of(RoadSkin skin);
};
