/*
 * Writes date-times as text and reads text back, with one pattern language serving both
 * directions. PatternReader cuts a pattern into tokens; FormatPattern appends the output for each
 * token, while MatchPattern consumes the text token by token into ParsedFields, which Assemble
 * then checks and turns into a DateTime. One-letter formats are first swapped for their custom
 * pattern by StandardPattern. Parse walks a prebuilt list of patterns and stops at the first that
 * fits the whole text, whereas ParseExact uses the single pattern given. Readers and cursors hold
 * their own position, so nothing carries over between calls except the pattern list, which is
 * built once.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/DateTimeCalendar.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

// The text forms of DateTime: formatting by standard and custom patterns, and parsing.

namespace engine {

namespace {

using calendar::CivilDate;
using calendar::CivilFromTicks;
using calendar::FieldTicks;
using calendar::LocalOffsetAt;

// Indexed by the DayOfWeek value, so Sunday must stay first; parsing also returns this index and
// compares it with DayOfWeek.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kDayAbbreviations = {"Sun", "Mon", "Tue", "Wed",
                                                               "Thu", "Fri", "Sat"};
// Indexed by month minus 1, both when writing a name and when turning a matched name back into a
// number.
constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr std::string_view kDefaultPattern = "yyyy/M/d H:mm:ss";
constexpr std::string_view kLongDatePattern = "dddd, dd MMMM yyyy";
// Seven f digits write each tick, and K writes "Z", an offset or nothing depending on the kind, so
// both ticks and kind can be recovered from the text.
constexpr std::string_view kRoundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
// GMT needs its quotes: M is a field letter, and unquoted it would be taken for the month.
constexpr std::string_view kRfc1123Pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
// Offsets beyond fourteen hours name no zone on Earth; the runtime rejects them.
constexpr int64_t kMaxOffsetTicks = 14 * TimeSpan::kTicksPerHour;

// Offset used by "z" and "K": none for Utc, the zone's for the others.
int64_t FormattingOffset(const DateTime& value) {
    // LocalOffsetAt expects a local clock reading, so an Unspecified value is treated here as
    // local time.
    return value.Kind() == DateTimeKind::Utc ? 0 : LocalOffsetAt(value.Ticks());
}

// FormatPattern and MatchPattern each have a case for these letters. A letter added here needs one
// in both, since their defaults write nothing and fail the match. Letters not listed, such as "T",
// pass through as literal text.
bool IsFieldLetter(char c) {
    switch (c) {
        case 'y':
        case 'M':
        case 'd':
        case 'h':
        case 'H':
        case 'm':
        case 's':
        case 'f':
        case 'F':
        case 't':
        case 'K':
        case 'z':
        case 'g':
            return true;
        default:
            return false;
    }
}

// One element of a custom pattern: a field letter repeated `count` times, or literal text.
struct Token {
    // End is the default type, so an untouched Token stops the reading loops. Error stands for an
    // unclosed quote or an escape with nothing usable after it.
    enum class Type { Field, Literal, End, Error };
    Type type = Type::End;
    char letter = '\0';
    int count = 0;
    std::string literal;
};

// Reads a custom date-time pattern the way the runtime does: field letters in runs, quoted text,
// "\c" and "%c" escapes, and every other character as itself.
class PatternReader {
public:
    // Keeps only a view, so the pattern's characters must outlive the reader.
    explicit PatternReader(std::string_view pattern) : pattern_(pattern) {}

    // Returns the next token and moves past it. After an Error the position is at the end of the
    // pattern, so a further call gives End.
    Token Next() {
        Token token;
        if (at_ >= pattern_.size()) return token;
        const char c = pattern_[at_];
        if (IsFieldLetter(c)) {
            size_t end = at_;
            while (end < pattern_.size() && pattern_[end] == c)
                ++end;
            token.type = Token::Type::Field;
            token.letter = c;
            // The cap keeps the count small enough for an int and bounds the padding a very long
            // run can ask for; the whole run is still consumed.
            token.count = static_cast<int>(std::min<size_t>(end - at_, 100));
            at_ = end;
            return token;
        }
        // Only the same quote character closes the text, so "..." may contain ' and the other way
        // round. An empty pair gives an empty literal, which writes nothing and matches without
        // consuming text.
        if (c == '\'' || c == '"') {
            token.type = Token::Type::Literal;
            size_t i = at_ + 1;
            while (i < pattern_.size() && pattern_[i] != c) {
                // Inside quotes a backslash takes the next character as it is, so 'a\'b' reads as
                // a'b. The bounds check keeps a backslash at the very end as plain text, and the
                // missing quote is then reported below.
                if (pattern_[i] == '\\' && i + 1 < pattern_.size()) ++i;
                token.literal += pattern_[i++];
            }
            if (i >= pattern_.size()) {
                token.type = Token::Type::Error;
                at_ = pattern_.size();
                return token;
            }
            at_ = i + 1;
            return token;
        }
        if (c == '\\' || c == '%') {
            if (at_ + 1 >= pattern_.size() || (c == '%' && pattern_[at_ + 1] == '%')) {
                token.type = Token::Type::Error;
                at_ = pattern_.size();
                return token;
            }
            const char next = pattern_[at_ + 1];
            at_ += 2;
            // "%d" is the day field, while "\d" is the letter d. The percent sign takes one letter
            // only: "%dd" gives two separate one-letter day fields, not one "dd".
            if (c == '%' && IsFieldLetter(next)) {
                token.type = Token::Type::Field;
                token.letter = next;
                token.count = 1;
            } else {
                token.type = Token::Type::Literal;
                token.literal = std::string(1, next);
            }
            return token;
        }
        // "/" and ":" also end up here, so they are plain characters and not regional separators.
        // Multi-byte characters pass one byte per token and come out in the same order.
        token.type = Token::Type::Literal;
        token.literal = std::string(1, c);
        ++at_;
        return token;
    }

    // True when the next token is a run of 'F' (a "." before it is optional when parsing).
    bool NextIsOptionalFraction() const { return at_ < pattern_.size() && pattern_[at_] == 'F'; }

private:
    std::string_view pattern_;
    // Index of the next unread character of the pattern.
    size_t at_ = 0;
};

std::string Padded(int64_t value, int minDigits) {
    return FormatInteger(value, minDigits);
}

// The run length picks the form: for +05:30, one letter gives "+5", two give "+05" and three or
// more give "+05:30". The sign is written separately and the parts are taken from the magnitude,
// so that -05:30 does not get a second minus sign in its minutes.
std::string OffsetText(int64_t offsetTicks, int count) {
    std::string out = offsetTicks < 0 ? "-" : "+";
    int64_t magnitude = offsetTicks < 0 ? -offsetTicks : offsetTicks;
    int64_t hours = magnitude / TimeSpan::kTicksPerHour;
    int64_t minutes = magnitude / TimeSpan::kTicksPerMinute % 60;
    if (count == 1) return out + Padded(hours, 1);
    out += Padded(hours, 2);
    if (count >= 3) out += ":" + Padded(minutes, 2);
    return out;
}

// Writes `value` by a custom pattern; `ok` turns false on a malformed pattern, whose readable part
// is still written.
std::string FormatPattern(const DateTime& value, std::string_view pattern, bool& ok) {
    const CivilDate date = CivilFromTicks(value.Ticks());
    // Ticks within the current second, 0 to 9,999,999.
    const int64_t fraction = value.Ticks() % TimeSpan::kTicksPerSecond;
    std::string out;
    PatternReader reader(pattern);
    for (Token token = reader.Next(); token.type != Token::Type::End; token = reader.Next()) {
        // Stops at the broken part but keeps what has been written so far.
        if (token.type == Token::Type::Error) {
            ok = false;
            break;
        }
        if (token.type == Token::Type::Literal) {
            out += token.literal;
            continue;
        }
        const int n = token.count;
        switch (token.letter) {
            case 'y':
                // One or two letters write the year within its century: 2005 gives "5" for "y" and
                // "05" for "yy". Longer runs write the whole year with at least that many digits.
                out += n <= 2 ? Padded(date.year % 100, n) : Padded(date.year, n);
                break;
            case 'M':
                if (n <= 2) {
                    out += Padded(date.month, n);
                } else {
                    // Three letters give the short name, four or more the full one.
                    out += (n == 3 ? kMonthAbbreviations : kMonthNames)[static_cast<size_t>(date.month - 1)];
                }
                break;
            case 'd':
                if (n <= 2) {
                    out += Padded(date.day, n);
                } else {
                    out += (n == 3 ? kDayAbbreviations : kDayNames)[static_cast<size_t>(value.DayOfWeek())];
                }
                break;
            case 'h': {
                // The twelve-hour clock has no zero: hours 0 and 12 both show as 12, and 13 shows
                // as 1.
                int32_t hour = value.Hour() % 12;
                out += Padded(hour == 0 ? 12 : hour, std::min(n, 2));
                break;
            }
            case 'H':
                out += Padded(value.Hour(), std::min(n, 2));
                break;
            case 'm':
                out += Padded(value.Minute(), std::min(n, 2));
                break;
            case 's':
                out += Padded(value.Second(), std::min(n, 2));
                break;
            case 'f':
            case 'F': {
                // More than seven digits would go below one tick. The format is reported as
                // malformed, yet seven digits are still written.
                if (n > 7) ok = false;
                const int digits = std::min(n, 7);
                // Drops low digits by division: 1,230,000 ticks with "fff" is divided by ten four
                // times and gives 123. This truncates and does not round, so 0.9999999 s shows as
                // 999 and never carries into the seconds.
                int64_t scaled = fraction;
                for (int i = digits; i < 7; ++i)
                    scaled /= 10;
                std::string text = Padded(scaled, digits);
                // "F" drops trailing zeros, so half a second with "FFF" gives "5". When no digit
                // is left, a point just before it goes too, and "ss.FFF" at exactly five seconds
                // gives "05".
                if (token.letter == 'F') {
                    while (!text.empty() && text.back() == '0')
                        text.pop_back();
                    if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += text;
                break;
            }
            case 't': {
                std::string_view designator = value.Hour() < 12 ? "AM" : "PM";
                out += n == 1 ? designator.substr(0, 1) : designator;
                break;
            }
            case 'K':
                // An Unspecified value writes nothing for "K", which MatchPattern accepts in turn
                // as a missing zone. "z", by contrast, writes an offset for each kind, zero for
                // Utc.
                if (value.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (value.Kind() == DateTimeKind::Local) {
                    out += OffsetText(FormattingOffset(value), 3);
                }
                break;
            case 'z':
                out += OffsetText(FormattingOffset(value), n);
                break;
            case 'g':
                out += "A.D.";
                break;
            default:
                break;
        }
    }
    return out;
}

// The pattern of a one-letter standard format, or empty when the letter names none.
std::string StandardPattern(char letter) {
    // Case matters for most letters: "d" is the short date and "D" the long one. Callers must test
    // for an empty result before using the pattern.
    switch (letter) {
        case 'd':
            return "yyyy/M/d";
        case 'D':
            return std::string(kLongDatePattern);
        case 'f':
            return std::string(kLongDatePattern) + " H:mm";
        case 'F':
        // "U" differs from "F" only in the conversion to UTC, which ToString does before it
        // formats.
        case 'U':
            return std::string(kLongDatePattern) + " H:mm:ss";
        case 'g':
            return "yyyy/M/d H:mm";
        case 'G':
            return std::string(kDefaultPattern);
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return std::string(kRoundTripPattern);
        case 'r':
        case 'R':
            return std::string(kRfc1123Pattern);
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "H:mm";
        case 'T':
            return "H:mm:ss";
        case 'u':
            // The Z is quoted text, not a zone field: writing converts nothing, and ParseExact
            // with "u" gives kind Unspecified.
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

// ---- Parsing

// Fields read from a text; -1 where the text had none.
struct ParsedFields {
    // The marker is -1 because 0 is a real value for hours and minutes; SetField and Assemble both
    // rely on it to tell an absent field from a zero one.
    int32_t year = -1;
    int32_t month = -1;
    int32_t day = -1;
    int32_t hour = -1;
    int32_t minute = -1;
    int32_t second = -1;
    // In ticks, below one second. It bypasses SetField, so a second fraction in the pattern
    // replaces the first.
    int64_t fraction = 0;
    int32_t dayOfWeek = -1;
    int32_t meridiem = -1;  // 0 AM, 1 PM
    bool hasZone = false;
    bool zoneIsUtcName = false;  // "Z" or "GMT": RoundtripKind keeps these as Utc
    // Local time minus UTC; it counts only when hasZone is set.
    int64_t offsetTicks = 0;
};

// Changes ASCII letters only, so the result does not depend on the locale and other bytes stay as
// they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Walks the text from left to right. Match, MatchIgnoreCase and Name move only when they succeed,
// so alternatives can be tried in turn. Digits and Offset may already have moved when they fail,
// after which the caller must give up on the pattern.
class TextCursor {
public:
    // Growth stops once the value reaches 10^15, so it stays below 10^16 and fits in 64 bits.
    static constexpr int64_t kDigitsCap = 1'000'000'000'000'000;

    explicit TextCursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    // Gives '\0' at the end, which is neither a digit nor a sign, so callers can compare without
    // testing for the end first.
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }

    bool Match(std::string_view literal) {
        if (text_.substr(at_, literal.size()) != literal) return false;
        at_ += literal.size();
        return true;
    }

    bool MatchIgnoreCase(std::string_view word) {
        // The position never passes the end of the text, so this unsigned subtraction cannot wrap.
        if (text_.size() - at_ < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (Lower(text_[at_ + i]) != Lower(word[i])) return false;
        }
        at_ += word.size();
        return true;
    }

    // Between minDigits and maxDigits ASCII digits (as many as there are, up to the maximum); the
    // value stops growing at a cap far beyond any field, so long runs of digits cannot overflow it.
    bool Digits(int minDigits, int maxDigits, int64_t& value, int* count = nullptr) {
        value = 0;
        int read = 0;
        while (read < maxDigits && !AtEnd() && Peek() >= '0' && Peek() <= '9') {
            // Digits after the cap are still consumed and counted, only not added.
            if (value < kDigitsCap) value = value * 10 + (Peek() - '0');
            ++at_;
            ++read;
        }
        if (count != nullptr) *count = read;
        return read >= minDigits;
    }

    // The index of the name in the list that the text starts with, or -1.
    template <size_t N>
    int Name(const std::array<std::string_view, N>& names) {
        // The first match wins, so no name may be the start of a later one; none of the lists here
        // has such a pair.
        for (size_t i = 0; i < N; ++i) {
            if (MatchIgnoreCase(names[i])) return static_cast<int>(i);
        }
        return -1;
    }

    // "+h", "+hh", "+hh:mm", "+hhmm" (or "-"); colonRequired for "zzz".
    bool Offset(int64_t& offsetTicks, int hourDigitsMin, bool minutesRequired) {
        if (Peek() != '+' && Peek() != '-') return false;
        const bool negative = Peek() == '-';
        ++at_;
        int64_t hours = 0;
        int64_t minutes = 0;
        if (!Digits(hourDigitsMin, 2, hours)) return false;
        const bool colon = Match(":");
        // Minutes are read when a colon or another digit follows, even where they are not
        // required. "+0800" thus reads hours 08, then minutes 00, while "+08" at the end of the
        // text leaves the minutes at 0.
        if (colon || minutesRequired || (Peek() >= '0' && Peek() <= '9')) {
            if (!Digits(2, 2, minutes)) return false;
        }
        if (hours > 14 || minutes > 59) return false;
        offsetTicks = hours * TimeSpan::kTicksPerHour + minutes * TimeSpan::kTicksPerMinute;
        // Catches what the hour check lets through: "+14:30" has an allowed hour but exceeds the
        // limit.
        if (offsetTicks > kMaxOffsetTicks) return false;
        // Negated last, so that the limit covers both signs and the minutes share the sign:
        // "-05:30" is minus five and a half hours.
        if (negative) offsetTicks = -offsetTicks;
        return true;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Sets a field once; a second, different value for it fails the parse.
bool SetField(int32_t& field, int64_t value) {
    // Checked before the cast, because a long pattern run can yield a number too big for the
    // field.
    if (value > std::numeric_limits<int32_t>::max()) return false;
    if (field != -1 && field != value) return false;
    field = static_cast<int32_t>(value);
    return true;
}

// Two-digit years: 00..49 are 2000..2049, 50..99 are 1950..1999.
int32_t FourDigitYear(int32_t twoDigits) {
    return twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits;
}

// Reads the whole text by a custom pattern. Lenient reading (Parse) lets "K" also take "GMT" and
// "UTC" and lets "F" take digits beyond ticks (nanosecond texts of other systems), which are cut off.
bool MatchPattern(std::string_view text, std::string_view pattern, bool lenient, ParsedFields& fields) {
    // Fields take as many digits as they may and never give any back. "Hmm" on "930" fails: H
    // takes "93" and only one digit is left for mm. On failure the fields may be partly filled and
    // must be discarded.
    TextCursor cursor(text);
    PatternReader reader(pattern);
    for (Token token = reader.Next(); token.type != Token::Type::End; token = reader.Next()) {
        if (token.type == Token::Type::Error) return false;
        if (token.type == Token::Type::Literal) {
            if (cursor.Match(token.literal)) continue;
            if (token.literal == "." && reader.NextIsOptionalFraction()) {
                // Discards the F token that belongs to the absent point; the fraction keeps its
                // default of 0.
                reader.Next();  // "ss.FFF" also reads "ss"
                continue;
            }
            return false;
        }
        const int n = token.count;
        int64_t value = 0;
        switch (token.letter) {
            case 'y':
                // Short runs read one or two digits and add the century. "yyy" takes three or four
                // digits, and longer runs exactly as many digits as letters.
                if (n <= 2) {
                    if (!cursor.Digits(n, 2, value)) return false;
                    value = FourDigitYear(static_cast<int32_t>(value));
                } else if (!cursor.Digits(n, std::max(n, 4), value)) {
                    return false;
                }
                if (!SetField(fields.year, value)) return false;
                break;
            case 'M':
                if (n <= 2) {
                    if (!cursor.Digits(n, 2, value)) return false;
                } else {
                    int index = cursor.Name(n == 3 ? kMonthAbbreviations : kMonthNames);
                    if (index < 0) return false;
                    // Names give 1 to 12. A month written in digits is not range-checked here;
                    // FieldTicks does that later.
                    value = index + 1;
                }
                if (!SetField(fields.month, value)) return false;
                break;
            case 'd':
                if (n <= 2) {
                    if (!cursor.Digits(n, 2, value) || !SetField(fields.day, value)) return false;
                } else {
                    int index = cursor.Name(n == 3 ? kDayAbbreviations : kDayNames);
                    if (index < 0 || !SetField(fields.dayOfWeek, index)) return false;
                }
                break;
            case 'h':
            case 'H':
                // Both letters fill the same field, and the twelve-hour limit is checked only in
                // Assemble, when an AM or PM mark was read.
                if (!cursor.Digits(std::min(n, 2), 2, value) || !SetField(fields.hour, value)) return false;
                break;
            case 'm':
                if (!cursor.Digits(std::min(n, 2), 2, value) || !SetField(fields.minute, value)) return false;
                break;
            case 's':
                if (!cursor.Digits(std::min(n, 2), 2, value) || !SetField(fields.second, value)) return false;
                break;
            case 'f':
            case 'F': {
                if (n > 7) return false;
                int read = 0;
                // "f" needs exactly n digits, while "F" takes from none up to n.
                if (!cursor.Digits(token.letter == 'f' ? n : 0, n, value, &read)) return false;
                // From ".123456789" the first seven digits are kept and "89" is skipped. In strict
                // matching the extra digits stay in the text and make the next token or the final
                // end check fail.
                if (lenient && read == n) {
                    int64_t ignored = 0;
                    cursor.Digits(0, std::numeric_limits<int>::max(), ignored);  // beyond ticks: cut off
                }
                // Scales the digits read to ticks: "5" is one digit, so six more factors of ten
                // give 5,000,000 ticks, half a second.
                for (int i = read; i < 7; ++i)
                    value *= 10;
                fields.fraction = value;
                break;
            }
            case 't':
                if (n == 1) {
                    if (cursor.MatchIgnoreCase("A")) {
                        value = 0;
                    } else if (cursor.MatchIgnoreCase("P")) {
                        value = 1;
                    } else {
                        return false;
                    }
                } else if (cursor.MatchIgnoreCase("AM")) {
                    value = 0;
                } else if (cursor.MatchIgnoreCase("PM")) {
                    value = 1;
                } else {
                    return false;
                }
                if (!SetField(fields.meridiem, value)) return false;
                break;
            case 'z':
                // "z" accepts a one-digit hour, "zz" needs two, and "zzz" also needs the minutes.
                if (!cursor.Offset(fields.offsetTicks, n == 1 ? 1 : 2, n >= 3)) return false;
                fields.hasZone = true;
                break;
            case 'K':
                // "K" is optional: with no zone at this point the match goes on and hasZone stays
                // false. A numeric offset, even "+00:00", does not set zoneIsUtcName, so
                // RoundtripKind still turns it into local time.
                if (cursor.Match("Z") || (lenient && (cursor.Match("GMT") || cursor.Match("UTC")))) {
                    fields.hasZone = true;
                    fields.zoneIsUtcName = true;
                    fields.offsetTicks = 0;
                } else if (cursor.Peek() == '+' || cursor.Peek() == '-') {
                    if (!cursor.Offset(fields.offsetTicks, 2, false)) return false;
                    fields.hasZone = true;
                }
                break;
            case 'g':
                if (!cursor.MatchIgnoreCase("A.D.") && !cursor.MatchIgnoreCase("AD")) return false;
                break;
            default:
                return false;
        }
    }
    // Text left over after the last token means the pattern does not fit.
    return cursor.AtEnd();
}

// False when the pattern has an open quote, a dangling escape or more than seven fraction digits.
bool PatternIsWellFormed(std::string_view pattern) {
    // MatchPattern gives false both for a bad pattern and for text that does not fit. Checking the
    // pattern first lets ParseExact warn about the former only.
    PatternReader reader(pattern);
    for (Token token = reader.Next(); token.type != Token::Type::End; token = reader.Next()) {
        if (token.type == Token::Type::Error) return false;
        if (token.type == Token::Type::Field && (token.letter == 'f' || token.letter == 'F') &&
            token.count > 7) {
            return false;
        }
    }
    return true;
}

// Turns parsed fields into a date-time: defaults, range checks, the day name, the zone.
std::optional<DateTime> Assemble(ParsedFields fields, DateTimeStyles styles) {
    if (fields.year == -1 && fields.month == -1 && fields.day == -1) {
        // Now is read once, so year, month and day come from the same date even around midnight.
        const DateTime today = DateTime::Now();
        fields.year = today.Year();
        fields.month = today.Month();
        fields.day = today.Day();
    } else {
        // With only part of a date, a missing year is the current one and a missing month or day
        // is 1: "March 05" read with "M" is the fifth of March this year.
        if (fields.year == -1) fields.year = DateTime::Now().Year();
        if (fields.month == -1) fields.month = 1;
        if (fields.day == -1) fields.day = 1;
    }
    int32_t hour = fields.hour == -1 ? 0 : fields.hour;
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. Hours above 12 contradict the mark and
    // fail.
    if (fields.meridiem != -1) {
        if (hour > 12) return std::nullopt;
        if (fields.meridiem == 0 && hour == 12) hour = 0;
        if (fields.meridiem == 1 && hour < 12) hour += 12;
    }
    // FieldTicks goes no finer than milliseconds, so it gets 0 there and the tick fraction is
    // added afterwards. That fraction is below one second, so even the last second of year 9999
    // stays within kMaxTicks.
    std::optional<int64_t> ticks =
        FieldTicks(fields.year, fields.month, fields.day, hour, fields.minute == -1 ? 0 : fields.minute,
                   fields.second == -1 ? 0 : fields.second, 0);
    if (!ticks) return std::nullopt;
    *ticks += fields.fraction;
    DateTime local(*ticks);
    // Compares the day name with the date as written, before the zone is applied, since conversion
    // can move the time to a neighbouring day.
    if (fields.dayOfWeek != -1 && static_cast<int32_t>(local.DayOfWeek()) != fields.dayOfWeek)
        return std::nullopt;
    if (!fields.hasZone) return local;
    // Midnight at +08:00 is 16:00 UTC on the day before.
    const int64_t utc = *ticks - fields.offsetTicks;
    // The offset can push a time near either end out of the calendar, such as 0001-01-01 00:00 at
    // +08:00; this gives nullopt instead of a saturated value.
    if (utc < 0 || utc > DateTime::kMaxTicks) return std::nullopt;
    const DateTime instant(utc, DateTimeKind::Utc);
    if (styles == DateTimeStyles::RoundtripKind && fields.zoneIsUtcName) return instant;
    return instant.ToLocalTime();
}

// The patterns Parse tries, built once: every date form with every time form and zone form.
const std::vector<std::string>& LenientPatterns() {
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid afterwards. The list holds 28 patterns: 13 for each of the
    // two date forms and two for RFC 1123.
    static const std::vector<std::string> patterns = [] {
        std::vector<std::string> list;
        // Single M and d take one or two digits, so "2020-9-3" and "2020-09-03" both fit the same
        // entry.
        const char* dates[] = {"yyyy'/'M'/'d", "yyyy'-'M'-'d"};
        // The fraction form also reads whole seconds, because MatchPattern lets the point and the
        // F digits be absent.
        const char* times[] = {" H:m", " H:m:s.FFFFFFF", "'T'H:m", "'T'H:m:s.FFFFFFF"};
        const char* zones[] = {"", "K", " K"};
        for (const char* date : dates) {
            list.emplace_back(date);
            for (const char* time : times) {
                for (const char* zone : zones)
                    list.push_back(std::string(date) + time + zone);
            }
        }
        list.emplace_back("ddd, d MMM yyyy H:m:s K");
        // Needed beside the entry above, whose blank before K must be present in the text even
        // when no zone follows.
        list.emplace_back("ddd, d MMM yyyy H:m:s");
        return list;
    }();
    return patterns;
}

}  // namespace

std::string DateTime::ToString() const {
    bool ok = true;
    return FormatPattern(*this, kDefaultPattern, ok);
}

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) return ToString();
    bool ok = true;
    std::string text;
    // A single character is looked up as a standard format; a custom one-field format has to be
    // written as "%d".
    if (format.size() == 1) {
        const std::string pattern = StandardPattern(format[0]);
        if (pattern.empty()) {
            Log::Warning("DateTime::ToString: no standard format '" + std::string(format) +
                         "'; writes the default form");
            return ToString();
        }
        const DateTime value = format[0] == 'U' ? ToUniversalTime() : *this;
        text = FormatPattern(value, pattern, ok);
    } else {
        text = FormatPattern(*this, format, ok);
    }
    // Warns but still returns the part that could be written.
    if (!ok) Log::Warning("DateTime::ToString: malformed format \"" + std::string(format) + "\"");
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    // MatchPattern must consume the whole text, so outer blanks would make each pattern fail.
    text = TrimBlanks(text);
    for (const std::string& pattern : LenientPatterns()) {
        // Fresh for each pattern; values left by a partial match would otherwise clash in SetField
        // or leak into the result.
        ParsedFields fields;
        // The first pattern that fits decides. If Assemble then rejects the values, as for
        // February 30, no other pattern is tried.
        if (MatchPattern(text, pattern, true, fields)) return Assemble(fields, styles);
    }
    return std::nullopt;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format,
                                             DateTimeStyles styles) {
    std::string pattern(format);
    if (format.size() == 1) {
        pattern = StandardPattern(format[0]);
        // The text "U" writes is in UTC but carries no zone mark, so this format is refused for
        // reading.
        if (pattern.empty() || format[0] == 'U') {
            Log::Warning("DateTime::ParseExact: no standard format '" + std::string(format) + "'");
            return std::nullopt;
        }
    }
    // An empty format gives nullopt without a warning, unlike ToString, which falls back to the
    // default form.
    if (pattern.empty()) return std::nullopt;
    if (!PatternIsWellFormed(pattern)) {
        Log::Warning("DateTime::ParseExact: malformed format \"" + std::string(format) + "\"");
        return std::nullopt;
    }
    ParsedFields fields;
    // The text is not trimmed here, so blanks must match the pattern too.
    if (!MatchPattern(text, pattern, false, fields)) return std::nullopt;
    return Assemble(fields, styles);
}

}  // namespace engine
