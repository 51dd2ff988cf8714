/*
 * Explains a failed write by testing the obstacles from the outside in, folder before target, and
 * then really opening the file.
 */
#include "engine/core/WriteProblem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string WriteProblem(const std::string& path, const std::string& fallback) {
    std::error_code ec;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    if (fs::is_directory(target, ec)) return "it is a folder";
    // Has to be asked before open, which creates a missing file.
    const bool existed = fs::exists(target, ec);
    // Without O_TRUNC, an existing file keeps its content.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return std::generic_category().message(errno);
    close(fd);
    // Removes only a file this probe created.
    if (!existed) fs::remove(target, ec);
    return fallback;
}

}  // namespace engine
