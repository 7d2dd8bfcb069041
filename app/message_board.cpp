// Notices: information lines stay on the console; warnings and errors also go on screen. A repeat
// of the notice already showing refreshes it instead of stacking copies.
#include "app/message_board.hpp"

namespace app {

void MessageBoard::Write(engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Info)
        return;
    Post(level, std::string(text), level == engine::LogLevel::Error ? 8.0f : 6.0f);
}

void MessageBoard::Post(engine::LogLevel level, std::string text, float lifetime) {
    for (Notice& n : notices_) {
        if (n.text == text && n.level == level) {
            n.age = 0;
            return;
        }
    }
    Notice n{level, std::move(text), 0, lifetime};
    history_.push_back(n);
    if (history_.size() > 50)
        history_.pop_front();
    notices_.push_back(std::move(n));
    while (notices_.size() > kMaxVisible)
        notices_.pop_front();
}

void MessageBoard::ExtendLatest(engine::LogLevel level, float lifetime) {
    for (auto it = notices_.rbegin(); it != notices_.rend(); ++it) {
        if (it->level == level) {
            it->lifetime = it->age + lifetime;
            return;
        }
    }
}

void MessageBoard::Advance(float seconds) {
    for (Notice& n : notices_)
        n.age += seconds;
    for (auto it = notices_.begin(); it != notices_.end();) {
        it = it->age >= it->lifetime ? notices_.erase(it) : it + 1;
    }
}

}  // namespace app
