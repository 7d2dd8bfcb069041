// Tells the game when its window goes out of sight and comes back: hidden (what a browser tab sent to
// the background, or a window hidden by its desktop, reports) or minimised. The app holds its sound
// meanwhile, as players expect of a game they have put away.
//
// It listens through an SDL event watch rather than the frame loop's event handling: a page in a
// background tab gets no animation frames, so the loop would see the event only once the page is back.
// A watch runs as the event is sent, on the thread that sends it; SDL sends window events on the main
// thread, on the desktop and in the browser.
#pragma once

#include <SDL.h>

#include <functional>

namespace app {

class OutOfSightWatch {
public:
    /// Called with true when the window goes out of sight, with false when it is back.
    using Changed = std::function<void(bool outOfSight)>;

    /// Starts listening (SDL must be up); `changed` is called on every change from then on.
    explicit OutOfSightWatch(Changed changed);
    ~OutOfSightWatch();
    OutOfSightWatch(const OutOfSightWatch&) = delete;
    OutOfSightWatch& operator=(const OutOfSightWatch&) = delete;

    /// Takes one event into account, as the watch does for every event SDL sends.
    void Handle(const SDL_Event& event);
    /// Hidden or minimised, as the window events so far tell.
    bool outOfSight() const { return hidden_ || minimized_; }

private:
    static int Watch(void* self, SDL_Event* event);

    Changed changed_;
    bool hidden_ = false;
    bool minimized_ = false;
};

}  // namespace app
