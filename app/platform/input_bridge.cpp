// SDL to engine input.
#include "app/platform/input_bridge.hpp"

#include <algorithm>

namespace app {

using engine::Key;

// Maps by range where codes run in sequence, then by a table for the rest. The range arithmetic
// needs the engine's A to Z, Digit0 to Digit9 and F1 to F12 to be consecutive and in SDL's order:
// SDLK_c is SDLK_a + 2, so it becomes Key::A + 2.
Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    // The keypad digits are listed singly because SDL numbers KP_0 after KP_9, so an offset from
    // KP_0 would not work. They share the engine keys of the top row.
    switch (code) {
        case SDLK_KP_0:
            return Key::Digit0;
        case SDLK_KP_1:
            return Key::Digit1;
        case SDLK_KP_2:
            return Key::Digit2;
        case SDLK_KP_3:
            return Key::Digit3;
        case SDLK_KP_4:
            return Key::Digit4;
        case SDLK_KP_5:
            return Key::Digit5;
        case SDLK_KP_6:
            return Key::Digit6;
        case SDLK_KP_7:
            return Key::Digit7;
        case SDLK_KP_8:
            return Key::Digit8;
        case SDLK_KP_9:
            return Key::Digit9;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

// At least 1 each, since ToEngine divides by the window size and a size of 0 must not reach it.
void InputBridge::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    pixelW_ = std::max(1, pixelW);
    pixelH_ = std::max(1, pixelH);
}

// With an 800x600 window and 1600x1200 pixels both scales are 2, so the point (100, 50) becomes
// (200, 1200 - 100) = (200, 1100).
engine::Vec2 InputBridge::ToEngine(float x, float y) const {
    const float sx = float(pixelW_) / float(windowW_), sy = float(pixelH_) / float(windowH_);
    return {x * sx, float(pixelH_) - y * sy};
}

// Normalised touches need only the pixel size: at a height of 1200, ny = 0.25 gives 1200 - 300 =
// 900.
engine::Vec2 InputBridge::TouchToEngine(float nx, float ny) const {
    return {nx * float(pixelW_), float(pixelH_) - ny * float(pixelH_)};
}

// True also covers input events that are recognised but ignored. `fingersDown` is only appended
// to, so emptying it is up to the caller.
bool InputBridge::Feed(const SDL_Event& e, engine::Input& input, std::vector<engine::Vec2>& fingersDown) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding a key queues a single key-down.
            if (e.key.repeat)
                return true;
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::Unknown)
                return true;
            if (e.type == SDL_KEYDOWN) {
                input.QueueKeyDown(key);
                // Each engine key is listed once, even when two SDL keys map to it (Return and
                // keypad Enter), so ReleaseAll queues one key-up for it.
                if (std::find(held_.begin(), held_.end(), key) == held_.end())
                    held_.push_back(key);
            } else {
                input.QueueKeyUp(key);
                held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL's mouse copy of a touch is skipped here too; SDL_FINGERMOTION below already
            // moves the pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return true;
            input.SetPointerPosition(ToEngine(float(e.motion.x), float(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN: {
            // Touches arrive as SDL_FINGERDOWN too; their synthetic mouse copies would tap twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            const engine::Vec2 p = ToEngine(float(e.button.x), float(e.button.y));
            input.QueueFingerDown(p);
            fingersDown.push_back(p);
            return true;
        }
        case SDL_FINGERDOWN: {
            const engine::Vec2 p = TouchToEngine(e.tfinger.x, e.tfinger.y);
            input.QueueFingerDown(p);
            fingersDown.push_back(p);
            return true;
        }
        case SDL_FINGERMOTION:
            // All fingers and the mouse share one pointer position, so the latest motion wins.
            input.SetPointerPosition(TouchToEngine(e.tfinger.x, e.tfinger.y));
            return true;
        default:
            // Mouse-button and finger releases end up here as well: nothing is queued for them,
            // and the caller sees them as not handled.
            return false;
    }
}

// Clearing the list afterwards keeps a second call from queuing the same key-ups again.
void InputBridge::ReleaseAll(engine::Input& input) {
    for (Key k : held_)
        input.QueueKeyUp(k);
    held_.clear();
}

}  // namespace app
