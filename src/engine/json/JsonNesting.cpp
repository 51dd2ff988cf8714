/*
 * Walks the text once with a running count of open brackets, stepping over strings and comments so
 * that brackets inside them don't count.
 */
#include "engine/json/JsonNesting.h"

#include "engine/core/Log.h"

namespace engine {

bool JsonNestingWithin(std::string_view text, int32_t maxDepth) {
    int32_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Skips the escaped character as well, so \" doesn't end the string.
                if (text[i] == '\\') ++i;
            }
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return true;
            i = end + 1;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, [][] passes since each close lowers the count, while [[ fails at
            // its second bracket.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool CheckJsonNesting(std::string_view text, const std::string& where, int32_t maxDepth) {
    if (JsonNestingWithin(text, maxDepth)) return true;
    Log::Warning(where + ": nests arrays and objects deeper than " + std::to_string(maxDepth) +
                 " levels; not read");
    return false;
}

}  // namespace engine
