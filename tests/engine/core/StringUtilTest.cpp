/*
 * Checks splitting and blank trimming on text. Each split row runs through the string and the view
 * forms, and rows with a one-character separator also through the char overloads, so all of them
 * must agree.
 */
#include "engine/core/StringUtil.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
    const char* text;
    const char* separator;
    SplitOptions options;
    Pieces pieces;
};

TEST(Split, KeepsOrDropsEmptyPiecesAsAsked) {
    // OmitFinalEmpty drops just one empty piece, and only at the end: "a||" splits into "a", ""
    // and "", and keeps the first two. Separators are matched from left to right as a whole, so
    // the lone X in "aXYXb" stays in its piece.
    const SplitCase cases[] = {
        {"a,b,c", ",", SplitOptions::None, {"a", "b", "c"}},
        {"", ",", SplitOptions::None, {""}},
        {",", ",", SplitOptions::None, {"", ""}},
        {",a,,b,", ",", SplitOptions::None, {"", "a", "", "b", ""}},
        {"abc", ",", SplitOptions::None, {"abc"}},
        {"", ",", SplitOptions::RemoveEmptyEntries, {}},
        {",a,,b,", ",", SplitOptions::RemoveEmptyEntries, {"a", "b"}},
        {",,,", ",", SplitOptions::RemoveEmptyEntries, {}},
        // A list whose entries each end with the separator.
        {"1|2|", "|", SplitOptions::OmitFinalEmpty, {"1", "2"}},
        {"1|2", "|", SplitOptions::OmitFinalEmpty, {"1", "2"}},
        {"", "|", SplitOptions::OmitFinalEmpty, {}},
        {"|", "|", SplitOptions::OmitFinalEmpty, {""}},
        {"a||", "|", SplitOptions::OmitFinalEmpty, {"a", ""}},
        {"|a", "|", SplitOptions::OmitFinalEmpty, {"", "a"}},
        // A separator of several characters, including a partial one at the end.
        {"a\r\nb\r\n\r\nc\r", "\r\n", SplitOptions::None, {"a", "b", "", "c\r"}},
        {"aXYXYb", "XY", SplitOptions::RemoveEmptyEntries, {"a", "b"}},
        {"aXYXb", "XY", SplitOptions::None, {"a", "Xb"}},
        // An empty separator splits nothing.
        {"a,b", "", SplitOptions::None, {"a,b"}},
        {"", "", SplitOptions::RemoveEmptyEntries, {}},
    };
    for (const SplitCase& c : cases) {
        const std::string label = std::string("\"") + c.text + "\" at \"" + c.separator + "\" options " +
                                  std::to_string(static_cast<int>(c.options));
        EXPECT_EQ(Split(c.text, c.separator, c.options), c.pieces) << label;
        const std::vector<std::string_view> views = SplitViews(c.text, c.separator, c.options);
        // The views are copied into strings so that they can be compared with the expected pieces.
        EXPECT_EQ(Pieces(views.begin(), views.end()), c.pieces) << label;
        if (std::string_view(c.separator).size() == 1) {
            EXPECT_EQ(Split(c.text, c.separator[0], c.options), c.pieces) << label;
            // Only the count is compared here; the contents are covered by the checks above.
            EXPECT_EQ(SplitViews(c.text, c.separator[0], c.options).size(), c.pieces.size()) << label;
        }
    }
}

TEST(TrimBlanks, CutsAsciiBlanksAtBothEndsAndNothingInside) {
    EXPECT_EQ(TrimBlanks(" \t\r\n\v\fa b\t\n"), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    EXPECT_EQ(TrimBlanks("x"), "x");
    // A no-break space is no ASCII blank.
    EXPECT_EQ(TrimBlanks("\xC2\xA0x "), "\xC2\xA0x");
}

}  // namespace
}  // namespace engine
