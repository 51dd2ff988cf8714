/*
 * Ties a folder made by mkdtemp to an object's lifetime.
 */
#include "support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // Replaces the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Passing ec keeps a failed removal from throwing inside the destructor.
    std::filesystem::remove_all(path_, ec);
}
