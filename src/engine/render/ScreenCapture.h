#pragma once

#include <functional>
#include <string>

namespace engine {

// Reads the frame last drawn and writes it as a PNG file; the back end that draws provides it.
class ScreenCapture {
public:
    using Provider = std::function<bool(const std::string& path)>;
    static void SetProvider(Provider provider) { Slot() = std::move(provider); }
    // False when no back end can read the screen or the file could not be written.
    static bool WritePng(const std::string& path) { return Slot() ? Slot()(path) : false; }

private:
    static Provider& Slot() {
        static Provider provider;
        return provider;
    }
};

}  // namespace engine
