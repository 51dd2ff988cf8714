/*
 * Checks a word filter that masks listed words in a text with one asterisk per UTF-16 unit and
 * remembers each hit in the spelling the text used. A filter takes its list first, then a text,
 * and then the call that returns the masked copy. The remembered words stay in the filter object
 * from one text to the next, so tests that compare them start from a fresh filter.
 */
#include "framework/FilterWord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

FilterWord WithList(const std::string& list) {
    FilterWord filter;
    filter.AllFilterWord(list);
    return filter;
}

// Takes the filter by reference because the hits pile up inside it. The text must be set first,
// since Filter itself receives nothing but the mask character.
std::string Filtered(FilterWord& filter, const std::string& text) {
    filter.SourceText(text);
    return filter.Filter(u'*');
}

TEST(FilterWord, ReplacesListedWordsAndKeepsTheRest) {
    struct Case {
        std::string list;
        std::string text;
        std::string filtered;
        std::vector<std::string> found;
    };
    // Letter case and full-width forms are ignored when matching. A Latin letter right after a
    // longer word blocks the match, as in "xABy", while one in front does not, as in "xAB!". Blank
    // lines and repeated words in the list add no extra hits.
    const Case cases[] = {
        {"ab", "xAB!", "x**!", {"AB"}},
        {"ab", "xABy", "xABy", {}},
        {"ab", "xａｂ!", "x**!", {"ａｂ"}},
        {"ＡＢ", "ab", "**", {"ab"}},
        {"cat", "category", "category", {}},
        {"cat", "cat!", "***!", {"cat"}},
        {"cat", "a cat", "a ***", {"cat"}},
        {"cat", "ca", "ca", {}},
        {"x", "xxx", "***", {"x", "x", "x"}},
        {"坏话", "说坏话了", "说**了", {"坏话"}},
        {"坏话", "坏", "坏", {}},
        {"a b", "A　B", "***", {"A　B"}},
        {"ab\r\n\r\nab\n", "ab", "**", {"ab"}},
        {"ab", "", "", {}},
    };
    for (const auto& c : cases) {
        FilterWord filter = WithList(c.list);
        EXPECT_EQ(Filtered(filter, c.text), c.filtered) << c.list << " / " << c.text;
        EXPECT_EQ(filter.IllegalWords(), c.found) << c.list << " / " << c.text;
    }
}

TEST(FilterWord, AOneCharacterWordReplacesExactlyOneCharacterAfterALongerMatch) {
    FilterWord filter = WithList("坏话\n坏");
    EXPECT_EQ(Filtered(filter, "坏话坏了"), "***了");
    // At the first position the one-character word is recorded before the longer one that starts
    // there too, so three masked characters yield three entries.
    EXPECT_EQ(filter.IllegalWords(), (std::vector<std::string>{"坏", "坏话", "坏"}));
}

TEST(FilterWord, KeepsEveryWordFoundAcrossTexts) {
    FilterWord filter = WithList("ab");
    Filtered(filter, "ab");
    Filtered(filter, "Ab");
    EXPECT_EQ(filter.IllegalWords(), (std::vector<std::string>{"ab", "Ab"}));
}

TEST(FilterWord, CharactersOutsideTheTableMatchNothing) {
    // EF BF BF is the UTF-8 form of U+FFFF. The literals are split before "b" because a hex escape
    // would otherwise swallow that letter as a digit.
    FilterWord filter = WithList(
        "a\xEF\xBF\xBF\n\xEF\xBF\xBF"
        "b\nab");
    EXPECT_EQ(Filtered(filter,
                       "\xEF\xBF\xBF"
                       "b a\xEF\xBF\xBF"),
              "\xEF\xBF\xBF"
              "b a\xEF\xBF\xBF");
    EXPECT_EQ(Filtered(filter, "ab\xEF\xBF\xBF"), "**\xEF\xBF\xBF");
}

TEST(FilterWord, InvalidUtf8IsKeptByteForByteAndMatchesNothing) {
    FilterWord filter = WithList("ab\na\xFF");
    // Holds a stray byte, a lead byte without its follower and a cut-off three-byte sequence. The
    // valid "ab" between them must still be masked.
    const std::string text =
        "\xFF"
        "ab\xC3 a\xFF\xE4\xB8";
    EXPECT_EQ(Filtered(filter, text), "\xFF**\xC3 a\xFF\xE4\xB8");
    EXPECT_EQ(filter.IllegalWords(), (std::vector<std::string>{"ab"}));
}

TEST(FilterWord, CountsACharacterBeyondTheBasicPlaneAsTwoUnits) {
    FilterWord filter = WithList("a😀b");
    // The emoji is a surrogate pair, so a, two units and b give four asterisks.
    EXPECT_EQ(Filtered(filter, "xa😀b"), "x****");
    EXPECT_EQ(filter.IllegalWords(), (std::vector<std::string>{"a😀b"}));
}

TEST(FilterWord, ReadsItsListFromTheBuiltInResource) {
    FilterWord filter;
    EXPECT_NE(filter.AllFilterWord().find("darn"), std::string::npos);
    EXPECT_EQ(Filtered(filter, "Darn it"), "**** it");
}

}  // namespace
