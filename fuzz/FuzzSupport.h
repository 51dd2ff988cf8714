#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

// What the harnesses share: the input as text, a quiet log, a scratch folder and, for the harnesses
// that read through the game, a headless game started once per process.
namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Takes the log lines of one input, so that the expected warnings of bad input cost no output. With
// LANEKEEP_FUZZ_LOG set the lines are printed, to see what a reproducer logs.
class QuietLog {
public:
    QuietLog();

private:
    std::optional<engine::LogCapture> capture_;
};

// A folder of this process for the files a harness writes (in memory where /dev/shm exists); removed
// when the process ends.
const std::string& ScratchDir();
// Writes a whole file below the scratch folder, creating its folders; returns its full path.
std::string WriteScratchFile(const std::string& relativePath, std::string_view text);

// Opens the default fonts before the first input, so that fontconfig's one-time start-up is no part of
// any input's allocations (see lsan.supp).
void OpenFontsOnce();

// The engine and game modules registered (component types, asset loaders), scripted services, an
// in-memory preferences store and the real content, without a scene loaded, and the fonts open.
// Idempotent; call it from LLVMFuzzerInitialize.
void InstallGameOnce();
// Or, instead of InstallGameOnce: the game started as the executable starts it, run until its main scene
// has taken over. Aborts when the main scene does not come, since nothing the harness reads would exist.
// Idempotent; call it from LLVMFuzzerInitialize.
void StartGameOnce();

}  // namespace fuzz
