#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {

namespace {

LogCapture* gCapture = nullptr;
LogLevel gMinimum = LogLevel::Info;

// What the printed lines share: the file, and the lines written before it opened. Worker threads log
// too, hence the mutex.
struct Output {
    std::mutex mutex;
    std::ofstream file;
    // Until the first OpenFile the lines wait here (the run's first lines, the audio device's), so the
    // file holds the whole run; a run that never opens a file keeps at most kEarlyLineLimit of them.
    bool fileChosen = false;
    std::vector<std::string> early;
};
constexpr size_t kEarlyLineLimit = 200;

// Never destroyed: threads and static destructors may still log while the process ends.
Output& TheOutput() {
    static Output* output = new Output;
    return *output;
}

// Time stamps count from the process's start (the first static initialisation that reaches here).
std::chrono::steady_clock::time_point StartTime() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}
[[maybe_unused]] const auto gStartTouched = StartTime();

}  // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (gCapture != nullptr) {
        gCapture->records_.push_back(LogRecord{level, std::string(text)});
        return;
    }
    if (level < gMinimum) return;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - StartTime());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8lld ms] [", static_cast<long long>(elapsed.count()));
    std::string line;
    line.reserve(text.size() + 32);
    line += stamp;
    line += LevelName(level);
    line += "] ";
    line += text;
    line += '\n';
    Output& output = TheOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (output.file.is_open()) {
        output.file << line;
        output.file.flush();
    } else if (!output.fileChosen && output.early.size() < kEarlyLineLimit) {
        output.early.push_back(std::move(line));
    }
}

void Log::OpenFile(const std::string& path) {
    Output& output = TheOutput();
    {
        std::lock_guard<std::mutex> lock(output.mutex);
        if (output.file.is_open()) output.file.close();
        const bool first = !output.fileChosen;
        output.fileChosen = true;
        if (!path.empty()) output.file.open(path, std::ios::app);
        if (output.file.is_open() && first) {
            for (const std::string& line : output.early)
                output.file << line;
            output.file.flush();
        }
        output.early.clear();
        output.early.shrink_to_fit();
        if (path.empty() || output.file.is_open()) return;
    }
    Write(LogLevel::Warning, "log: cannot open " + path);
}

void Log::SetMinimumLevel(LogLevel level) {
    gMinimum = level;
}
LogLevel Log::MinimumLevel() {
    return gMinimum;
}

LogCapture::LogCapture() : previous_(gCapture) {
    gCapture = this;
}
LogCapture::~LogCapture() {
    gCapture = previous_;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    for (const LogRecord& r : records_) {
        if (r.level == level && r.text.find(text) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::Has(std::string_view text) const {
    for (const LogRecord& r : records_) {
        if (r.text.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const LogRecord& r : records_)
        n += r.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
