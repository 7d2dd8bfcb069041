// The routine scheduler: which routine resumes when.
#include "engine/routine.hpp"

#include <algorithm>

#include "engine/time.hpp"

namespace engine {

// Returning void keeps the coroutine suspended, so control goes back to the resume() call in
// Resume. The awaitable only records the wait; scheduler and id must already be in the promise,
// which Start sees to.
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitSeconds(h.promise().id, seconds, realtime);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitEndOfFrame(h.promise().id);
}
void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitNextFrame(h.promise().id);
}

// Handles still held here belong to suspended coroutines; destroying them runs the destructors of
// their locals.
RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e->handle)
            e->handle.destroy();
    }
}

RoutineId RoutineScheduler::Start(Routine routine, const void* owner) {
    auto entry = std::make_unique<Entry>();
    entry->id = ++lastId_;
    // Release empties the Routine, so its destructor leaves the coroutine alone and the entry
    // alone must destroy it.
    entry->handle = routine.Release();
    entry->owner = owner;
    // Both promise fields are set before the first Resume because the body's first co_await reads
    // them.
    entry->handle.promise().scheduler = this;
    entry->handle.promise().id = entry->id;
    const RoutineId id = entry->id;
    entries_.push_back(std::move(entry));
    // The entry lives on the heap, so this reference holds even if the body starts more routines
    // and the vector reallocates. The returned id may belong to a routine that has already
    // finished.
    Resume(*entries_.back());
    return id;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) {
    for (auto& e : entries_) {
        if (e->id == id)
            return e.get();
    }
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
    for (const auto& e : entries_) {
        if (e->id == id)
            return e.get();
    }
    return nullptr;
}

void RoutineScheduler::Resume(Entry& e) {
    if (!e.handle || e.cancelled)
        return;
    // Cleared before resuming, not after: the body's next co_await stores a new wait during
    // resume(), and clearing it later would leave the routine waiting for nothing.
    e.wait = Wait::None;
    e.running = true;
    e.handle.resume();
    e.running = false;
    // A finished coroutine stays suspended at its final point, so its frame must be destroyed by
    // hand. The entry stays until Sweep.
    if (e.cancelled || e.handle.done()) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Cancel(Entry& e) {
    e.cancelled = true;
    // A routine that stops itself is destroyed once it has suspended again.
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    if (Entry* e = Find(id))
        Cancel(*e);
}

void RoutineScheduler::StopOwnedBy(const void* owner) {
    for (auto& e : entries_) {
        // Cancel never erases entries, so the loop stays valid; finished ones awaiting the sweep
        // are skipped.
        if (e->owner == owner && e->handle)
            Cancel(*e);
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const Entry* e = Find(id);
    // Suspended routines count as running; one that has stopped itself doesn't, even before its
    // coroutine is destroyed.
    return e && e->handle && !e->cancelled;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return e->handle && !e->cancelled; }));
}

void RoutineScheduler::WaitSeconds(RoutineId id, float seconds, bool realtime) {
    if (Entry* e = Find(id)) {
        e->wait = Wait::Seconds;
        e->seconds = seconds;
        e->realtime = realtime;
        // The start is taken from the same clock that ResumeFrame later compares against.
        e->start = realtime ? time_.unscaledTimeAsDouble() : time_.timeAsDouble();
        e->frame = time_.frameCount();
    }
}

void RoutineScheduler::WaitEndOfFrame(RoutineId id) {
    if (Entry* e = Find(id)) {
        e->wait = Wait::EndOfFrame;
        // A wait begun inside the end-of-frame phase of frame 7 is stamped 8 and fails the test
        // there; one begun earlier in frame 7 is stamped 7 and resumes that same frame.
        e->frame = inEndOfFrame_ ? time_.frameCount() + 1 : time_.frameCount();
    }
}

void RoutineScheduler::WaitNextFrame(RoutineId id) {
    if (Entry* e = Find(id)) {
        e->wait = Wait::NextFrame;
        e->frame = time_.frameCount();
    }
}

void RoutineScheduler::ResumeFrame() {
    const long long frame = time_.frameCount();
    // Routines started during the loop are appended past this count and have already run to their
    // first wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        // A wait begun in frame 10 is passed over while the count is 10, so even a wait of zero
        // seconds lasts until a later frame.
        if (!e.handle || e.cancelled || e.frame >= frame)
            continue;
        if (e.wait == Wait::NextFrame) {
            Resume(e);
        } else if (e.wait == Wait::Seconds) {
            const double now = e.realtime ? time_.unscaledTimeAsDouble() : time_.timeAsDouble();
            // A small tolerance keeps float frame times from ending a wait one frame late.
            if (now - e.start >= e.seconds - 1e-6)
                Resume(e);
        }
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    inEndOfFrame_ = true;
    const long long frame = time_.frameCount();
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.handle && !e.cancelled && e.wait == Wait::EndOfFrame && e.frame <= frame)
            Resume(e);
    }
    inEndOfFrame_ = false;
    Sweep();
}

void RoutineScheduler::Sweep() {
    // Entries are erased only here, once a phase's loop is over, because erasing during the loop
    // would shift its indices.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->handle && !e->running; });
}

}  // namespace engine
