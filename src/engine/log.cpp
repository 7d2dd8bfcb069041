// Log sinks and the log front.
#include "engine/log.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/runtime.hpp"

namespace engine {

// Log::Write hands each line to its sinks in the order they were added, and a sink either prints
// it or stores it. CurrentLog chooses the log: the current runtime's, or a shared console log
// built on first use.
void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    // Flushed per line, so that text is not left in the buffer if the program ends abruptly.
    std::fflush(out);
}

void CaptureLogSink::Write(LogLevel level, std::string_view text) {
    // The view may not outlive the call, so the text is copied.
    lines_.push_back({level, std::string(text)});
}

int CaptureLogSink::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    // Removes every entry for this sink, even if it was added twice.
    std::erase(sinks_, sink);
}

void Log::Write(LogLevel level, std::string_view text) {
    for (const auto& sink : sinks_)
        sink->Write(level, text);
}

Log& CurrentLog() {
    if (Runtime* rt = Runtime::Current())
        return rt->log();
    static Log fallback = [] {
        Log l;
        l.AddSink(std::make_shared<ConsoleLogSink>());
        return l;
    }();
    return fallback;
}

}  // namespace engine
