// The on-screen notices of the app: warnings and errors of the game's log (a damaged preference file,
// a broken level, a scene that cannot load) are shown briefly as banners instead of going unnoticed on
// a console nobody reads. It is a log sink; the overlay draws what it holds.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/log.hpp"

namespace app {

struct Notice {
    engine::LogLevel level = engine::LogLevel::Warning;
    std::string text;
    /// Seconds since the notice was posted (real time).
    float age = 0;
    /// How long it stays up, in seconds.
    float lifetime = 6;
};

class MessageBoard final : public engine::LogSink {
public:
    /// Most notices on screen at once; older ones give way.
    static constexpr std::size_t kMaxVisible = 3;

    void Write(engine::LogLevel level, std::string_view text) override;
    /// Posts a notice of the app's own.
    void Post(engine::LogLevel level, std::string text, float lifetime = 6);
    /// Keeps the newest notice of this level up for at least `lifetime` seconds from now.
    void ExtendLatest(engine::LogLevel level, float lifetime);
    /// Takes every notice off the screen; they stay in the history (and the log).
    void Withdraw() { notices_.clear(); }
    /// Ages the notices by real time and drops the expired ones.
    void Advance(float seconds);

    const std::deque<Notice>& notices() const { return notices_; }
    /// Every notice ever posted, for tests and the debug panel.
    const std::deque<Notice>& history() const { return history_; }

private:
    std::deque<Notice> notices_;
    std::deque<Notice> history_;
};

}  // namespace app
