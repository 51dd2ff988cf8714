#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which pieces of a split are kept.
enum class SplitOptions {
    // Every piece, the empty ones too: "a,,b," gives "a", "", "b", "" (the runtime's default).
    None,
    // Empty pieces are dropped: "a,,b," gives "a", "b".
    RemoveEmptyEntries,
    // The separator ends each entry, as in the stored list "1|2|": the empty piece after the last
    // separator is no entry, and an empty text holds none. Empty entries inside stay: "a||" gives "a", "".
    OmitFinalEmpty,
};

// The pieces of `text` between occurrences of `separator`, left to right. An empty separator splits
// nothing: the whole text is the one piece.
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
std::vector<std::string> Split(std::string_view text, char separator,
                               SplitOptions options = SplitOptions::None);
// The same pieces as views into `text`, which must outlive them.
std::vector<std::string_view> SplitViews(std::string_view text, std::string_view separator,
                                         SplitOptions options = SplitOptions::None);
std::vector<std::string_view> SplitViews(std::string_view text, char separator,
                                         SplitOptions options = SplitOptions::None);

// The text without the ASCII blanks at its two ends: space, tab, line feed, vertical tab, form feed and
// carriage return.
std::string_view TrimBlanks(std::string_view text);

}  // namespace engine
