// CoinUnit texts: two amounts and a decimal cut from the input, through every operation. Where both
// texts are amounts (digits only, or empty for zero), the results are checked against GMP.

#include <gmp.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "board/CoinUnit.h"

namespace {

// An arbitrary-precision integer with the few operations the checks need.
class Big {
public:
    // Empty text is read as zero, because mpz_set_str refuses an empty string. Other text it
    // cannot read as base 10 aborts the run, so callers pass only texts that IsAmount has
    // accepted.
    explicit Big(std::string_view digits) {
        mpz_init(value_);
        std::string text(digits);
        if (text.empty()) text = "0";
        if (mpz_set_str(value_, text.c_str(), 10) != 0) abort();
    }
    // mpz_t points to memory that the destructor clears, so a copied Big would free the same
    // digits twice.
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    ~Big() { mpz_clear(value_); }
    int Compare(const Big& other) const { return mpz_cmp(value_, other.value_); }
    mpz_srcptr Get() const { return value_; }
    mpz_ptr Get() { return value_; }

private:
    mpz_t value_;
};

bool IsAmount(std::string_view text) {
    return text.empty() || CoinUnit::IsAllNumInStr(text);
}

// Compares values, not spelling: "007" matches 7 and an empty result matches 0. A rule about the
// spelling itself, such as no leading zeros, needs its own check at the caller.
void ExpectValue(const std::string& got, const Big& expected) {
    if (!IsAmount(got)) abort();
    if (Big(got).Compare(expected) != 0) abort();
}

void CheckAgainstGmp(std::string_view a, std::string_view b, int round) {
    const Big x(a);
    const Big y(b);

    // The comparison has two outcomes, and equal amounts count as 1: "5" against "5" gives 1, "4"
    // against "5" gives -1. mpz_cmp promises only a sign, so its result is reduced to the same two
    // values first.
    const int order = CoinUnit::CompareTwoStringNum(a, b);
    if (order != (x.Compare(y) >= 0 ? 1 : -1)) abort();

    Big sum("0");
    mpz_add(sum.Get(), x.Get(), y.Get());
    const std::string added = CoinUnit::GetStringAdd(a, b);
    ExpectValue(added, sum);
    if (added.size() > 1 && added[0] == '0') abort();  // the sum has no leading zeros

    const std::optional<std::string> difference = CoinUnit::GetStringSub(a, b);
    // Amounts have no negative form: a smaller first amount must give no result, while equal
    // amounts must still give a zero.
    if (x.Compare(y) < 0) {
        if (difference) abort();
    } else {
        if (!difference) abort();
        Big expected("0");
        mpz_sub(expected.Get(), x.Get(), y.Get());
        ExpectValue(*difference, expected);
    }

    Big product("0");
    mpz_mul(product.Get(), x.Get(), y.Get());
    // Products with an empty operand are not compared here; the entry point still runs them for
    // crashes.
    if (!a.empty() && !b.empty()) ExpectValue(CoinUnit::GetStringMultiply(a, b), product);
    // The cut drops the last `round` decimal digits, rounding towards zero: 25 times 5 with a
    // round of 2 is 125 / 100, so 1. A negative round is left out because the power takes an
    // unsigned exponent, and -1 would turn into a huge one.
    if (!a.empty() && !b.empty() && round >= 0) {
        Big cut("0");
        mpz_t power;
        mpz_init(power);
        mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(round));
        mpz_tdiv_q(cut.Get(), product.Get(), power);
        mpz_clear(power);
        ExpectValue(CoinUnit::GetStringMultiplyDecimal(a, b, round), cut);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte is the decimal cut (-8 to 39); the rest is "first,second".
    const int round = static_cast<int>(data[0] % 48) - 8;
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    const size_t comma = text.find(',');
    // Without a comma, substr(0, npos) makes the whole text the first amount and the second is
    // empty. Further commas stay in the second, which then reaches the calls below as malformed
    // text.
    const std::string_view a = text.substr(0, comma);
    const std::string_view b = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);

    // These calls get the texts as they come, digits or not, and their results are dropped: only a
    // crash or a sanitizer report counts here.
    CoinUnit::IsAllNumInStr(a);
    CoinUnit::CompareTwoStringNum(a, b);
    CoinUnit::GetStringAdd(a, b);
    CoinUnit::GetStringSub(a, b);
    CoinUnit::GetStringMultiply(a, b);
    CoinUnit::GetStringMultiplyDecimal(a, b, round);
    CoinUnit::UnitConversion(a, true);
    CoinUnit::UnitConversion(b, false);
    // The empty entry between two amounts takes the list addition through its missing-value case.
    const std::vector<std::optional<DigitAmount>> some{DigitAmount(a), std::nullopt, DigitAmount(b)};
    CoinUnit::GetStringAdd(some);
    const std::vector<DigitAmount> all{DigitAmount(a), DigitAmount(b), DigitAmount(a)};
    CoinUnit::GetStringAdd(all);
    const std::vector<char> characters(a.begin(), a.end());
    CoinUnit::GetListToString(characters);

    if (IsAmount(a) && IsAmount(b)) CheckAgainstGmp(a, b, round);
    return 0;
}
