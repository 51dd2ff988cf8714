/*
 * Checks text layout from markup to placed glyphs: wrapping, anchors, styled spans, quads, best
 * fit, preferred sizes and truncation. A placed glyph does not name its character, so the fixture
 * asks the same face for known characters, matches them by their place in the atlas and groups
 * them into lines by baseline. Expected widths mostly come from laying out the pieces alone, which
 * keeps the tests free of pixel counts tied to a font. Positions have y growing upwards from the
 * bottom of the box. The final two tests do without the fixture and cover an empty face and random
 * input.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/core/Utf8.h"
#include "engine/text/SystemFonts.h"

namespace engine {
namespace {

// Reads a layout back as text: which character each placed bitmap is (bitmaps are cached, so the
// layout hands out the very pixels of the atlas page the face gives for that character) and which line
// it sits on. Pixels are known by the page's name and their place in it: a page that grew since the
// layout is a new texture with the same name and the glyphs at the same places.
class TextLayoutTest : public SystemFontTest {
protected:
    // A glyph that could not be identified has the code point '?' and size 0, and its baseline is
    // then just the bottom edge of its rect.
    struct Seen {
        char32_t codePoint = 0;
        int size = 0;
        bool bold = false;
        float baseline = 0.0f;
    };

    // What a placed glyph is, among the characters of `alphabet` at the sizes asked for.
    std::vector<Seen> Identify(const TextLayoutResult& result, std::string_view alphabet,
                               std::initializer_list<int> sizes = {24}) const {
        using Where = std::tuple<std::string, int, int>;
        // The glyph is kept with the description because its bearing and height are needed to
        // recover the baseline. A later entry with the same key would replace an earlier one, so
        // this relies on page names that differ by font, size and style.
        std::map<Where, std::pair<Seen, Glyph>> known;
        for (char32_t c : DecodeUtf8(alphabet))
            for (int size : sizes)
                for (bool bold : {false, true}) {
                    // Only upright glyphs are asked for, regular and bold, so an italic one is
                    // never recognised.
                    Glyph glyph = Face().GetGlyph(c, size, bold);
                    // Characters without a bitmap, such as spaces, have no place on a page and are
                    // never among the placed glyphs.
                    if (glyph.page)
                        known[{glyph.page->Name(), glyph.pageRect.x, glyph.pageRect.y}] = {
                            {c, size, bold, 0.0f}, glyph};
                }
        std::vector<Seen> seen;
        for (const PlacedGlyph& placed : result.glyphs) {
            auto found = known.find({placed.page->Name(), placed.pageRect.x, placed.pageRect.y});
            if (found == known.end()) {
                // An unknown glyph still gets an entry, so the result keeps the order and count of
                // the placed glyphs and tests can index it.
                seen.push_back({U'?', 0, false, placed.rect.y});
                continue;
            }
            Seen s = found->second.first;
            const Glyph& glyph = found->second.second;
            // The rect starts at the glyph's bottom edge, which lies height minus bearingY below
            // the baseline. With bearingY 13, height 18 and a bottom at 95, the baseline is 95 -
            // (13 - 18) = 100.
            s.baseline = placed.rect.y - static_cast<float>(glyph.bearingY - glyph.height);
            seen.push_back(s);
        }
        return seen;
    }

    // The visible characters of each line, top line first (spaces draw nothing, so they are absent).
    std::vector<std::string> Lines(const TextLayoutResult& result, std::string_view alphabet) const {
        // The greatest baseline is the top line, hence the descending order. Glyphs of one line
        // must give exactly equal floats to share an entry.
        std::map<float, std::string, std::greater<>> byBaseline;
        // Characters join in the order they were placed. Identify's default size applies, so
        // glyphs of a size other than 24 come out as '?'.
        for (const Seen& s : Identify(result, alphabet))
            byBaseline[s.baseline] += EncodeUtf8(s.codePoint);
        std::vector<std::string> lines;
        for (auto& [baseline, text] : byBaseline)
            lines.push_back(text);
        return lines;
    }

    // A height of 0 sets no limit, so no line is cut, and a width of 0 turns wrapping off.
    static TextSettings Box(float width, float height = 0.0f) {
        TextSettings settings;
        settings.extents = {width, height};
        return settings;
    }

    // The natural width of a text on one line.
    static float WidthOf(std::string_view text, int size = 24) {
        // The extents stay at their defaults, so nothing wraps. Markup is still read, which lets
        // callers measure styled pieces such as "<b>c</b>".
        TextSettings settings;
        settings.fontSize = size;
        return LayoutText(text, settings).preferredWidth;
    }

    float LineHeight(int size = 24) const { return static_cast<float>(Face().Metrics(size).lineHeight); }
};

std::vector<std::string> Words(const std::string& sentence) {
    std::vector<std::string> words;
    std::istringstream in(sentence);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST_F(TextLayoutTest, WrapsALatinSentenceAtSpacesFillingEachLine) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog and keeps the lane until night";
    for (float width : {150.0f, 220.0f, 400.0f}) {
        SCOPED_TRACE(width);
        const TextLayoutResult result = LayoutText(sentence, Box(width));
        // The sentence serves as its own alphabet, as it holds every character that can appear.
        const std::vector<std::string> lines = Lines(result, sentence);
        EXPECT_EQ(result.lineCount, static_cast<int>(lines.size()));
        for (const PlacedGlyph& glyph : result.glyphs)
            EXPECT_LE(glyph.rect.XMax(), width);

        // Each line holds whole words, and as many as fit: one more would overflow.
        const std::vector<std::string> words = Words(sentence);
        // Runs on across the lines, so a word dropped or repeated between two lines is noticed.
        size_t next = 0;
        for (size_t l = 0; l < lines.size(); ++l) {
            // Two forms of the same words: with spaces for measuring, and without them for
            // comparing, since the lines read back have none.
            std::string onLine;
            std::string joined;
            // Takes words while they are a true beginning of the line and stops at the one that
            // completes it. For "Thequick", "The" is taken and the loop stops at "quick", which is
            // added below. A line ending inside a word stops the loop too, but fails the
            // comparison that follows.
            while (next < words.size() && joined + words[next] != lines[l] &&
                   lines[l].compare(0, joined.size() + words[next].size(), joined + words[next]) == 0) {
                joined += words[next];
                onLine += (onLine.empty() ? "" : " ") + words[next];
                ++next;
            }
            // Guards the index in the next check when the words run out before the line does.
            ASSERT_LT(next, words.size());
            ASSERT_EQ(joined + words[next], lines[l]) << "line " << l << " ends inside a word";
            onLine += (onLine.empty() ? "" : " ") + words[next];
            ++next;
            // After the last word nothing is left that could have been pulled up.
            if (next < words.size()) {
                EXPECT_GT(WidthOf(onLine + " " + words[next]), width) << onLine;
            }
        }
        EXPECT_EQ(next, words.size());
    }
}

TEST_F(TextLayoutTest, BreaksAWordLongerThanTheLineByCharacter) {
    // The box is exactly as wide as eight letters, so a line that fills it to the edge must still
    // count as fitting, and a ninth letter must not.
    const float width = WidthOf("abcdefgh");
    EXPECT_EQ(Lines(LayoutText("abcdefghijklmnop", Box(width)), "abcdefghijklmnop"),
              (std::vector<std::string>{"abcdefgh", "ijklmnop"}));
    EXPECT_EQ(Lines(LayoutText("hi abcdefghijk", Box(width)), "hiabcdefghijk"),
              (std::vector<std::string>{"hi", "abcdefgh", "ijk"}))
        << "the word first moves to a line of its own";
}

TEST_F(TextLayoutTest, BreaksChineseBetweenAnyTwoCharacters) {
    // Chinese characters and full-width punctuation are one em wide here, so box widths can be
    // given as a number of characters.
    const float em = static_cast<float>(Face().Advance(U'一', 24));
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // In the second case 三 would fit on the first line, but the comma would then start the next,
    // so both move down. In the third the bracket moves for the opposite reason. The last case
    // needs "word" to be wider than two em and no wider than three: it does not fit after 中文, but
    // leaves room for one character.
    const Case cases[] = {
        {"four to a line", "一二三四五六七八九十", 4 * em, {"一二三四", "五六七八", "九十"}},
        {"a comma never starts a line", "一二三，四五", 3 * em, {"一二", "三，四", "五"}},
        {"an opening bracket never ends one", "一二（三）", 3 * em, {"一二", "（三）"}},
        {"Latin words stay whole beside Chinese", "中文word中文", 4 * em, {"中文", "word中", "文"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(LayoutText(c.text, Box(c.width)), c.text), c.lines);
    }
}

TEST_F(TextLayoutTest, KeepsLinesWhenWrappingIsOffOrTheBoxHasNoWidth) {
    const std::string text = "one two three four five six";
    TextSettings overflow = Box(50.0f);
    overflow.horizontal = HorizontalWrap::Overflow;
    EXPECT_EQ(LayoutText(text, overflow).lineCount, 1);
    EXPECT_EQ(LayoutText(text, Box(0.0f)).lineCount, 1);
    EXPECT_EQ(LayoutText("one\ntwo\n\nthree", Box(0.0f)).lineCount, 4) << "newlines always break";
    EXPECT_EQ(LayoutText("one\n", Box(0.0f)).lineCount, 2) << "a final newline opens an empty line";
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(LayoutText("", Box(100.0f, 100.0f)).lineCount, 0);
}

TEST_F(TextLayoutTest, PlacesLinesAndTheBlockByTheAnchor) {
    const float boxWidth = 300.0f;
    const float boxHeight = 200.0f;
    const std::string text = "Lane";
    const float width = WidthOf(text);
    const float height = LineHeight();
    const float ascender = static_cast<float>(Face().Metrics(24).ascender);

    TextSettings settings = Box(boxWidth, boxHeight);
    // The default alignment is upper left, so this placement serves as the origin for the offsets
    // below.
    const Rect upperLeft = LayoutText(text, settings).glyphs.at(0).rect;
    // Where the first glyph's pen and baseline sit relative to the upper-left placement.
    const float columns[] = {0.0f, std::round((boxWidth - width) / 2), boxWidth - width};
    // The middle row puts the block's top at half of box plus text height, goes down by the
    // ascender and rounds the baseline. For a line of 28 with ascender 22 in the box of 200, that
    // is 114 - 22 = 92. The upper baseline is 178, so the offset is -86, and the bottom row's is
    // -172.
    const float rows[] = {0.0f, std::round((boxHeight + height) / 2 - ascender) - (boxHeight - ascender),
                          height - boxHeight};
    for (int anchor = 0; anchor < 9; ++anchor) {
        SCOPED_TRACE(anchor);
        // The anchors count row by row from the upper left, so 5 is column 2 of row 1. Reordering
        // the enum would break this.
        settings.alignment = static_cast<TextAnchor>(anchor);
        const Rect rect = LayoutText(text, settings).glyphs.at(0).rect;
        EXPECT_FLOAT_EQ(rect.x - upperLeft.x, columns[anchor % 3]);
        EXPECT_FLOAT_EQ(rect.y - upperLeft.y, rows[anchor / 3]);
    }
    // The loop checks distances only, and this ties them to the box: the first baseline lies one
    // ascender below the top.
    EXPECT_FLOAT_EQ(upperLeft.YMax(),
                    boxHeight - ascender + static_cast<float>(Face().GetGlyph(U'L', 24).bearingY));
}

TEST_F(TextLayoutTest, AlignsEachLineOnItsOwn) {
    TextSettings settings = Box(400.0f);
    settings.alignment = TextAnchor::UpperRight;
    const TextLayoutResult result = LayoutText("ab\nlonger line", settings);
    ASSERT_EQ(result.lineCount, 2);
    float rightOfFirst = 0.0f;
    float rightOfSecond = 0.0f;
    float top = result.glyphs.front().rect.y;
    // A glyph ten or more pixels below the first one belongs to the second line. The conditional
    // names a variable, so the assignment raises the right edge of whichever line the glyph is on.
    for (const PlacedGlyph& glyph : result.glyphs)
        (glyph.rect.y > top - 10 ? rightOfFirst : rightOfSecond) =
            std::max(glyph.rect.y > top - 10 ? rightOfFirst : rightOfSecond, glyph.rect.XMax());
    // The tolerance covers the empty space between a glyph's last pixel and the end of its
    // advance.
    EXPECT_NEAR(rightOfFirst, 400.0f, 3.0f);
    EXPECT_NEAR(rightOfSecond, 400.0f, 3.0f);
}

TEST_F(TextLayoutTest, ColoursSpansByHexAndByName) {
    TextSettings settings;
    settings.color = Color::White();
    const TextLayoutResult result = LayoutText(
        "a<color=#FF0000>b</color><color=#00FF0080>c</color><color=orange>d<color=blue>e</color>f</color>g",
        settings);
    // The last two hex digits are alpha, 0x80 being 128. Closing the blue span brings back the
    // orange around it, not the text's own colour, so f is orange and only g is white again.
    const Color expected[] = {Color::White(),          Color::Red(),
                              Color32{0, 255, 0, 128}, Color32{255, 165, 0, 255},
                              Color::Blue(),           Color32{255, 165, 0, 255},
                              Color::White()};
    // Checked before the loop, which indexes the glyphs by the expected colours.
    ASSERT_EQ(result.glyphs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(result.glyphs[i].color, expected[i]) << "glyph " << i;

    const char* names[] = {"red", "green", "blue", "white", "black", "yellow", "orange", "grey"};
    for (const char* name : names) {
        const std::string text = std::string("<color=") + name + ">x</color>";
        const TextLayoutResult named = LayoutText(text, settings);
        // A tag with an unknown name is shown as text, so a single glyph proves the name was
        // understood.
        ASSERT_EQ(named.glyphs.size(), 1u) << name << " is a colour name";
    }
    // Green by name is the darker 0, 128, 0, not the full green that the hex form can give.
    EXPECT_EQ(LayoutText("<color=green>x</color>", settings).glyphs[0].color, Color(Color32{0, 128, 0, 255}));
}

TEST_F(TextLayoutTest, SizesBoldAndItalicSpansChangeTheGlyphs) {
    const TextLayoutResult result = LayoutText("a<size=48>b<b>c</b></size>d<i>e</i>", TextSettings{});
    // Both sizes have to be listed, or b and c would not be recognised.
    const std::vector<Seen> seen = Identify(result, "abcde", {24, 48});
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].size, 24);
    EXPECT_EQ(seen[1].size, 48);
    EXPECT_EQ(seen[2].size, 48);
    EXPECT_TRUE(seen[2].bold);
    EXPECT_EQ(seen[3].size, 24);
    EXPECT_FALSE(seen[3].bold);
    EXPECT_EQ(seen[4].codePoint, U'?') << "the italic e is slanted, so it is none of the upright glyphs";
    // The unrecognised glyph is left out because its baseline is really its bottom edge.
    for (const Seen& s : seen)
        if (s.codePoint != U'?') {
            EXPECT_EQ(s.baseline, seen[0].baseline) << "one baseline for the line";
        }

    EXPECT_EQ(result.preferredHeight, LineHeight(48)) << "the line is as tall as its largest size";
    // The pieces are measured one by one and must add up exactly, so a change of style in between
    // neither adds nor takes any width.
    EXPECT_EQ(result.preferredWidth,
              WidthOf("a") + WidthOf("b", 48) + WidthOf("<b>c</b>", 48) + WidthOf("d") + WidthOf("<i>e</i>"));
}

TEST_F(TextLayoutTest, QuadsTakeTheirRoomAndAreReported) {
    const TextLayoutResult result =
        LayoutText("ab<quad name=coin size=30 width=2 height=1/>cd", TextSettings{});
    ASSERT_EQ(result.quads.size(), 1u);
    // The size gives the quad's height, and width over height gives its shape: 30 * 2 / 1 = 60
    // wide and 30 tall.
    const PlacedQuad& quad = result.quads[0];
    EXPECT_EQ(quad.name, "coin");
    EXPECT_FLOAT_EQ(quad.rect.width, 60.0f);
    EXPECT_FLOAT_EQ(quad.rect.height, 30.0f);
    EXPECT_FLOAT_EQ(quad.rect.x, WidthOf("ab"));
    ASSERT_EQ(result.glyphs.size(), 4u) << "nothing is drawn for the quad";
    // The pen goes on at the quad's right edge, and the glyph's own bearing is added from there.
    EXPECT_FLOAT_EQ(result.glyphs[2].rect.x,
                    quad.rect.XMax() + static_cast<float>(Face().GetGlyph(U'c', 24).bearingX));
    EXPECT_FLOAT_EQ(result.preferredWidth, WidthOf("abcd") + 60.0f);

    struct Case {
        const char* text;
        const char* name;
        float width;
        float height;
    };
    // Without attributes a quad is a square of the text size with an empty name. A quoted name may
    // contain a space, and attributes that do not matter here are passed over. The last case takes
    // its size from the span around it and is 40 * 1 / 2 = 20 wide and 40 tall. It also shows that
    // the closing slash is optional.
    const Case cases[] = {
        {"<quad/>", "", 24, 24},
        {"<quad name=\"gold coin\" material=1 x=0.5 />", "gold coin", 24, 24},
        {"<size=40><quad name=star width=1 height=2></size>", "star", 20, 40},
    };
    for (const Case& c : cases) {
        const TextLayoutResult one = LayoutText(c.text, TextSettings{});
        ASSERT_EQ(one.quads.size(), 1u) << c.text;
        EXPECT_EQ(one.quads[0].name, c.name);
        EXPECT_FLOAT_EQ(one.quads[0].rect.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(one.quads[0].rect.height, c.height) << c.text;
    }

    const TextLayoutResult tall = LayoutText("x<quad size=90/>", TextSettings{});
    EXPECT_GE(tall.preferredHeight, 90.0f) << "a quad taller than the text makes its line taller";
    // The two characters and the first quad fill the three em exactly, which leaves the second
    // quad for the next line.
    const TextLayoutResult wrapped = LayoutText("一二<quad name=a/><quad name=b/>", Box(3 * 24.0f));
    ASSERT_EQ(wrapped.quads.size(), 2u);
    EXPECT_EQ(wrapped.lineCount, 2) << "a line may break between quads";
    EXPECT_LT(wrapped.quads[1].rect.y, wrapped.quads[0].rect.y);
}

TEST_F(TextLayoutTest, ShowsUnknownMalformedAndUnclosedTagsAsText) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tag counts only when it is well formed and has its partner. In "<b><i>x</b>" the unclosed
    // inner tag turns into text while the outer pair still works, and in "<<b>x</b>" only the
    // first bracket is text. The quad case is expected without its space, as spaces have no glyph
    // to read back.
    const Case cases[] = {
        {"<b>x</b>", "x"},
        {"<b>open", "<b>open"},
        {"close</b>", "close</b>"},
        {"<wave>x</wave>", "<wave>x</wave>"},
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"<color=#12345>x</color>", "<color=#12345>x</color>"},
        {"<size=0>x</size>", "<size=0>x</size>"},
        {"<size=big>x</size>", "<size=big>x</size>"},
        {"<quad size=huge/>", "<quadsize=huge/>"},
        {"<b", "<b"},
        {"a>b<", "a>b<"},
        {"<<b>x</b>", "<x"},
        {"<b><i>x</b>", "<i>x"},
        {"<b>x</i></b>", "x</i>"},
    };
    // Holds every character the cases can show, since one left out would be read back as '?'.
    const std::string alphabet = "<>/=#0123456789abcdefghijklmnopqrstuvwxyz";
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& line : Lines(LayoutText(c.text, TextSettings{}), alphabet))
            joined += line;
        EXPECT_EQ(joined, c.shown) << c.text;
    }
    TextSettings plain;
    // With rich text off even a well-formed pair of tags is plain text.
    plain.richText = false;
    EXPECT_EQ(Lines(LayoutText("<b>x</b>", plain), alphabet), std::vector<std::string>{"<b>x</b>"});
}

TEST_F(TextLayoutTest, ShowsInvalidUtf8AsReplacementCharacters) {
    // 0xFF never occurs in UTF-8, and 0xC3 announces a second byte that z is not. Each gives one
    // replacement character, and z must survive rather than be swallowed as part of the broken
    // sequence.
    const TextLayoutResult result = LayoutText("a\xFF\xC3z", TextSettings{});
    EXPECT_EQ(Lines(result, "az\xEF\xBF\xBD"), std::vector<std::string>{"a\xEF\xBF\xBD\xEF\xBF\xBDz"});
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    const std::string text = "Merge two towers of a kind to build a stronger one and hold the lane";
    TextSettings settings = Box(300.0f, 100.0f);
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 40;

    const TextLayoutResult fitted = LayoutText(text, settings);
    // Strictly between the limits, so the size was really searched for and not merely clamped to
    // one end.
    EXPECT_LT(fitted.fontSizeUsed, 40);
    EXPECT_GT(fitted.fontSizeUsed, 10);
    EXPECT_LE(fitted.preferredHeight, 100.0f);
    // The same size is laid out again in a box without a height limit. An equal line count means
    // that best fit cut nothing.
    EXPECT_EQ(fitted.lineCount, LayoutText(text,
                                           [&] {
                                               TextSettings fixed = Box(300.0f, 0.0f);
                                               fixed.fontSize = fitted.fontSizeUsed;
                                               return fixed;
                                           }())
                                    .lineCount)
        << "nothing is truncated at the size chosen";
    TextSettings oneLarger = Box(300.0f, 0.0f);
    oneLarger.fontSize = fitted.fontSizeUsed + 1;
    // The preferred height counts all lines, including those a box would cut, so it can be
    // compared with the box's height directly.
    EXPECT_GT(LayoutText(text, oneLarger).preferredHeight, 100.0f) << "one size up would not fit";

    // Short text goes up to maxSize and no further, however much room is left.
    EXPECT_EQ(LayoutText("Hi", settings).fontSizeUsed, 40);
    // Five pixels are less than one line at the smallest size, so not even the first line can
    // stay.
    settings.extents = {300.0f, 5.0f};
    const TextLayoutResult squeezed = LayoutText(text, settings);
    EXPECT_EQ(squeezed.fontSizeUsed, 10) << "nothing fits, so the smallest size is used";
    EXPECT_EQ(squeezed.lineCount, 0) << "and the lines that do not fit are cut";
    TextSettings fixedSize = Box(300.0f, 100.0f);
    fixedSize.fontSize = 33;
    EXPECT_EQ(LayoutText(text, fixedSize).fontSizeUsed, 33) << "without best fit the size is kept";
}

TEST_F(TextLayoutTest, BestFitScalesSizeSpansWithTheText) {
    TextSettings settings = Box(1000.0f, 1000.0f);
    // Spans are scaled by the size used over the size set: 40 * 30 / 20 = 60. The box is large
    // enough for the text to reach maxSize.
    settings.fontSize = 20;
    settings.bestFit = true;
    settings.maxSize = 30;
    const TextLayoutResult result = LayoutText("a<size=40>b</size>", settings);
    ASSERT_EQ(result.fontSizeUsed, 30);
    const std::vector<Seen> seen = Identify(result, "ab", {30, 60});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].size, 30);
    EXPECT_EQ(seen[1].size, 60) << "twice the text size, as in the markup";
}

TEST_F(TextLayoutTest, ReportsPreferredSizesOfTheUnwrappedAndTheWrappedText) {
    const TextLayoutResult lines = LayoutText("ab\nabcd", TextSettings{});
    // The widest line decides, not the last or the sum.
    EXPECT_FLOAT_EQ(lines.preferredWidth, WidthOf("abcd"));
    EXPECT_FLOAT_EQ(lines.preferredHeight, 2 * LineHeight());

    const std::string sentence = "one two three four";
    // The box is as wide as one of the words, so short neighbours might still share a line. That
    // is why the line count below is a minimum.
    const TextLayoutResult wrapped = LayoutText(sentence, Box(WidthOf("three"), 0.0f));
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_FLOAT_EQ(wrapped.preferredWidth, WidthOf(sentence)) << "the width the text would like";
    EXPECT_FLOAT_EQ(wrapped.preferredHeight, static_cast<float>(wrapped.lineCount) * LineHeight())
        << "the height it needs at the box's width";
    EXPECT_EQ(WidthOf("ab   "), WidthOf("ab")) << "trailing spaces take no width";

    TextSettings spaced;
    spaced.lineSpacing = 1.5f;
    // The spacing stretches the steps between lines but not the last line. With a line height of
    // 28, three lines take 2 * 42 + 28 = 112.
    EXPECT_FLOAT_EQ(LayoutText("a\nb\nc", spaced).preferredHeight, 2 * 1.5f * LineHeight() + LineHeight());
}

TEST_F(TextLayoutTest, TruncatesLinesBelowTheBoxUnlessItOverflows) {
    // Room for two lines and one spare pixel, so the third cannot fit.
    TextSettings settings = Box(100.0f, 2 * LineHeight() + 1);
    const TextLayoutResult truncated = LayoutText("a\nb\nc", settings);
    EXPECT_EQ(truncated.lineCount, 2);
    EXPECT_EQ(truncated.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(truncated.preferredHeight, 3 * LineHeight())
        << "the preferred height still counts every line";

    settings.vertical = VerticalWrap::Overflow;
    const TextLayoutResult overflowing = LayoutText("a\nb\nc", settings);
    EXPECT_EQ(overflowing.lineCount, 3);
    // A negative y is below the box, whose bottom edge is at 0.
    EXPECT_LT(overflowing.glyphs.back().rect.y, 0.0f) << "the last line hangs below the box";

    settings.vertical = VerticalWrap::Truncate;
    // Now the first line is too tall as well, and the quad on it must go with it.
    settings.extents.y = 5.0f;
    EXPECT_EQ(LayoutText("a<quad name=q/>", settings).quads.size(), 0u) << "a cut line reports no quads";
}

TEST(TextLayout, WithoutFontsLaysOutEmptyGlyphsOfTheSizesAdvance) {
    TextSettings settings;
    // Without a font each character advances by the size, so "abc" fills the width exactly and the
    // space after it must not push a word over.
    settings.extents = {3 * 24.0f, 0.0f};
    const TextLayoutResult result = LayoutText("abc def", settings, FontFace());
    EXPECT_TRUE(result.glyphs.empty());
    EXPECT_EQ(result.lineCount, 2);
    // The unwrapped text has seven characters, the space included.
    EXPECT_FLOAT_EQ(result.preferredWidth, 7 * 24.0f);
    EXPECT_FLOAT_EQ(result.preferredHeight, 2 * 24.0f);
    // Quads take their size from the markup and the settings, so they need no font.
    EXPECT_EQ(LayoutText("<quad name=q/>", settings, FontFace()).quads.size(), 1u);
}

TEST(TextLayout, NeverCrashesOnRandomBytesOrSettings) {
    // A fixed seed repeats the same thousand inputs in each run, so a failure can be reproduced.
    Random::InitState(20240611);
    // Bytes leaning towards markup, so that tags, half tags and nesting come up often.
    const std::string markup = "<>/=# \n\tbicolrsezquadnamewidthheight0123456789\xE4\xB8\xAD\xFF\x80";
    const FontFace& face = FontLibrary::Default();
    for (int i = 0; i < 1000; ++i) {
        std::string bytes;
        const int length = Random::Range(0, 160);
        // One byte in three comes from the whole range 0 to 255 and the others from the markup
        // characters. The multi-byte character in that list is picked byte by byte, so broken
        // sequences turn up often. Range must leave out its upper bound here, as the result
        // indexes the string.
        for (int b = 0; b < length; ++b)
            bytes += Random::Range(0, 3) == 0
                         ? static_cast<char>(Random::Range(0, 256))
                         : markup[static_cast<size_t>(Random::Range(0, static_cast<int>(markup.size())))];
        TextSettings settings;
        // The ranges go past sensible values on purpose: sizes, spacing and extents may be zero or
        // negative, and minSize may exceed maxSize.
        settings.fontSize = Random::Range(-4, 90);
        settings.alignment = static_cast<TextAnchor>(Random::Range(0, 9));
        settings.richText = Random::Range(0, 4) != 0;
        settings.lineSpacing = Random::Range(-1.0f, 3.0f);
        settings.horizontal = Random::Range(0, 2) == 0 ? HorizontalWrap::Wrap : HorizontalWrap::Overflow;
        settings.vertical = Random::Range(0, 2) == 0 ? VerticalWrap::Truncate : VerticalWrap::Overflow;
        // Best fit is on in about one run of eight.
        settings.bestFit = Random::Range(0, 8) == 0;
        settings.minSize = Random::Range(-2, 30);
        settings.maxSize = Random::Range(-2, 60);
        settings.bold = Random::Range(0, 4) == 0;
        settings.extents = {Random::Range(-10.0f, 400.0f), Random::Range(-10.0f, 300.0f)};

        const TextLayoutResult result = LayoutText(bytes, settings, face);
        ASSERT_GE(result.lineCount, 0);
        // A NaN or an infinity would spread into whatever the caller places next to the text.
        ASSERT_TRUE(std::isfinite(result.preferredWidth) && std::isfinite(result.preferredHeight));
        for (const PlacedGlyph& glyph : result.glyphs) {
            // Glyphs without a bitmap must not be placed, so a renderer can use the page without
            // checking it.
            ASSERT_TRUE(glyph.page);
            ASSERT_TRUE(std::isfinite(glyph.rect.x) && std::isfinite(glyph.rect.y));
        }
    }
}

}  // namespace
}  // namespace engine
