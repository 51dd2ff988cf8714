#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {

namespace {

LogCapture* gCapture = nullptr;
LogLevel gMinimum = LogLevel::Info;
std::ofstream& LogFile() {
    static std::ofstream file;
    return file;
}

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
    std::string line;
    line.reserve(text.size() + 12);
    line += '[';
    line += LevelName(level);
    line += "] ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::ofstream& file = LogFile();
    if (file.is_open()) {
        file << line;
        file.flush();
    }
}

void Log::OpenFile(const std::string& path) {
    std::ofstream& file = LogFile();
    if (file.is_open()) file.close();
    if (path.empty()) return;
    file.open(path, std::ios::app);
    if (!file.is_open()) Write(LogLevel::Warning, "log: cannot open " + path);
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
