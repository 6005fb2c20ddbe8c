#pragma once
// Distances the whole race agrees on.

struct GameConst {
    // Every road segment is this long; race segment k starts at CurveRoadLength · k.
    static constexpr float CurveRoadLength = 200.0f;
    // Road objects remove themselves once the running player is more than this far past them.
    static constexpr float ObjDestroyDis = 30.0f;
};
