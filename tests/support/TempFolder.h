#pragma once

#include <filesystem>
#include <string>

// A folder of its own under the system's temporary folder ("<prefix>-XXXXXX"), removed with everything
// in it when the scope ends. A folder that cannot be made throws, which fails the test that asked.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "lanekeep");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }
    // The path of `relative` inside the folder.
    std::string File(const std::string& relative) const { return (path_ / relative).string(); }

private:
    std::filesystem::path path_;
};
