// The engine's log: information, warning and error lines as plain text, handed to pluggable sinks (the
// console, a capture for tests). The game writes its lines exactly as they should read; the log adds
// no prefix or timestamp of its own to what a sink receives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Receives every line written to a log.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// Writes information to standard output and warnings and errors to standard error.
class ConsoleLogSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

/// Keeps every line in memory, for tests and tools.
class CaptureLogSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
    const std::vector<LogLine>& lines() const { return lines_; }
    /// Number of captured lines with exactly this level and text.
    int Count(LogLevel level, std::string_view text) const;
    /// Whether some captured line of this level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

class Log {
public:
    void AddSink(std::shared_ptr<LogSink> sink);
    void RemoveSink(const std::shared_ptr<LogSink>& sink);

    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

/// The log of the current runtime, or a console log when no runtime exists.
Log& CurrentLog();

namespace log {
inline void Info(std::string_view text) {
    CurrentLog().Info(text);
}
inline void Warning(std::string_view text) {
    CurrentLog().Warning(text);
}
inline void Error(std::string_view text) {
    CurrentLog().Error(text);
}
}  // namespace log

}  // namespace engine
