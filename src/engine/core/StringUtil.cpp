/*
 * Cuts text at a separator and strips blanks from its ends. The four public splitters share one
 * template, and differ in whether the pieces are copied into strings or stay views into the
 * caller's text.
 */
#include "engine/core/StringUtil.h"

namespace engine {

namespace {

template <class Piece>
std::vector<Piece> SplitInto(std::string_view text, std::string_view separator, SplitOptions options) {
    std::vector<Piece> pieces;
    size_t start = 0;
    for (;;) {
        // An empty separator would be found at `start` again and again without moving it, so it is
        // treated as not found and the loop ends after one piece.
        const size_t end = separator.empty() ? std::string_view::npos : text.find(separator, start);
        const bool last = end == std::string_view::npos;
        // After a trailing separator `start` equals text.size(), where substr still gives an empty
        // view instead of throwing.
        const std::string_view piece = text.substr(start, last ? std::string_view::npos : end - start);
        const bool dropped = piece.empty() && (options == SplitOptions::RemoveEmptyEntries ||
                                               (last && options == SplitOptions::OmitFinalEmpty));
        if (!dropped) pieces.emplace_back(piece);
        if (last) return pieces;
        start = end + separator.size();
    }
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    return SplitInto<std::string>(text, separator, options);
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    // The view of the parameter lasts for the call, which is enough: pieces come from `text`, not
    // from the separator.
    return SplitInto<std::string>(text, std::string_view(&separator, 1), options);
}

std::vector<std::string_view> SplitViews(std::string_view text, std::string_view separator,
                                         SplitOptions options) {
    return SplitInto<std::string_view>(text, separator, options);
}

std::vector<std::string_view> SplitViews(std::string_view text, char separator, SplitOptions options) {
    return SplitInto<std::string_view>(text, std::string_view(&separator, 1), options);
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace engine
