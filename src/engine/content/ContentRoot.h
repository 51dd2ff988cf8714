#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder the game's content is read from: content/assets (bundles), content/resources (built-in
// resources), content/scenes and content/settings.json.
class ContentRoot {
public:
    // Finds the root: the explicit folder (from --content) when given, then $LANEKEEP_CONTENT, then a
    // "content" folder beside the executable (or in ../share/lanekeep), then the source tree's.
    // Returns false (logged) when none of them exists; the root then stays the last candidate.
    static bool Locate(const std::string& explicitRoot = "");
    static void Set(const std::string& root);
    static const std::string& Path();

    // The full path of a file below the root. Relative paths that would leave the root ("..", absolute
    // paths) are refused: the result is empty and the reason logged.
    static std::string Resolve(std::string_view relativePath);
    // The whole file as text; nullopt when it is missing or unreadable, with the reason in `why` when
    // given (not logged: callers say what they were looking for).
    static std::optional<std::string> ReadText(std::string_view relativePath, std::string* why = nullptr);
    static bool Exists(std::string_view relativePath);
};

// Reads a whole plain file; nullopt when it cannot be read, with the reason in `why` when given ("no
// such file", "it is a folder", the system's error). Never throws.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* why = nullptr);

}  // namespace engine
