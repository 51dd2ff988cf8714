#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// One line that went through the log.
struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The engine log: every line goes to stderr and to the log file (when one is open), stamped with the
// milliseconds since the process started ("[     123 ms] [info] text"), unless a LogCapture is active,
// which takes the lines instead so that tests can assert on them.
class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Also appends every line to this file (the data folder's lanekeep.log); empty closes it. The first
    // call also writes the lines logged before it, so that the file starts where the run starts.
    static void OpenFile(const std::string& path);
    // Lines below this level are dropped (Debug is dropped unless asked for).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    static std::string_view LevelName(LogLevel level);
};

// Captures every log line written while it lives (nesting: the innermost capture takes them).
// Captured lines are not printed, so expected errors stay out of the test output.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records_; }
    // True when a line of this level contains the text.
    bool Has(LogLevel level, std::string_view text) const;
    // True when any line contains the text.
    bool Has(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { records_.clear(); }

private:
    friend class Log;
    std::vector<LogRecord> records_;
    LogCapture* previous_ = nullptr;
};

}  // namespace engine
