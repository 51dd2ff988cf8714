#pragma once

#include <string>

namespace engine {

// Why a file cannot be written at `path`, in words for a log line: "the folder /a/b does not exist",
// "it is a folder", or the system's error on opening it for writing. `fallback` when nothing in the way
// can be found (the writer failed for a reason of its own). Leaves no file behind.
std::string WriteProblem(const std::string& path, const std::string& fallback);

}  // namespace engine
