/*
 * Masks listed words in a text by matching a normalised UTF-16 copy and carrying the hits back to
 * the original bytes. The constructor only loads the raw list; the first Filter call has
 * LoadDictionary sort it into groups indexed by first unit. Filter then walks the text with the
 * member cursor, and Check compares the rest of each candidate word, reporting its length through
 * wordlenght. Because normalisation keeps the number of units, a position in the copy is also a
 * position in the source. The cursors are members, so one instance cannot run two Filter calls at
 * the same time.
 */
#include "framework/FilterWord.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Utf8.h"

using namespace engine;

namespace {

// One code point of a UTF-8 text: where its bytes are and which UTF-16 units stand for it.
struct Glyph {
    size_t byteStart = 0;
    size_t byteLength = 0;
    size_t firstUnit = 0;
    size_t unitCount = 0;
};

// A text as UTF-16 units with the way back to its bytes. An invalid byte becomes one unit U+FFFF,
// which lies outside the table and so matches nothing, while the byte itself is kept on output.
struct UnitText {
    std::u16string units;
    std::vector<Glyph> glyphs;
    std::vector<size_t> glyphOfUnit;
};

constexpr char16_t kNoMatch = 0xFFFF;

// Every unit records the glyph it belongs to. For "a" followed by a character above U+FFFF, which
// takes two units, glyphOfUnit is {0, 1, 1}.
UnitText ToUnits(std::string_view text) {
    UnitText result;
    for (size_t offset = 0; offset < text.size();) {
        const Utf8Sequence sequence = DecodeUtf8At(text, offset);
        Glyph glyph;
        glyph.byteStart = offset;
        glyph.byteLength = sequence.length;
        glyph.firstUnit = result.units.size();
        if (sequence.valid) {
            AppendUtf16(result.units, sequence.codePoint);
        } else {
            result.units.push_back(kNoMatch);
        }
        glyph.unitCount = result.units.size() - glyph.firstUnit;
        // Runs before the glyph is appended, so glyphs.size() is already the index the glyph will
        // get.
        for (size_t i = 0; i < glyph.unitCount; ++i)
            result.glyphOfUnit.push_back(result.glyphs.size());
        result.glyphs.push_back(glyph);
        offset += glyph.byteLength;
    }
    return result;
}

std::string UnitToUtf8(char16_t unit) {
    return EncodeUtf8(char32_t{unit});
}

// Lower case without a locale, for Latin-1, Greek and Cyrillic capitals; each
// unit maps to exactly one unit, so positions in the normalised text match those of the original.
char16_t ToLower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c < 0x80) return c;
    // The two exceptions lie inside the ranges without being capitals: U+00D7 is the
    // multiplication sign and U+03A2 is unassigned.
    if ((c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) || (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) ||
        (c >= 0x0410 && c <= 0x042F))
        return static_cast<char16_t>(c + 0x20);
    // These Cyrillic capitals sit 0x50 below their small forms: U+0401 becomes U+0451.
    if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);
    return c;
}

bool IsLatin(char16_t c) {
    return FilterWord::isAlphabet(c);
}

}  // namespace

FilterWord::FilterWord() : MEMORYLEXICON(kTableSize) {
    const std::optional<std::string> text = Resources::LoadText("FilterSt");
    if (!text) {
        Log::Error("word filter: the word list \"FilterSt\" is missing; nothing will be filtered");
        return;
    }
    m_AllFilterWord = *text;
}

std::u16string FilterWord::ToDBC(std::u16string input) {
    for (char16_t& c : input) {
        if (c == 0x3000)
            c = u' ';
        else if (c >= 0xFF01 && c <= 0xFF5E)
            c = static_cast<char16_t>(c - 0xFEE0);
        // Runs after the width change so that full-width capitals are lowered too: U+FF21 becomes
        // 'A', then 'a'. U+FFFF falls in none of the ranges and stays kNoMatch.
        c = ToLower(c);
    }
    return input;
}

void FilterWord::LoadDictionary() {
    if (m_IsInitalize) return;
    m_IsInitalize = true;
    for (auto& group : MEMORYLEXICON)
        group.reset();

    std::vector<std::u16string> lines;
    for (std::string& line : Split(m_AllFilterWord, '\n')) {
        // Without this, a list with CRLF line ends would carry the carriage return as the last
        // unit of its words.
        std::erase(line, '\r');
        // Words get the same normalisation as the text, since Check compares units for equality.
        lines.push_back(ToDBC(ToUnits(line).units));
    }
    // unique removes only neighbouring duplicates, so the sort must come first. Lines that differ
    // only in case or width are equal by now and collapse into one.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

    for (const std::u16string& line : lines) {
        // A blank line has no first unit to index by, and kNoMatch would index one past the last
        // slot.
        if (line.empty() || line[0] == kNoMatch) continue;
        auto& group = MEMORYLEXICON[line[0]];
        if (!group) group = std::make_unique<WordGroup>();
        group->Add(line.substr(1));
    }
}

// Compares rest with the text after cursor, whose own unit was already matched by the table
// lookup. wordlenght counts the matched units and is meaningful only when the result is true.
bool FilterWord::Check(const std::u16string& t, const std::u16string& rest) {
    wordlenght = 0;
    nextCursor = cursor + 1;
    bool found = false;
    const auto length = static_cast<int32_t>(t.size());
    for (size_t k = 0; k < rest.size(); ++k) {
        // The text ended before the word did; found is still false here, as it turns true only on
        // the last unit of rest.
        if (nextCursor >= length) return found;
        const char16_t c = t[static_cast<size_t>(nextCursor)];
        if (c == kNoMatch || rest[k] != c) return false;
        const bool last = k + 1 == rest.size();
        if (IsLatin(c)) {
            if (t.size() < rest.size()) return false;
            if (last) {
                found = true;
                // A word ending in a Latin letter must not run on into another one: "foo" is found
                // in "foo!" but not in "food".
                if (nextCursor + 1 < length && IsLatin(t[static_cast<size_t>(nextCursor) + 1])) return false;
            }
        } else if (last) {
            found = true;
        }
        ++wordlenght;
        ++nextCursor;
    }
    return found;
}

// With "foo" in the list and '*' as replacement, "A FOO!" matches at unit 2 with two further
// units, so units 2 to 4 are marked. The result is "A ***!" and "FOO" is collected.
std::string FilterWord::Filter(char16_t replaceChar) {
    cursor = 0;
    nextCursor = 0;
    LoadDictionary();
    if (sourctText.empty()) return {};

    const UnitText source = ToUnits(sourctText);
    const std::u16string t = ToDBC(source.units);
    std::vector<bool> replaced(t.size(), false);
    const auto length = static_cast<int32_t>(t.size());

    for (; cursor < length; ++cursor) {
        const char16_t first = t[static_cast<size_t>(cursor)];
        if (first >= kTableSize) continue;
        const WordGroup* group = MEMORYLEXICON[first].get();
        if (group == nullptr) continue;
        for (const std::u16string& rest : group->groupList) {
            int32_t extra = 0;
            // An empty rest is already matched in full by the table lookup, so it counts as found
            // without Check.
            if (!rest.empty()) {
                if (!Check(t, rest)) continue;
                extra = wordlenght;
            }
            const auto from = static_cast<size_t>(cursor);
            const size_t to = from + static_cast<size_t>(extra);
            const Glyph& firstGlyph = source.glyphs[source.glyphOfUnit[from]];
            const Glyph& lastGlyph = source.glyphs[source.glyphOfUnit[to]];
            // The byte range runs from the start of the first glyph to the end of the last, so a
            // multi-byte character is never cut.
            illegalWords.push_back(sourctText.substr(
                firstGlyph.byteStart, lastGlyph.byteStart + lastGlyph.byteLength - firstGlyph.byteStart));
            for (size_t u = from; u <= to; ++u)
                replaced[u] = true;
            cursor += extra;
        }
    }

    std::string result;
    result.reserve(sourctText.size());
    const std::string replacement = UnitToUtf8(replaceChar);
    for (const Glyph& glyph : source.glyphs) {
        bool any = false;
        for (size_t u = glyph.firstUnit; u < glyph.firstUnit + glyph.unitCount; ++u)
            any = any || replaced[u];
        if (!any) {
            // Copies the source bytes, not the normalised units, so case, width and invalid bytes
            // survive outside the found words.
            result.append(sourctText, glyph.byteStart, glyph.byteLength);
            continue;
        }
        // Writes one replacement per unit, so a found character above U+FFFF yields two.
        for (size_t u = glyph.firstUnit; u < glyph.firstUnit + glyph.unitCount; ++u)
            if (replaced[u]) result += replacement;
    }
    return result;
}
