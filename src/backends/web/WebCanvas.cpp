#include "backends/web/WebCanvas.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"

// clang-format off
// The notice over the page (a phone held sideways, the game open in another tab): a layer of the
// page above the canvas, made here so the page's own markup stays the boot's. It takes every touch.
EM_JS(void, rollway_make_notice, (), {
    if (document.getElementById("rollway-notice")) return;
    const notice = document.createElement("div");
    notice.id = "rollway-notice";
    notice.style.cssText = "position:fixed;inset:0;display:none;align-items:center;justify-content:center;" +
        "padding:24px;box-sizing:border-box;background:rgba(11,21,38,0.92);color:#fff;" +
        "font:600 22px sans-serif;text-align:center;z-index:10;touch-action:none;";
    for (const type of ["touchstart", "touchmove", "touchend", "mousedown", "mouseup", "click"]) {
        notice.addEventListener(type, (e) => e.stopPropagation());
    }
    document.body.appendChild(notice);
});

EM_JS(void, rollway_show_notice, (const char* text), {
    const notice = document.getElementById("rollway-notice");
    if (!notice) return;
    notice.textContent = UTF8ToString(text);
    notice.style.display = notice.textContent ? "flex" : "none";
});

EM_JS(int, rollway_sideways_phone, (), {
    return matchMedia("(pointer: coarse)").matches && innerWidth > innerHeight ? 1 : 0;
});

// A restored context is a new one: the names of the lost context's objects are forgotten, so
// deleting them deletes nothing (a WebGL object of the lost context may not be handed to the new
// one), and the extensions are enabled again.
EM_JS(void, rollway_forget_gl_objects, (), {
    for (const table of [GL.buffers, GL.programs, GL.framebuffers, GL.renderbuffers, GL.textures, GL.shaders,
                         GL.vaos, GL.queries, GL.samplers, GL.transformFeedbacks, GL.syncs]) {
        if (table) table.fill(null);
    }
    if (GL.currentContext) {
        GL.currentContext.initExtensionsDone = false;
        GL.initExtensions(GL.currentContext);
    }
});
// clang-format on

namespace engine {

namespace {

enum PointerType { kDown, kMove, kUp };

// By the key's place on the keyboard (KeyboardEvent.code), so the layout does not matter. The
// function keys stay the browser's (help, reload).
std::optional<Key> KeyOfCode(std::string_view code) {
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named kKeys[] = {
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"KeyA", Key::A},
        {"KeyD", Key::D},
        {"KeyS", Key::S},
        {"KeyW", Key::W},
        {"KeyP", Key::P},
        {"KeyR", Key::R},
    };
    for (const Named& n : kKeys) {
        if (n.code == code) {
            return n.key;
        }
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
    }
    return std::nullopt;
}

WebCanvas& Of(void* user) {
    return *static_cast<WebCanvas*>(user);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // DOM buttons: 0 left, 1 middle, 2 right; the engine's: 0 left, 1 right, 2 middle.
    const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
        // A press that leaves the canvas ends there.
        Of(user).OnMouseLeave(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
        return EM_FALSE;
    }
    const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kDown
                     : type == EMSCRIPTEN_EVENT_MOUSEUP ? kUp
                                                        : kMove;
    if (kind != kMove && button < 0) {
        return EM_FALSE;
    }
    if (Of(user).IsTouchEcho(e->timestamp)) {
        // The mouse events a browser may make of a tap: the tap itself already pressed.
        return EM_TRUE;
    }
    Of(user).OnPointer(kind, static_cast<float>(e->targetX), static_cast<float>(e->targetY), button);
    return EM_TRUE;
}

EM_BOOL OnTouches(int type, const EmscriptenTouchEvent* e, void* user) {
    const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kDown
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove
                                                          : kUp;
    Of(user).NoteTouch(e->timestamp);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) {
            Of(user).OnTouch(kind, t.identifier, static_cast<float>(t.targetX),
                             static_cast<float>(t.targetY));
        }
    }
    // The canvas's touch-action keeps the page from scrolling and zooming. A browser busy drawing
    // may send a touchstart that cannot be cancelled (and warns when asked to), so only the later
    // events are: a cancelled touchend keeps the browser from making mouse events of the tap, and
    // any it makes all the same are dropped as echoes.
    return type == EMSCRIPTEN_EVENT_TOUCHSTART ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnKeys(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return Of(user).OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0, e->code) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Of(user).OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

// The game stands still while nothing can be drawn, instead of racing on unseen; the page asks the
// context back (the lost event cancelled), and the renderer makes its objects again when it comes.
EM_BOOL OnWebGlLost(int, const void*, void* user) {
    Of(user).OnContextLost(true);
    return EM_TRUE;
}

EM_BOOL OnWebGlRestored(int, const void*, void* user) {
    Of(user).OnContextLost(false);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    Of(user).MarkResized();
    return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent*, void*) {
    return EM_TRUE; // no page zoom or scroll over the game
}

} // namespace

WebCanvas::WebCanvas(Engine& engine, std::string selector) : engine_(engine), selector_(std::move(selector)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer multisamples its own scene target; the page's buffer needs none.
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector_.c_str(), &attributes);
    if (context <= 0) {
        Log::Error("The page has no WebGL 2 context (error " + std::to_string(context) + ")");
        return;
    }
    emscripten_webgl_make_context_current(context);
    context_ = static_cast<int>(context);
    // The notice over the page (a phone held sideways, the game open in another tab): a layer of
    // the page above the canvas, made here so the page's own markup stays the boot's.
    rollway_make_notice();
    Listen(true);
    UpdateSize();
}

WebCanvas::~WebCanvas() {
    if (!IsOpen()) {
        return;
    }
    Listen(false);
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebCanvas::Listen(bool on) {
    // The same calls with no handler take the page's listeners away again.
    void* user = on ? this : nullptr;
    const auto mouse = on ? OnMouse : nullptr;
    const auto touch = on ? OnTouches : nullptr;
    const auto keys = on ? OnKeys : nullptr;
    const char* target = selector_.c_str();
    emscripten_set_mousedown_callback(target, user, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(target, user, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(target, user, EM_TRUE, mouse);
    emscripten_set_mouseleave_callback(target, user, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(target, user, EM_TRUE, touch);
    emscripten_set_touchmove_callback(target, user, EM_TRUE, touch);
    emscripten_set_touchend_callback(target, user, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(target, user, EM_TRUE, touch);
    emscripten_set_wheel_callback(target, user, EM_TRUE, on ? OnWheel : nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, keys);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, keys);
    emscripten_set_visibilitychange_callback(user, EM_TRUE, on ? OnVisibilityChange : nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, on ? OnResize : nullptr);
    emscripten_set_webglcontextlost_callback(target, user, EM_FALSE, on ? OnWebGlLost : nullptr);
    emscripten_set_webglcontextrestored_callback(target, user, EM_FALSE, on ? OnWebGlRestored : nullptr);
}

void WebCanvas::UpdateSize() {
    resized_ = false;
    double cssW = 0;
    double cssH = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
    // At most two drawing pixels per CSS pixel: a phone's third is hardly seen at arm's length and
    // costs more than twice the pixels (and the battery), so the quality the game picks by its frame
    // rate is picked on the capped buffer.
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    // Sideways on a phone the portrait stage is a narrow strip: the game waits for the phone upright.
    const bool landscape = rollway_sideways_phone() != 0;
    landscape_ = landscape;
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        emscripten_set_canvas_element_size(selector_.c_str(), w, h);
        // A canvas given a new size is cleared: the resting renderer draws it again.
        engine_.RequestRedraw();
        engine_.screen().width = w;
        engine_.screen().height = h;
        Device::Global().SetScreenSize(w, h);
    }
}

void WebCanvas::PumpEvents() {
    // Input arrives through the page's callbacks between frames; only a resize waits for the frame.
    if (resized_) {
        UpdateSize();
    }
}

void WebCanvas::ToDrawable(float cssX, float cssY, float& x, float& y) const {
    const float sx = cssWidth_ > 0 ? static_cast<float>(width_ / cssWidth_) : 1.0f;
    const float sy = cssHeight_ > 0 ? static_cast<float>(height_ / cssHeight_) : 1.0f;
    x = cssX * sx;
    y = static_cast<float>(height_) - cssY * sy;
}

void WebCanvas::OnMouseLeave(float cssX, float cssY) {
    for (int button = 0; button < 3; ++button) {
        if ((buttonsDown_ & (1 << button)) != 0) {
            OnPointer(kUp, cssX, cssY, button);
        }
    }
}

void WebCanvas::OnPointer(int type, float cssX, float cssY, int button) {
    if (type == kDown) {
        buttonsDown_ |= 1 << button;
    } else if (type == kUp) {
        if ((buttonsDown_ & (1 << button)) == 0) {
            return; // pressed outside the canvas
        }
        buttonsDown_ &= ~(1 << button);
    }
    float x = 0;
    float y = 0;
    ToDrawable(cssX, cssY, x, y);
    if (type == kDown) {
        Input::PushPointerDown(x, y, button);
    } else if (type == kUp) {
        Input::PushPointerUp(x, y, button);
    } else {
        Input::PushPointerMove(x, y);
    }
}

void WebCanvas::OnTouch(int type, long id, float cssX, float cssY) {
    if (type == kDown) {
        if (fingerDown_) {
            return;
        }
        fingerDown_ = true;
        finger_ = id;
    } else if (!fingerDown_ || id != finger_) {
        return;
    }
    if (type == kUp) {
        fingerDown_ = false;
    }
    OnPointer(type, cssX, cssY, 0);
}

bool WebCanvas::OnKey(bool down, bool repeat, const char* code) {
    const auto key = KeyOfCode(code);
    if (!key) {
        return false;
    }
    if (!repeat) {
        if (down) {
            Input::PushKeyDown(*key);
        } else {
            Input::PushKeyUp(*key);
        }
    }
    return true;
}

void WebCanvas::OnVisibility(bool hidden) {
    hidden_ = hidden;
    UpdateAway();
    if (!hidden) {
        engine_.RequestRedraw();
    }
}

void WebCanvas::OnContextLost(bool lost) {
    if (lost == contextLost_) {
        return;
    }
    contextLost_ = lost;
    if (lost) {
        Log::Info("The page lost its WebGL context: the game stands still until it is back");
        engine_.pauses().Push(PauseReason::ContextLost);
        if (onContextLost) {
            onContextLost(true);
        }
    } else {
        Log::Info("The WebGL context is back: the renderer makes its objects again");
        emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
        rollway_forget_gl_objects();
        if (onContextLost) {
            onContextLost(false);
        }
        engine_.pauses().Pop(PauseReason::ContextLost);
        // A restored context starts from a blank canvas.
        engine_.RequestRedraw();
    }
    UpdateAway();
}

void WebCanvas::SetHeldBack(bool held) {
    heldBack_ = held;
    UpdateAway();
}

void WebCanvas::ShowNotice(const std::string& text) {
    if (text == notice_) {
        return;
    }
    notice_ = text;
    rollway_show_notice(text.c_str());
}

void WebCanvas::UpdateAway() {
    // A race opens its pause screen while away, so it never runs on unseen.
    const bool away = hidden_ || contextLost_ || heldBack_;
    if (away != paused_) {
        paused_ = away;
        engine_.SetApplicationPaused(away);
    }
}

} // namespace engine
