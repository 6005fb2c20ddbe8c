/*
 * Turns the key state into pointer events: a press when a direction starts, moves while it lasts,
 * a release when it ends. steering_ records that the press came from the keys.
 */
#include "app/KeyboardSteering.h"

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

using engine::Input;
using engine::Key;

void KeyboardSteering::Update() {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (Input::GetKeyDown(Key::Space) && !Input::GetMouseButton(0)) {
        Input::PushPointerDown(width / 2, height / 3);
        Input::PushPointerUp(width / 2, height / 3);
    }

    // Opposite keys cancel to 0, which ends a drag just as letting go does.
    const int direction = (Input::GetKey(Key::Right) || Input::GetKey(Key::D) ? 1 : 0) -
                          (Input::GetKey(Key::Left) || Input::GetKey(Key::A) ? 1 : 0);
    if (direction != 0 && !steering_) {
        if (Input::GetMouseButton(0)) {
            return; // a real finger or mouse is steering
        }
        steering_ = true;
        x_ = width / 2;
        y_ = height / 3;
        Input::PushPointerDown(x_, y_);
    }
    if (!steering_) {
        return;
    }
    if (direction == 0) {
        Input::PushPointerUp(x_, y_);
        steering_ = false;
        return;
    }
    // With 0.9 widths per second and a width of 1000, a frame of 0.1 s moves x_ by 90.
    x_ += static_cast<float>(direction) * widthsPerSecond * width * engine::Time::UnscaledDeltaTime();
    Input::PushPointerMove(x_, y_);
}
