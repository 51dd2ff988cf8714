// CoinUnit's arithmetic beside a general big-integer library on random amounts of 1 to 60 digits. The
// amounts lean on runs of 9s and 0s so that carries and borrows cross whole limbs, and many pairs are
// equal or differ in one digit so that comparisons and subtractions read to the last limb.
#include <gmp.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "board/CoinUnit.h"
#include "engine/core/Random.h"

namespace {

class Mpz {
public:
    Mpz() { mpz_init(value_); }
    explicit Mpz(const std::string& digits) : Mpz() {
        EXPECT_EQ(mpz_set_str(value_, digits.c_str(), 10), 0) << digits;
    }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    ~Mpz() { mpz_clear(value_); }

    std::string Text() const {
        std::string text(mpz_sizeinbase(value_, 10) + 2, '\0');
        mpz_get_str(text.data(), 10, value_);
        text.resize(text.find('\0'));
        return text;
    }
    mpz_ptr Get() { return value_; }
    mpz_srcptr Get() const { return value_; }

private:
    mpz_t value_;
};

char RandomDigit(int low) {
    return static_cast<char>('0' + engine::Random::Range(low, 10));
}

// A digit text of 1 to 60 digits with a non-zero first digit (now and then "0"): mostly 9s, mostly 0s
// or evenly mixed, and now and then with leading zeros in front.
std::string RandomAmount() {
    std::string text;
    if (engine::Random::Range(0, 50) == 0) {
        text = "0";
    } else {
        const int length = engine::Random::Range(1, 61);
        const int mix = engine::Random::Range(0, 3);
        text.push_back(RandomDigit(1));
        for (int i = 1; i < length; ++i) {
            const bool leaning = engine::Random::Range(0, 10) < 8;
            if (mix == 1 && leaning) {
                text.push_back('9');
            } else if (mix == 2 && leaning) {
                text.push_back('0');
            } else {
                text.push_back(RandomDigit(0));
            }
        }
    }
    if (engine::Random::Range(0, 8) == 0)
        text.insert(0, static_cast<size_t>(engine::Random::Range(1, 4)), '0');
    return text;
}

// The second operand: unrelated, the same amount, or the same amount with one digit changed.
std::string SecondAmount(const std::string& first) {
    switch (engine::Random::Range(0, 4)) {
        case 0:
            return first;
        case 1: {
            std::string text = first;
            text[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(text.size())))] =
                RandomDigit(0);
            return text;
        }
        default:
            return RandomAmount();
    }
}

// The length without leading zeros, keeping one digit.
size_t TrimmedLength(std::string_view text) {
    const size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? 1 : text.size() - first;
}

}  // namespace

TEST(CoinUnitAgainstGmp, HundredThousandRandomOperationsGiveTheLibrarysResults) {
    engine::Random::InitState(31337);
    constexpr int kOperations = 100'000;
    for (int done = 0; done < kOperations; done += 4) {
        const std::string a = RandomAmount();
        const std::string b = SecondAmount(a);
        const Mpz x(a);
        const Mpz y(b);
        const int order = mpz_cmp(x.Get(), y.Get());

        ASSERT_EQ(CoinUnit::CompareTwoStringNum(a, b), order >= 0 ? 1 : -1) << a << " vs " << b;

        Mpz sum;
        mpz_add(sum.Get(), x.Get(), y.Get());
        ASSERT_EQ(CoinUnit::GetStringAdd(a, b), sum.Text()) << a << " + " << b;

        Mpz difference;
        mpz_sub(difference.Get(), x.Get(), y.Get());
        const std::optional<std::string> expected =
            order >= 0 ? std::optional<std::string>(difference.Text()) : std::nullopt;
        ASSERT_EQ(CoinUnit::GetStringSub(a, b), expected) << a << " - " << b;

        // A zero product keeps the product row: a zero for every digit of both operands but one.
        Mpz product;
        mpz_mul(product.Get(), x.Get(), y.Get());
        const std::string expectedProduct = mpz_sgn(product.Get()) == 0
                                                ? std::string(TrimmedLength(a) + TrimmedLength(b) - 1, '0')
                                                : product.Text();
        ASSERT_EQ(CoinUnit::GetStringMultiply(a, b), expectedProduct) << a << " * " << b;
    }
}
