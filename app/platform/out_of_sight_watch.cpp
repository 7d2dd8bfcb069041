// Window events to one out-of-sight state.
#include "app/platform/out_of_sight_watch.hpp"

#include <utility>

namespace app {

// SDL calls Watch with this object's address as each event is sent, and Handle folds the window
// events into two flags, reporting only when their combination flips. The destructor must remove
// the watch with the same function and pointer, or SDL would go on calling into a destroyed
// object.
OutOfSightWatch::OutOfSightWatch(Changed changed) : changed_(std::move(changed)) {
    SDL_AddEventWatch(&OutOfSightWatch::Watch, this);
}

OutOfSightWatch::~OutOfSightWatch() {
    SDL_DelEventWatch(&OutOfSightWatch::Watch, this);
}

int OutOfSightWatch::Watch(void* self, SDL_Event* event) {
    static_cast<OutOfSightWatch*>(self)->Handle(*event);
    return 0;  // a watch's answer is not looked at
}

void OutOfSightWatch::Handle(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT)
        return;
    const bool before = outOfSight();
    switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            break;
        default:
            return;
    }
    // Minimised and then hidden reports true once; shown again while still minimised reports
    // nothing, and the restore then reports false.
    if (outOfSight() != before && changed_)
        changed_(outOfSight());
}

}  // namespace app
