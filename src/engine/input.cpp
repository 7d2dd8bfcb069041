// Keyboard and finger input applied frame by frame.
#include "engine/input.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {

// Queued key and finger events wait in two lists until BeginFrame replays them, in arrival order,
// into the state that the queries read. Keys are replayed before fingers, so a finger handler sees
// this frame's keys already applied. EndFrame empties the pressed and released sets but keeps the
// held one, and queues the releases that finish the frame's taps. The table maps exact,
// case-sensitive names to keys for KeyFromName.
struct KeyEntry {
    Key key;
    std::string_view name;
};

constexpr std::array kKeyNames = {
    KeyEntry{Key::A, "A"},
    KeyEntry{Key::B, "B"},
    KeyEntry{Key::C, "C"},
    KeyEntry{Key::D, "D"},
    KeyEntry{Key::E, "E"},
    KeyEntry{Key::F, "F"},
    KeyEntry{Key::G, "G"},
    KeyEntry{Key::H, "H"},
    KeyEntry{Key::I, "I"},
    KeyEntry{Key::J, "J"},
    KeyEntry{Key::K, "K"},
    KeyEntry{Key::L, "L"},
    KeyEntry{Key::M, "M"},
    KeyEntry{Key::N, "N"},
    KeyEntry{Key::O, "O"},
    KeyEntry{Key::P, "P"},
    KeyEntry{Key::Q, "Q"},
    KeyEntry{Key::R, "R"},
    KeyEntry{Key::S, "S"},
    KeyEntry{Key::T, "T"},
    KeyEntry{Key::U, "U"},
    KeyEntry{Key::V, "V"},
    KeyEntry{Key::W, "W"},
    KeyEntry{Key::X, "X"},
    KeyEntry{Key::Y, "Y"},
    KeyEntry{Key::Z, "Z"},
    KeyEntry{Key::Digit0, "0"},
    KeyEntry{Key::Digit1, "1"},
    KeyEntry{Key::Digit2, "2"},
    KeyEntry{Key::Digit3, "3"},
    KeyEntry{Key::Digit4, "4"},
    KeyEntry{Key::Digit5, "5"},
    KeyEntry{Key::Digit6, "6"},
    KeyEntry{Key::Digit7, "7"},
    KeyEntry{Key::Digit8, "8"},
    KeyEntry{Key::Digit9, "9"},
    KeyEntry{Key::Left, "Left"},
    KeyEntry{Key::Right, "Right"},
    KeyEntry{Key::Up, "Up"},
    KeyEntry{Key::Down, "Down"},
    KeyEntry{Key::Space, "Space"},
    KeyEntry{Key::Return, "Return"},
    KeyEntry{Key::Escape, "Escape"},
    KeyEntry{Key::Tab, "Tab"},
    KeyEntry{Key::Backspace, "Backspace"},
    KeyEntry{Key::Backquote, "Backquote"},
    KeyEntry{Key::LeftShift, "LeftShift"},
    KeyEntry{Key::RightShift, "RightShift"},
    KeyEntry{Key::LeftControl, "LeftControl"},
    KeyEntry{Key::RightControl, "RightControl"},
    KeyEntry{Key::LeftAlt, "LeftAlt"},
    KeyEntry{Key::RightAlt, "RightAlt"},
    KeyEntry{Key::F1, "F1"},
    KeyEntry{Key::F2, "F2"},
    KeyEntry{Key::F3, "F3"},
    KeyEntry{Key::F4, "F4"},
    KeyEntry{Key::F5, "F5"},
    KeyEntry{Key::F6, "F6"},
    KeyEntry{Key::F7, "F7"},
    KeyEntry{Key::F8, "F8"},
    KeyEntry{Key::F9, "F9"},
    KeyEntry{Key::F10, "F10"},
    KeyEntry{Key::F11, "F11"},
    KeyEntry{Key::F12, "F12"},
};

}  // namespace

Key KeyFromName(std::string_view name) {
    // The side-less name has no table entry; it resolves to the left key alone.
    if (name == "Shift")
        return Key::LeftShift;
    for (const auto& e : kKeyNames) {
        if (e.name == name)
            return e.key;
    }
    return Key::Unknown;
}

void Input::QueueKeyDown(Key key) {
    pendingKeys_.push_back({Pending::Down, key});
}
void Input::QueueKeyUp(Key key) {
    pendingKeys_.push_back({Pending::Up, key});
}
void Input::QueueKeyPress(Key key) {
    pendingKeys_.push_back({Pending::Tap, key});
}

void Input::QueueFingerDown(Vec2 screenPosition) {
    // The pointer moves at once, without waiting for the replay in BeginFrame.
    pointer_ = screenPosition;
    pendingFingers_.push_back(screenPosition);
}

void Input::BeginFrame() {
    for (const auto& p : pendingKeys_) {
        switch (p.kind) {
            case Pending::Down:
            case Pending::Tap:
                // A repeated Down for a key already held is not a new press. Down then Up within
                // one batch leaves the key in both pressed_ and released_, but not in held_.
                if (!held_.contains(p.key))
                    pressed_.insert(p.key);
                held_.insert(p.key);
                // The release is put off so that a tap reads as held for a whole frame: pressed
                // and held in frame 1, released in frame 2.
                if (p.kind == Pending::Tap)
                    releaseAfterFrame_.push_back(p.key);
                break;
            case Pending::Up:
                // An Up for a key that was not held is dropped, so it reports no release.
                if (held_.erase(p.key) > 0)
                    released_.insert(p.key);
                break;
        }
    }
    pendingKeys_.clear();

    // The list is emptied before any handler runs, so a finger queued from a handler waits for the
    // next frame and cannot disturb this loop.
    auto fingers = std::exchange(pendingFingers_, {});
    for (Vec2 pos : fingers) {
        Finger f;
        f.index = nextFinger_++;
        f.screenPosition = pos;
        f.isOverGui = IsOverUi(pos);
        f.startedOverGui = f.isOverGui;
        // Set before the event, so a handler that asks for the pointer gets this finger's
        // position.
        pointer_ = pos;
        onFingerDown.Invoke(f);
    }
}

void Input::EndFrame() {
    pressed_.clear();
    released_.clear();
    for (Key k : releaseAfterFrame_)
        QueueKeyUp(k);
    releaseAfterFrame_.clear();
}

}  // namespace engine
