// Routines: C++20 coroutines that continue on later frames. A routine is started by a component, runs
// until its first wait at once, and is resumed by the runtime's frame loop:
//
//   engine::Routine Walk() {
//       co_await engine::WaitForSeconds{0.5f};   // resumes in the routine phase once 0.5 s have passed
//       co_await engine::NextFrame{};            // resumes in the next frame's routine phase
//       co_await engine::WaitForEndOfFrame{};    // resumes at the end of this frame
//   }
//
// A routine belongs to its component: it ends with it, and when the component's object is deactivated.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Time;
class RoutineScheduler;
using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineId id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    /// Hands the coroutine over to a scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Waits a number of seconds of scaled game time (or real time with `realtime`).
struct WaitForSeconds {
    float seconds = 0;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the end of the current frame, after late updates.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Runs the routines of one runtime.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine for `owner` and runs it to its first wait.
    RoutineId Start(Routine routine, const void* owner);
    void Stop(RoutineId id);
    void StopOwnedBy(const void* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    /// Frame phases, called by the runtime.
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Called by the awaitables.
    void WaitSeconds(RoutineId id, float seconds, bool realtime);
    void WaitEndOfFrame(RoutineId id);
    void WaitNextFrame(RoutineId id);

private:
    enum class Wait { None, Seconds, EndOfFrame, NextFrame };
    struct Entry {
        RoutineId id;
        Routine::Handle handle;
        const void* owner;
        Wait wait = Wait::None;
        double start = 0;
        double seconds = 0;
        bool realtime = false;
        long long frame = 0;  ///< frame in which the wait began (or, for end of frame, may end)
        bool running = false;
        bool cancelled = false;
    };
    Entry* Find(RoutineId id);
    const Entry* Find(RoutineId id) const;
    void Resume(Entry& e);
    void Cancel(Entry& e);
    void Sweep();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId lastId_ = 0;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
