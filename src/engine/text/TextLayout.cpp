/*
 * Turns UTF-8 text into positioned rectangles for glyphs and inline quads. Tokenize splits the
 * decoded text into characters and tags and pairs the tags; ApplyStyles replays the tokens into
 * styled items; Setter measures the items at one font size and breaks them into lines; LayoutText
 * chooses the size, anchors the block and fetches bitmaps for the lines it shows. Items and their
 * measurements share one index, and a line is a range of it. Pairing must come before styling,
 * because ApplyStyles pops its style stacks without checking them.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/Utf8.h"
#include "engine/text/FontLibrary.h"

namespace engine {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);
// A '<' further than this from its '>' is plain text; it keeps a text full of '<' linear to parse.
constexpr size_t kMaxTagLength = 256;
// Slack on the width and height limits, so that a sum that is off by float rounding still counts
// as fitting.
constexpr float kFitTolerance = 0.01f;
constexpr int kSpacesPerTab = 4;

// ---- rich text tags

enum class TagKind { Color, Size, Bold, Italic };

struct QuadSpec {
    std::string name;
    int size = 0;  // 0: the size of the surrounding text
    // Width over height; the quad's advance is its height times this, rounded.
    float ratio = 1.0f;
};

// Which fields count depends on the type: codePoint for Char, tag for Open and Close, color or
// size for an Open of that kind, quad for Quad.
struct Token {
    enum class Type { Char, Open, Close, Quad };
    Type type = Type::Char;
    char32_t codePoint = 0;
    TagKind tag = TagKind::Color;
    Color color;
    int size = 0;
    QuadSpec quad;
    // The code points the token came from, shown as they are when the tag turns out unmatched.
    size_t sourceBegin = 0;
    // Exclusive; for a tag it is one past the '>', which is also where Tokenize goes on reading.
    size_t sourceEnd = 0;
    // Set on an Open or Close without a partner; ApplyStyles then leaves the style stacks alone
    // and emits the source characters.
    bool literal = false;
};

// Changes ASCII letters only, so the bytes of longer UTF-8 sequences pass through untouched.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Unquote(std::string_view value) {
    // Only a matching pair is removed, and a lone quote character stays because the pair needs two
    // characters.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<int> ParsePositiveInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || text.empty()) return std::nullopt;
    // "30.5" is accepted as 30; anything else after the digits is not a size.
    if (ptr != end) {
        if (*ptr != '.') return std::nullopt;
        for (const char* p = ptr + 1; p < end; ++p)
            if (*p < '0' || *p > '9') return std::nullopt;
    }
    // Tested on the whole part alone, so "0.9" is refused as 0, like "-5". A number too large for
    // int has already failed in from_chars.
    if (value <= 0) return std::nullopt;
    return value;
}

std::optional<float> ParsePositiveFloat(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", hence the test for a finite value. Unlike the integer
    // parser, this one accepts nothing after the number.
    if (error != std::errc() || ptr != end || text.empty() || !std::isfinite(value) || value <= 0.0f)
        return std::nullopt;
    return value;
}

std::optional<Color> ParseColor(std::string_view value) {
    // A leading '#' settles the matter: the names below are not tried when the hex form is
    // refused.
    if (!value.empty() && value.front() == '#') return Color::FromHex(value);
    struct Named {
        std::string_view name;
        Color32 color;
    };
    static constexpr Named kNamed[] = {
        {"red", {255, 0, 0, 255}},       {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},       {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}},  {"grey", {128, 128, 128, 255}},  {"gray", {128, 128, 128, 255}},
        {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}}, {"purple", {128, 0, 128, 255}},
    };
    const std::string lower = Lower(value);
    for (const Named& named : kNamed)
        if (named.name == lower) return static_cast<Color>(named.color);
    return std::nullopt;
}

// Splits `key=value key="a value"` into pairs; false when something is not of that form.
bool ParseAttributes(std::string_view text, std::vector<std::pair<std::string, std::string>>& out) {
    size_t at = 0;
    while (true) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size()) return true;
        // The key is whatever stands before the next '=', so "a b=1" yields the key "a b" and
        // fails the blank test below, as does a blank just before the '='.
        const size_t equals = text.find('=', at);
        if (equals == std::string_view::npos || equals == at) return false;
        std::string key = Lower(text.substr(at, equals - at));
        if (key.find(' ') != std::string::npos) return false;
        at = equals + 1;
        std::string value;
        if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
            // Only the same quote character closes the value, so it may hold blanks and the other
            // kind of quote.
            const size_t close = text.find(text[at], at + 1);
            if (close == std::string_view::npos) return false;
            value = std::string(text.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            // An unquoted value runs to the next blank or the end of the text, and may be empty.
            const size_t space = std::min(text.find(' ', at), text.size());
            value = std::string(text.substr(at, space - at));
            at = space;
        }
        out.emplace_back(std::move(key), std::move(value));
    }
}

std::optional<QuadSpec> ParseQuad(std::string_view attributes) {
    // Removes the end of a self-closing tag, as in "size=20 /". An unquoted last value that ends
    // in '/' loses that slash too.
    while (!attributes.empty() && (attributes.back() == '/' || attributes.back() == ' '))
        attributes.remove_suffix(1);
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ParseAttributes(attributes, pairs)) return std::nullopt;
    QuadSpec quad;
    float width = 1.0f;
    float height = 1.0f;
    // When a key is repeated, the later value wins. One bad number refuses the whole quad, which
    // then shows as text.
    for (const auto& [key, value] : pairs) {
        if (key == "name") {
            quad.name = value;
        } else if (key == "size") {
            auto size = ParsePositiveInt(value);
            if (!size) return std::nullopt;
            quad.size = std::min(*size, Font::kMaxPixelSize);
        } else if (key == "width" || key == "height") {
            auto number = ParsePositiveFloat(value);
            if (!number) return std::nullopt;
            (key == "width" ? width : height) = *number;
        }
        // Other attributes (material, uv offsets) mean nothing here and are let through.
    }
    // Both numbers are finite and above zero, so the quotient cannot be NaN; width 200 over height
    // 1 is cut to 64.
    quad.ratio = std::clamp(width / height, 0.0f, 64.0f);
    return quad;
}

// The tag starting at text[at] == '<', or nothing when it is not one we know.
std::optional<Token> ParseTag(std::u32string_view text, size_t at) {
    // The limit counts both brackets, so a tag spans at most 256 code points.
    const size_t limit = std::min(text.size(), at + kMaxTagLength);
    size_t close = kNone;
    for (size_t i = at + 1; i < limit; ++i) {
        // Giving up here loses nothing, since Tokenize steps one character and tries the second
        // '<' by itself: in "a<b<b>" the first '<' is text and "<b>" is still a tag.
        if (text[i] == '<') return std::nullopt;
        if (text[i] == '>') {
            close = i;
            break;
        }
    }
    if (close == kNone) return std::nullopt;
    const std::string body = EncodeUtf8(text.substr(at + 1, close - at - 1));
    Token token;
    token.sourceBegin = at;
    token.sourceEnd = close + 1;

    auto tagKind = [](std::string_view name) -> std::optional<TagKind> {
        if (name == "color") return TagKind::Color;
        if (name == "size") return TagKind::Size;
        if (name == "b") return TagKind::Bold;
        if (name == "i") return TagKind::Italic;
        return std::nullopt;
    };

    // The rest of a closing tag must be exactly a known name in any letter case; "</b >" is text,
    // and so is "</quad>", as quads do not nest.
    if (!body.empty() && body.front() == '/') {
        auto kind = tagKind(Lower(std::string_view(body).substr(1)));
        if (!kind) return std::nullopt;
        token.type = Token::Type::Close;
        token.tag = *kind;
        return token;
    }
    // The name ends at the first character that is not a letter, so "color=#ff0000" gives "color"
    // and leaves the '=' for the checks below.
    size_t nameLength = 0;
    while (nameLength < body.size() && std::isalpha(static_cast<unsigned char>(body[nameLength])))
        ++nameLength;
    const std::string name = Lower(std::string_view(body).substr(0, nameLength));
    if (name == "quad") {
        // Refuses forms such as "<quad=5>" and "<quad2>", where the name runs straight into
        // something else.
        if (nameLength < body.size() && body[nameLength] != ' ' && body[nameLength] != '/')
            return std::nullopt;
        auto quad = ParseQuad(std::string_view(body).substr(nameLength));
        if (!quad) return std::nullopt;
        token.type = Token::Type::Quad;
        token.quad = std::move(*quad);
        return token;
    }
    auto kind = tagKind(name);
    if (!kind) return std::nullopt;
    token.type = Token::Type::Open;
    token.tag = *kind;
    if (*kind == TagKind::Bold || *kind == TagKind::Italic) {
        // Bold and italic take no value, so even a trailing blank makes the tag plain text.
        if (nameLength != body.size()) return std::nullopt;
        return token;
    }
    if (nameLength >= body.size() || body[nameLength] != '=') return std::nullopt;
    const std::string_view value = Unquote(std::string_view(body).substr(nameLength + 1));
    if (*kind == TagKind::Color) {
        auto color = ParseColor(value);
        if (!color) return std::nullopt;
        token.color = *color;
    } else {
        auto size = ParsePositiveInt(value);
        if (!size) return std::nullopt;
        // Caps the size at what a font accepts: "<size=9999>" behaves as 512.
        token.size = std::min(*size, Font::kMaxPixelSize);
    }
    return token;
}

std::vector<Token> Tokenize(std::u32string_view text, bool richText) {
    std::vector<Token> tokens;
    tokens.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            // When the tag is refused, control falls through and the '<' becomes an ordinary
            // character.
            if (auto tag = ParseTag(text, i)) {
                i = tag->sourceEnd;
                tokens.push_back(std::move(*tag));
                continue;
            }
        }
        Token token;
        token.codePoint = text[i];
        token.sourceBegin = i;
        token.sourceEnd = i + 1;
        tokens.push_back(std::move(token));
        ++i;
    }

    // A closing tag pairs with the nearest open tag of its kind; tags opened inside that pair and
    // left open, closing tags with no partner and tags never closed are shown as text.
    std::vector<size_t> open;
    // Indices of the Open tokens still waiting for a partner are kept as a stack. For
    // "<b><i>x</b>" the stack holds b and i when "</b>" arrives; the search stops at depth 1,
    // "<i>" above it becomes literal, and the stack is cut to empty. What stays unmarked is
    // properly nested, which lets ApplyStyles use plain pushes and pops.
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].type == Token::Type::Open) {
            open.push_back(k);
        } else if (tokens[k].type == Token::Type::Close) {
            size_t depth = open.size();
            while (depth > 0 && tokens[open[depth - 1]].tag != tokens[k].tag)
                --depth;
            // The stack is left as it was, so a stray closing tag does not disturb the tags open
            // around it.
            if (depth == 0) {
                tokens[k].literal = true;
                continue;
            }
            for (size_t d = depth; d < open.size(); ++d)
                tokens[open[d]].literal = true;
            // Drops the partner itself along with the tags above it.
            open.resize(depth - 1);
        }
    }
    for (size_t k : open)
        tokens[k].literal = true;
    return tokens;
}

// ---- items: what the lines are made of

enum class ItemKind { Glyph, Space, Newline, Quad };

struct Item {
    ItemKind kind = ItemKind::Glyph;
    char32_t codePoint = 0;
    // The size as written, relative to the base size; Setter::Scaled turns it into the real size
    // for each font size tried.
    int nominalSize = 0;
    Color color;
    bool bold = false;
    bool italic = false;
    // Index into Styled::quads, or -1 for an item that is not a quad.
    int quad = -1;
};

bool IsBreakingSpace(char32_t c) {
    // U+00A0 and U+2007 are left out because lines must not break at them. They become Glyph
    // items, which keep their width even at the end of a line.
    return c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007);
}

// Code points that draw nothing and take no room.
bool IsInvisible(char32_t c) {
    // Tab and newline also lie below 0x20, so a caller has to deal with them before asking this.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 ||
           c == 0xFEFF;
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    // The ranges include punctuation such as U+3001, which is why BreaksBefore consults the two
    // sets below as well.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that never starts a line, and the kind that never ends one.
bool NoLineStart(char32_t c) {
    // The ASCII marks count only beside a CJK character or a quad; between two other characters
    // BreaksBefore has already refused the break.
    static constexpr std::u32string_view kSet =
        U"!%),.:;?]}\u00B7\u2019\u201D\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017"
        U"\u301E\u30FC\uFF01\uFF05\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E";
    return kSet.find(c) != std::u32string_view::npos;
}

bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u301D\uFF08\uFF3B\uFF5B";
    return kSet.find(c) != std::u32string_view::npos;
}

struct Styled {
    std::vector<Item> items;
    std::vector<QuadSpec> quads;
};

Styled ApplyStyles(std::u32string_view text, const std::vector<Token>& tokens, const TextSettings& settings,
                   int baseSize) {
    Styled out;
    out.items.reserve(tokens.size());
    // The first entry of each stack comes from the settings and is never popped, because an
    // unmarked Close follows the Open that pushed its entry. So back() has a value throughout.
    std::vector<Color> colors{settings.color};
    std::vector<int> sizes{baseSize};
    // Depths rather than flags: with bold set, "<b>" raises the depth to 2 and "</b>" returns it
    // to 1, so the text after it stays bold.
    int boldDepth = settings.bold ? 1 : 0;
    int italicDepth = 0;

    auto addChar = [&](char32_t c) {
        // Dropped so that a "\r\n" pair ends one line.
        if (c == '\r') return;
        Item item;
        item.codePoint = c;
        item.nominalSize = sizes.back();
        item.color = colors.back();
        item.bold = boldDepth > 0;
        item.italic = italicDepth > 0;
        // Newline and tab are tested before IsInvisible, which would otherwise swallow them as
        // control characters.
        if (c == '\n') {
            item.kind = ItemKind::Newline;
        } else if (IsBreakingSpace(c)) {
            item.kind = ItemKind::Space;
        } else if (IsInvisible(c)) {
            return;
        }
        out.items.push_back(item);
    };

    for (const Token& token : tokens) {
        if (token.type == Token::Type::Char) {
            addChar(token.codePoint);
            continue;
        }
        if (token.literal) {
            // The tag's characters take the style in force at this point and go through the same
            // filter as other text, so they wrap and kern like it.
            for (size_t i = token.sourceBegin; i < token.sourceEnd; ++i)
                addChar(text[i]);
            continue;
        }
        const bool opens = token.type == Token::Type::Open;
        switch (token.type) {
            case Token::Type::Open:
            case Token::Type::Close:
                switch (token.tag) {
                    case TagKind::Color:
                        if (opens)
                            colors.push_back(token.color);
                        else
                            colors.pop_back();
                        break;
                    case TagKind::Size:
                        if (opens)
                            sizes.push_back(token.size);
                        else
                            sizes.pop_back();
                        break;
                    case TagKind::Bold:
                        boldDepth += opens ? 1 : -1;
                        break;
                    case TagKind::Italic:
                        italicDepth += opens ? 1 : -1;
                        break;
                }
                break;
            case Token::Type::Quad: {
                Item item;
                item.kind = ItemKind::Quad;
                item.nominalSize = sizes.back();
                item.color = colors.back();
                // Taken before the push below, so it is the position the spec is about to get.
                item.quad = static_cast<int>(out.quads.size());
                out.quads.push_back(token.quad);
                out.items.push_back(item);
                break;
            }
            case Token::Type::Char:
                break;
        }
    }
    return out;
}

// ---- measuring and breaking at one font size

struct Measured {
    // Each vector here has one element per item; this one is the pixel size after scaling.
    std::vector<int> size;
    std::vector<float> advance;
    // Kerning with the item before (applied only inside a line).
    std::vector<float> kerning;
    // Zero for items that are not quads.
    std::vector<float> quadHeight;
};

struct Line {
    size_t begin = 0;
    size_t end = 0;         // exclusive, without the newline
    // The width and the drawn items stop here, while the line's height still counts everything up
    // to `end`.
    size_t visibleEnd = 0;  // without trailing spaces
    float width = 0.0f;
    int emptySize = 0;  // the size whose metrics an empty line takes
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

// Keeps references to the styled text and the face, so both must outlive it. One Setter serves all
// the sizes a best fit tries, and its metrics cache carries over between them.
class Setter {
public:
    Setter(const Styled& styled, const FontFace& face, int baseSize)
        : styled_(styled), face_(face), baseSize_(baseSize) {}

    Measured Measure(int fontSize) {
        const size_t n = styled_.items.size();
        Measured m;
        m.size.resize(n);
        m.advance.resize(n);
        m.kerning.assign(n, 0.0f);
        m.quadHeight.assign(n, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            const Item& item = styled_.items[i];
            // Everything below works on the scaled size, so glyph advances are those of the real
            // pixel size and not a stretched base size.
            const int size = Scaled(item.nominalSize, fontSize);
            m.size[i] = size;
            switch (item.kind) {
                case ItemKind::Glyph:
                    m.advance[i] =
                        static_cast<float>(face_.Advance(item.codePoint, size, item.bold, item.italic));
                    if (i > 0) {
                        const Item& prev = styled_.items[i - 1];
                        // Kerning needs two neighbouring glyphs of equal size and style; a space,
                        // a quad or a style change between them leaves it at zero. The previous
                        // size is already known because items are measured in order.
                        if (prev.kind == ItemKind::Glyph && m.size[i - 1] == size && prev.bold == item.bold &&
                            prev.italic == item.italic)
                            m.kerning[i] =
                                static_cast<float>(face_.Kerning(prev.codePoint, item.codePoint, size));
                    }
                    break;
                case ItemKind::Space:
                    // A tab is as wide as four spaces wherever it stands, without tab stops: with
                    // a 5 pixel space it advances 20.
                    m.advance[i] =
                        static_cast<float>(face_.Advance(item.codePoint == '\t' ? U' ' : item.codePoint, size,
                                                         item.bold, item.italic)) *
                        (item.codePoint == '\t' ? kSpacesPerTab : 1);
                    break;
                case ItemKind::Quad: {
                    const QuadSpec& quad = styled_.quads[static_cast<size_t>(item.quad)];
                    // A quad with its own size shrinks and grows with the text during a best fit,
                    // just like a "<size>" tag. Height 20 with ratio 1.5 then advances by 30.
                    const int height = quad.size > 0 ? Scaled(quad.size, fontSize) : size;
                    m.quadHeight[i] = static_cast<float>(height);
                    m.advance[i] = std::round(static_cast<float>(height) * quad.ratio);
                    break;
                }
                case ItemKind::Newline:
                    break;
            }
        }
        return m;
    }

    // Greedy breaking: a line ends at a newline, or before the item that would overflow `wrapWidth`
    // (at the last break opportunity on the line, or right there when the line has none).
    std::vector<Line> Break(const Measured& m, float wrapWidth) {
        const std::vector<Item>& items = styled_.items;
        const size_t n = items.size();
        std::vector<Line> lines;
        size_t start = 0;
        while (start < n) {
            float pen = 0.0f;
            // With a width of 50 and 10 pixels per character, "aaa bbb" records a candidate at
            // index 4, the first 'b'. The second 'b' would reach 60, so the line ends at 4 and the
            // next one starts there; the space stays behind and is trimmed from the width.
            size_t candidate = kNone;
            size_t j = start;
            bool hard = false;
            for (; j < n; ++j) {
                if (items[j].kind == ItemKind::Newline) {
                    hard = true;
                    break;
                }
                // Recorded before the overflow test, so a line can also break right in front of
                // the item that does not fit.
                if (j > start && BreaksBefore(j)) candidate = j;
                const float after = pen + (j > start ? m.kerning[j] : 0.0f) + m.advance[j];
                // The first item is accepted whatever its width, so each pass consumes something
                // and the loop ends even in a box narrower than one glyph. Spaces may hang over
                // the edge, and a width of zero turns wrapping off.
                if (wrapWidth > 0.0f && j > start && items[j].kind != ItemKind::Space &&
                    after > wrapWidth + kFitTolerance)
                    break;
                pen = after;
            }
            // Without a newline or a usable candidate the line is cut at j, in the middle of a
            // word if need be. A candidate with only spaces before it is not used, as it would
            // leave a blank line above an indented long word.
            size_t end = j;
            size_t next = j;
            if (hard) {
                next = j + 1;
            } else if (j < n && candidate != kNone && HasVisible(start, candidate)) {
                end = candidate;
                next = candidate;
            }
            // A line without a newline holds at least one item, so end - 1 is valid; an empty line
            // comes only from a newline, whose own size then sets its height.
            lines.push_back(MakeLine(m, start, end, hard ? m.size[j] : m.size[end - 1]));
            start = next;
            // A newline at the very end opens one more, empty line: "a\n" has two lines, while an
            // empty text has none.
            if (hard && start == n) lines.push_back(MakeLine(m, n, n, m.size[j]));
        }
        return lines;
    }

    const FontMetrics& MetricsAt(int size) {
        // Map nodes stay put, so a reference returned earlier survives the insertion of further
        // sizes.
        auto found = metrics_.find(size);
        if (found == metrics_.end()) found = metrics_.emplace(size, face_.Metrics(size)).first;
        return found->second;
    }

    // Where a quad's bottom sits above the baseline: centred on the text cell of its line's size.
    float QuadBottom(int textSize, float height) {
        const FontMetrics& metrics = MetricsAt(textSize);
        // With ascender 15 and descender -5 the cell's centre is 5 above the baseline, so a quad
        // 20 high starts at -5 and ends at 15.
        return std::round(static_cast<float>(metrics.ascender + metrics.descender) * 0.5f - height * 0.5f);
    }

    int Scaled(int nominal, int fontSize) const {
        if (fontSize == baseSize_) return nominal;
        // For base size 20, a nominal 30 becomes 15 when the text is set at 10. The clamp lifts
        // sizes that round to zero back to one pixel.
        const double scaled = std::round(static_cast<double>(nominal) * fontSize / baseSize_);
        return std::clamp(static_cast<int>(scaled), Font::kMinPixelSize, Font::kMaxPixelSize);
    }

private:
    bool BreaksBefore(size_t j) const {
        const Item& prev = styled_.items[j - 1];
        const Item& cur = styled_.items[j];
        // No break before a space: a run of spaces stays with the line it follows, and the break
        // comes after its last one.
        if (cur.kind == ItemKind::Space) return false;
        if (prev.kind == ItemKind::Space) return true;
        const bool curWide = cur.kind == ItemKind::Quad || IsCjk(cur.codePoint);
        const bool prevWide = prev.kind == ItemKind::Quad || IsCjk(prev.codePoint);
        // Inside a run of other scripts, such as a Latin word, there is no opportunity, whatever
        // the punctuation.
        if (!curWide && !prevWide) return false;
        // These two tests hold only for chosen breaks. When a line has no candidate, Break cuts it
        // anyway, and such a mark may then start or end a line.
        if (cur.kind == ItemKind::Glyph && NoLineStart(cur.codePoint)) return false;
        if (prev.kind == ItemKind::Glyph && NoLineEnd(prev.codePoint)) return false;
        return true;
    }

    bool HasVisible(size_t begin, size_t end) const {
        // Quads count as visible, like glyphs.
        for (size_t i = begin; i < end; ++i)
            if (styled_.items[i].kind != ItemKind::Space) return true;
        return false;
    }

    Line MakeLine(const Measured& m, size_t begin, size_t end, int emptySize) {
        Line line;
        line.begin = begin;
        line.end = end;
        line.visibleEnd = end;
        // Trailing spaces are left out of the width, so centred and right-aligned lines line up by
        // what can be seen.
        while (line.visibleEnd > begin && styled_.items[line.visibleEnd - 1].kind == ItemKind::Space)
            --line.visibleEnd;
        float pen = 0.0f;
        for (size_t i = begin; i < line.visibleEnd; ++i)
            pen += (i > begin ? m.kerning[i] : 0.0f) + m.advance[i];
        line.width = pen;
        line.emptySize = emptySize;

        // Starting from zero keeps the ascender from going negative and the descender from going
        // positive, even when a quad lies wholly on one side of the baseline.
        float ascender = 0.0f;
        float descender = 0.0f;
        float lineHeight = 0.0f;
        auto addSize = [&](int size) {
            const FontMetrics& metrics = MetricsAt(size);
            ascender = std::max(ascender, static_cast<float>(metrics.ascender));
            descender = std::min(descender, static_cast<float>(metrics.descender));
            lineHeight = std::max(lineHeight, static_cast<float>(metrics.lineHeight));
        };
        if (begin == end) addSize(emptySize);
        // Runs to `end`, so a large trailing space still makes the line taller although it is not
        // drawn.
        for (size_t i = begin; i < end; ++i) {
            addSize(m.size[i]);
            if (styled_.items[i].kind == ItemKind::Quad) {
                // In a cell of 15 and -5, a quad 40 high has its bottom at -15 and its top at 25,
                // which widens the line to that range.
                const float bottom = QuadBottom(m.size[i], m.quadHeight[i]);
                ascender = std::max(ascender, bottom + m.quadHeight[i]);
                descender = std::min(descender, bottom);
            }
        }
        line.ascender = ascender;
        line.descender = descender;
        // The line is at least as high as its extent, 40 in the case of such a quad, so at a
        // spacing of 1 or more it does not run into the next line.
        line.lineHeight = std::max(lineHeight, ascender - descender);
        return line;
    }

    const Styled& styled_;
    const FontFace& face_;
    int baseSize_;
    std::map<int, FontMetrics> metrics_;
};

float MaxWidth(const std::vector<Line>& lines) {
    float width = 0.0f;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    return width;
}

// The height of the first `count` lines: every line but the last takes its spaced height, the last
// its own full height, so that a block never clips its bottom line.
float BlockHeight(const std::vector<Line>& lines, size_t count, float spacing) {
    if (count == 0) return 0.0f;
    float height = 0.0f;
    // Three lines of 20 with spacing 1.5 make 30 + 30 + 20 = 80.
    for (size_t i = 0; i + 1 < count; ++i)
        height += lines[i].lineHeight * spacing;
    return height + lines[count - 1].lineHeight;
}

// The measurements and the lines of one font size, kept together because the lines were broken
// from exactly these advances.
struct Trial {
    Measured measured;
    std::vector<Line> lines;
};

}  // namespace

TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& settings) {
    return LayoutText(utf8, settings, FontLibrary::Default());
}

TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& settings, const FontFace& face) {
    const int baseSize = std::clamp(settings.fontSize, Font::kMinPixelSize, Font::kMaxPixelSize);
    // clamp would let NaN through, so values that are not finite are replaced first, here by 1 and
    // for the box below by 0.
    const float spacing =
        std::isfinite(settings.lineSpacing) ? std::clamp(settings.lineSpacing, 0.0f, 100.0f) : 1.0f;
    const float boxWidth = std::isfinite(settings.extents.x) ? settings.extents.x : 0.0f;
    const float boxHeight = std::isfinite(settings.extents.y) ? settings.extents.y : 0.0f;
    const bool wraps = settings.horizontal == HorizontalWrap::Wrap && boxWidth > 0.0f;
    // Zero tells Break not to wrap, so a box without a width gives one line per newline.
    const float wrapWidth = wraps ? boxWidth : 0.0f;

    const std::u32string text = DecodeUtf8(utf8);
    const Styled styled = ApplyStyles(text, Tokenize(text, settings.richText), settings, baseSize);
    Setter setter(styled, face, baseSize);

    auto run = [&](int fontSize) {
        Trial trial;
        trial.measured = setter.Measure(fontSize);
        trial.lines = setter.Break(trial.measured, wrapWidth);
        return trial;
    };

    int fontSize = baseSize;
    Trial trial;
    if (settings.bestFit) {
        // When the minimum exceeds the maximum, the minimum wins: both ends of the range become
        // equal and one size is tried.
        const int smallest = std::clamp(settings.minSize, Font::kMinPixelSize, Font::kMaxPixelSize);
        const int largest = std::clamp(settings.maxSize, smallest, Font::kMaxPixelSize);
        // Searches downwards one size at a time, so the first size that fits is the largest one.
        // Each step measures and breaks again, because advances are rounded per size and line
        // breaks move with them.
        for (fontSize = largest; fontSize >= smallest; --fontSize) {
            trial = run(fontSize);
            // The width is checked even when wrapping is on, since a single item can be wider than
            // the box. A side of zero or less sets no limit.
            const bool fitsWidth = boxWidth <= 0.0f || MaxWidth(trial.lines) <= boxWidth + kFitTolerance;
            const bool fitsHeight = boxHeight <= 0.0f || BlockHeight(trial.lines, trial.lines.size(),
                                                                     spacing) <= boxHeight + kFitTolerance;
            if (fitsWidth && fitsHeight) break;
        }
        // After a search without success the counter is one below the smallest size, while `trial`
        // still holds the run at the smallest; this brings the two back together.
        if (fontSize < smallest) fontSize = smallest;
    } else {
        trial = run(fontSize);
    }
    const std::vector<Line>& lines = trial.lines;
    const Measured& measured = trial.measured;

    TextLayoutResult result;
    result.fontSizeUsed = fontSize;
    // Breaking the same measurements without a limit gives the width the text would take if only
    // its newlines ended lines.
    result.preferredWidth = wraps ? MaxWidth(setter.Break(measured, 0.0f)) : MaxWidth(lines);
    // Counts all the lines, including those that truncation hides below.
    result.preferredHeight = BlockHeight(lines, lines.size(), spacing);

    size_t shown = lines.size();
    if (settings.vertical == VerticalWrap::Truncate && boxHeight > 0.0f) {
        shown = 0;
        // Only whole lines are kept: with lines of 20 at spacing 1 in a box 50 high, two take 40
        // and a third would need 60. If the first line is already too tall, nothing is shown.
        while (shown < lines.size() && BlockHeight(lines, shown + 1, spacing) <= boxHeight + kFitTolerance)
            ++shown;
    }
    result.lineCount = static_cast<int>(shown);

    const float blockHeight = BlockHeight(lines, shown, spacing);
    // Relies on the alignment values counting from 0 row by row, three to a row: 4 gives row 1 and
    // column 1, the centre of the box.
    const int anchor = static_cast<int>(settings.alignment);
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    // y grows upwards from the bottom edge of the box. In a box of 100, a block of 40 has its top
    // at 100, 70 or 40 for the upper, middle and lower rows.
    float blockTop = boxHeight;
    if (row == 1) blockTop = (boxHeight + blockHeight) * 0.5f;
    if (row == 2) blockTop = blockHeight;

    float lineTop = blockTop;
    for (size_t l = 0; l < shown; ++l) {
        const Line& line = lines[l];
        // Baselines land on whole pixels so that bitmaps are not smeared by filtering. lineTop
        // itself stays unrounded, so the error does not add up from line to line.
        const float baseline = std::round(lineTop - line.ascender);
        float pen = 0.0f;
        if (column == 1) pen = std::round((boxWidth - line.width) * 0.5f);
        if (column == 2) pen = std::round(boxWidth - line.width);
        for (size_t i = line.begin; i < line.visibleEnd; ++i) {
            // Skipped for the first item, as in MakeLine, so the pen covers exactly the width the
            // alignment was computed from.
            if (i > line.begin) pen += measured.kerning[i];
            const Item& item = styled.items[i];
            if (item.kind == ItemKind::Glyph) {
                // Measuring asked for advances only; bitmaps are requested here, so sizes tried in
                // vain and truncated lines add none to the atlas.
                Glyph glyph = face.GetGlyph(item.codePoint, measured.size[i], item.bold, item.italic);
                if (glyph.page) {
                    // The rectangle starts at its lower-left corner: a glyph 15 high whose top is
                    // 12 above the baseline starts 3 below it.
                    const Rect rect{pen + static_cast<float>(glyph.bearingX),
                                    baseline + static_cast<float>(glyph.bearingY - glyph.height),
                                    static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
                    result.glyphs.push_back({rect, std::move(glyph.page), glyph.pageRect, item.color});
                }
            } else if (item.kind == ItemKind::Quad) {
                const float height = measured.quadHeight[i];
                // Uses the same size and height as MakeLine did, so the quad stays within the
                // extent its line reserved.
                const Rect rect{pen, baseline + setter.QuadBottom(measured.size[i], height),
                                measured.advance[i], height};
                result.quads.push_back({rect, styled.quads[static_cast<size_t>(item.quad)].name});
            }
            // Glyphs without a page and spaces still move the pen.
            pen += measured.advance[i];
        }
        lineTop -= line.lineHeight * spacing;
    }
    return result;
}

}  // namespace engine
