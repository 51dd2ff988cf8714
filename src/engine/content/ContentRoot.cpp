/*
 * Finds the folder that content is read from and turns relative names into full paths and file
 * text. Locate tries candidate folders in order of priority and stores the first fit through Set;
 * Resolve then puts that one process-wide root in front of each name. ReadText and Exists go
 * through Resolve, so a refused name never reaches the disk, and ReadText passes the full path on
 * to ReadWholeFile. Before Locate or Set has run, the root is the compiled-in source folder.
 */
#include "engine/content/ContentRoot.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Built on first use, so it can be read before Locate runs. Set assigns to the same string, so a
// reference obtained from Path() sees the new root.
std::string& Root() {
    static std::string root = LANEKEEP_SOURCE_CONTENT_DIR;
    return root;
}

// Follows the Linux link to the running binary. An empty result makes Locate skip both candidates
// beside the executable.
std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// One of the two folders is enough. The error_code overloads make a missing or unreadable path
// count as false instead of throwing.
bool IsContentFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "scenes", ec) || fs::is_directory(p / "assets", ec);
}

}  // namespace

bool ContentRoot::Locate(const std::string& explicitRoot) {
    std::vector<fs::path> candidates;
    if (!explicitRoot.empty()) candidates.emplace_back(explicitRoot);
    if (const char* env = std::getenv("LANEKEEP_CONTENT"); env != nullptr && *env != '\0')
        candidates.emplace_back(env);
    const std::string exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        candidates.push_back(fs::path(exeDir) / "content");
        candidates.push_back(fs::path(exeDir) / ".." / "share" / "lanekeep" / "content");
    }
    candidates.emplace_back(LANEKEEP_SOURCE_CONTENT_DIR);
    for (const fs::path& c : candidates) {
        if (IsContentFolder(c)) {
            Set(fs::weakly_canonical(c).string());
            return true;
        }
        // Only a folder the caller asked for is worth a warning; the other candidates are
        // fallbacks that may well be absent.
        if (!explicitRoot.empty() && c == fs::path(explicitRoot)) {
            Log::Warning("content: '" + explicitRoot + "' is not a content folder (no scenes/ or assets/)");
        }
    }
    Log::Error(
        "content: no content folder found; looked for --content, LANEKEEP_CONTENT, beside the executable "
        "and in the source tree");
    // The source folder is pushed unconditionally, so the list is never empty here.
    Set(candidates.back().string());
    return false;
}

void ContentRoot::Set(const std::string& root) {
    Root() = root;
}

const std::string& ContentRoot::Path() {
    return Root();
}

std::string ContentRoot::Resolve(std::string_view relativePath) {
    const fs::path rel(relativePath);
    if (rel.is_absolute()) {
        Log::Warning("content: refused absolute path '" + std::string(relativePath) + "'");
        return {};
    }
    // Whole path parts are compared: "a/../b" is refused although it would end up inside the root,
    // while "a..b/c" passes.
    for (const auto& part : rel) {
        if (part == "..") {
            Log::Warning("content: refused path leaving the content folder '" + std::string(relativePath) +
                         "'");
            return {};
        }
    }
    return (fs::path(Root()) / rel).string();
}

std::optional<std::string> ContentRoot::ReadText(std::string_view relativePath, std::string* why) {
    const std::string full = Resolve(relativePath);
    if (full.empty()) {
        if (why != nullptr) *why = "the path leaves the content folder";
        return std::nullopt;
    }
    return ReadWholeFile(full, why);
}

bool ContentRoot::Exists(std::string_view relativePath) {
    const std::string full = Resolve(relativePath);
    std::error_code ec;
    return !full.empty() && fs::exists(full, ec);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* why) {
    const auto fail = [why](std::string reason) -> std::optional<std::string> {
        if (why != nullptr) *why = std::move(reason);
        return std::nullopt;
    };
    // A folder opens as a stream whose first read throws, and a pipe or device may never end: only
    // plain files are read.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return fail("no such file");
    if (fs::is_directory(status)) return fail("it is a folder");
    if (!fs::is_regular_file(status)) return fail("it is not a plain file");
    // Cleared first so that a stale error from an earlier call is not reported as the reason for
    // this one.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(errno != 0 ? std::generic_category().message(errno) : "cannot open it");
    std::string text;
    char chunk[64 * 1024];
    // istream::read turns a failing read into badbit instead of letting it throw.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        // A 100 KiB file comes as 65536 bytes and then a short read of 36864, which fails the
        // stream but still has bytes to keep.
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (!in) break;
    }
    // Reaching the end also fails the stream; only badbit marks a real read error.
    if (in.bad()) return fail(errno != 0 ? std::generic_category().message(errno) : "a read failed");
    return text;
}

}  // namespace engine
