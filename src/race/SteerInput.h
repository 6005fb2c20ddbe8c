#pragma once
// What the player ball reads from the pointer in a frame: the press that starts a drag (not one on
// the race's UI), the finger held, the release, and where the pointer is across the road (world x on
// the pointer camera, in steps of 1/4096 unit so a replay holds it exactly).

struct SteerInput {
    bool press = false;
    bool held = false;
    bool release = false;
    float pointerX = 0.0f;

    static constexpr float kStep = 1.0f / 4096.0f;

    bool operator==(const SteerInput&) const = default;
};
