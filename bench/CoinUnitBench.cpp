// What the digit-text currency costs beside a general big-integer library on the amounts the game holds
// (3 to 40 digits). Both sides start from decimal texts and end with a decimal text, since balances live
// and are stored as texts: the library's figures include its conversions from and to decimal text.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/CoinUnit.h"

namespace {

// A fixed pseudo-random digit text of `length` digits with a non-zero first digit.
std::string Digits(int64_t length, uint64_t seed) {
    std::string text;
    uint64_t state = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    for (int64_t i = 0; i < length; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const int digit = static_cast<int>((state >> 33) % 10);
        text.push_back(static_cast<char>('0' + (i == 0 && digit == 0 ? 7 : digit)));
    }
    return text;
}

// The two operands of one size; the second is a little shorter so that the subtraction has a result.
struct Operands {
    std::string a;
    std::string b;
    explicit Operands(int64_t length) : a(Digits(length, 1)), b(Digits(length > 3 ? length - 1 : length, 2)) {
        if (length <= 3) b = "1" + b.substr(1);
        if (b >= a && b.size() == a.size()) std::swap(a, b);
    }
};

// GMP operands are converted from text inside the timed loop, as the game's texts would be.
class MpzPair {
public:
    MpzPair() { mpz_inits(x_, y_, r_, nullptr); }
    ~MpzPair() { mpz_clears(x_, y_, r_, nullptr); }
    MpzPair(const MpzPair&) = delete;
    MpzPair& operator=(const MpzPair&) = delete;
    void Read(const std::string& a, const std::string& b) {
        mpz_set_str(x_, a.c_str(), 10);
        mpz_set_str(y_, b.c_str(), 10);
    }
    std::string Text(const mpz_t value) {
        buffer_.resize(mpz_sizeinbase(value, 10) + 2);
        mpz_get_str(buffer_.data(), 10, value);
        return std::string(buffer_.data());
    }
    mpz_t x_;
    mpz_t y_;
    mpz_t r_;

private:
    std::vector<char> buffer_;
};

void SetSizes(benchmark::internal::Benchmark* b) {
    for (int64_t digits : {3, 10, 20, 30, 40})
        b->Arg(digits);
}

void BM_CoinUnitAdd(benchmark::State& state) {
    const Operands op(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CoinUnit::GetStringAdd(op.a, op.b));
}
BENCHMARK(BM_CoinUnitAdd)->Apply(SetSizes);

void BM_GmpAdd(benchmark::State& state) {
    const Operands op(state.range(0));
    MpzPair mp;
    for (auto _ : state) {
        mp.Read(op.a, op.b);
        mpz_add(mp.r_, mp.x_, mp.y_);
        benchmark::DoNotOptimize(mp.Text(mp.r_));
    }
}
BENCHMARK(BM_GmpAdd)->Apply(SetSizes);

void BM_CoinUnitSubtract(benchmark::State& state) {
    const Operands op(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CoinUnit::GetStringSub(op.a, op.b));
}
BENCHMARK(BM_CoinUnitSubtract)->Apply(SetSizes);

void BM_GmpSubtract(benchmark::State& state) {
    const Operands op(state.range(0));
    MpzPair mp;
    for (auto _ : state) {
        mp.Read(op.a, op.b);
        if (mpz_cmp(mp.x_, mp.y_) >= 0) {
            mpz_sub(mp.r_, mp.x_, mp.y_);
            benchmark::DoNotOptimize(mp.Text(mp.r_));
        }
    }
}
BENCHMARK(BM_GmpSubtract)->Apply(SetSizes);

// Equal lengths that differ in the last digit: the comparison reads every digit.
std::string LastDigitChanged(std::string text) {
    text.back() = text.back() == '9' ? '8' : static_cast<char>(text.back() + 1);
    return text;
}

void BM_CoinUnitCompare(benchmark::State& state) {
    const Operands op(state.range(0));
    const std::string other = LastDigitChanged(op.a);
    for (auto _ : state)
        benchmark::DoNotOptimize(CoinUnit::CompareTwoStringNum(op.a, other));
}
BENCHMARK(BM_CoinUnitCompare)->Apply(SetSizes);

void BM_GmpCompare(benchmark::State& state) {
    const Operands op(state.range(0));
    const std::string other = LastDigitChanged(op.a);
    MpzPair mp;
    for (auto _ : state) {
        mp.Read(op.a, other);
        benchmark::DoNotOptimize(mpz_cmp(mp.x_, mp.y_));
    }
}
BENCHMARK(BM_GmpCompare)->Apply(SetSizes);

void BM_CoinUnitMultiply(benchmark::State& state) {
    const Operands op(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CoinUnit::GetStringMultiply(op.a, op.b));
}
BENCHMARK(BM_CoinUnitMultiply)->Apply(SetSizes);

void BM_GmpMultiply(benchmark::State& state) {
    const Operands op(state.range(0));
    MpzPair mp;
    for (auto _ : state) {
        mp.Read(op.a, op.b);
        mpz_mul(mp.r_, mp.x_, mp.y_);
        benchmark::DoNotOptimize(mp.Text(mp.r_));
    }
}
BENCHMARK(BM_GmpMultiply)->Apply(SetSizes);

// The prices' form: an amount scaled by a two-digit factor with two digits cut (x 0.85).
void BM_CoinUnitMultiplyDecimal(benchmark::State& state) {
    const Operands op(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CoinUnit::GetStringMultiplyDecimal(op.a, "85", 2));
}
BENCHMARK(BM_CoinUnitMultiplyDecimal)->Apply(SetSizes);

void BM_GmpMultiplyDecimal(benchmark::State& state) {
    const Operands op(state.range(0));
    MpzPair mp;
    for (auto _ : state) {
        mp.Read(op.a, "85");
        mpz_mul(mp.r_, mp.x_, mp.y_);
        mpz_tdiv_q_ui(mp.r_, mp.r_, 100);
        benchmark::DoNotOptimize(mp.Text(mp.r_));
    }
}
BENCHMARK(BM_GmpMultiplyDecimal)->Apply(SetSizes);

void BM_CoinUnitUnitText(benchmark::State& state) {
    const Operands op(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CoinUnit::UnitConversion(op.a, false));
}
BENCHMARK(BM_CoinUnitUnitText)->Apply(SetSizes);

// The library holds a number, not its digits: its unit text needs the decimal text first.
void BM_GmpUnitText(benchmark::State& state) {
    const Operands op(state.range(0));
    MpzPair mp;
    for (auto _ : state) {
        mpz_set_str(mp.x_, op.a.c_str(), 10);
        const std::string text = mp.Text(mp.x_);
        benchmark::DoNotOptimize(CoinUnit::UnitConversion(text, false));
    }
}
BENCHMARK(BM_GmpUnitText)->Apply(SetSizes);

}  // namespace
