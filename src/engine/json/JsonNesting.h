#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// How deeply the documents the game reads may nest arrays and objects. The parser itself keeps its own
// stack, but copying, printing and walking a parsed value recurse once per level, so a document nested
// tens of thousands deep would overflow the stack long after it parsed. Loaders check the text first and
// refuse deeper documents with a log line naming the file.
inline constexpr int32_t kMaxContentNesting = 1024;
inline constexpr int32_t kMaxSettingsNesting = 64;

// True when no array or object in the JSON text lies more than `maxDepth` levels deep (a flat array is
// one level). Strings and comments are skipped; a malformed text is judged by its brackets alone, which
// is enough for the parser to reject it afterwards. Stops at the first level too deep.
bool JsonNestingWithin(std::string_view text, int32_t maxDepth);

// JsonNestingWithin, and when the text nests deeper, one warning: "<where>: nests arrays and objects
// deeper than N levels; not read". `where` names the file or record.
bool CheckJsonNesting(std::string_view text, const std::string& where, int32_t maxDepth = kMaxContentNesting);

}  // namespace engine
