// Input state of one runtime: keyboard keys pressed, held and released this frame, the pointer position,
// and finger-down events. Front ends (the app, the headless runner, tests) queue raw input between
// frames; the runtime applies it at the start of the next frame, so every component of a frame sees the
// same state.
#pragma once

#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/event.hpp"
#include "engine/math.hpp"

namespace engine {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Backquote,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

/// The key for a name such as "R", "Left", "1", "Space", "LeftShift"; Key::Unknown if none.
Key KeyFromName(std::string_view name);

/// One finger touching the screen, as a touch library reports it at the moment it goes down.
struct Finger {
    int index = 0;
    Vec2 screenPosition{0, 0};  ///< pixels, origin at the lower-left corner
    bool isOverGui = false;     ///< the finger is over a user-interface element now
    bool startedOverGui = false;
};

class Input {
public:
    // Queries, valid during a frame.
    bool GetKeyDown(Key key) const { return pressed_.contains(key); }
    bool GetKey(Key key) const { return held_.contains(key); }
    bool GetKeyUp(Key key) const { return released_.contains(key); }
    Vec2 pointerPosition() const { return pointer_; }

    /// Raised at the start of a frame, once per finger that went down since the last frame.
    Event<const Finger&> onFingerDown;

    // Feeding, between frames.
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);
    /// Key down now and up again after the next frame: one press.
    void QueueKeyPress(Key key);
    void SetPointerPosition(Vec2 screenPosition) { pointer_ = screenPosition; }
    /// A finger going down at a screen position; the pointer moves there too.
    void QueueFingerDown(Vec2 screenPosition);

    /// Tells whether a screen point lies over a user-interface element; set by the UI layer.
    void SetUiHitTest(std::function<bool(Vec2)> test) { uiHitTest_ = std::move(test); }
    bool IsOverUi(Vec2 screenPosition) const { return uiHitTest_ && uiHitTest_(screenPosition); }

    /// Runtime calls: apply queued input at the start of a frame, clear per-frame state at its end.
    void BeginFrame();
    void EndFrame();

private:
    struct Pending {
        enum Kind { Down, Up, Tap } kind;
        Key key;
    };
    std::vector<Pending> pendingKeys_;
    std::vector<Vec2> pendingFingers_;
    std::vector<Key> releaseAfterFrame_;
    std::unordered_set<Key> pressed_, held_, released_;
    Vec2 pointer_{0, 0};
    std::function<bool(Vec2)> uiHitTest_;
    int nextFinger_ = 0;
};

}  // namespace engine
