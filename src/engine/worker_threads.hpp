// Whether this build can start threads of its own, and the work mode that follows from it. The browser
// build without pthreads cannot: there, work that would run on a worker runs where it is asked for.
#pragma once

namespace engine {

inline constexpr bool kWorkerThreadsAvailable =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif

/// How a helper with a worker thread does its work: on the worker, or at once on the caller's thread.
enum class WorkMode { Background, Synchronous };

/// Background where the platform has threads.
inline constexpr WorkMode kDefaultWorkMode =
    kWorkerThreadsAvailable ? WorkMode::Background : WorkMode::Synchronous;

}  // namespace engine
