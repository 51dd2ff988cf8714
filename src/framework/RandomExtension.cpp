#include "framework/RandomExtension.h"

#include "engine/core/Random.h"
#include "framework/MyMatrix.h"
#include "framework/MyVector3.h"

namespace {

// Integer sums wrap around at 32 bits, as the game's weights and chances were designed with.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// An integer from 1 to last, both included (1 when last < 1).
int32_t DrawOneTo(int32_t last) {
    return engine::Random::Range(1, WrappingAdd(last, 1));
}

}  // namespace

bool RandomExtension::RandomResultWithDoubleInt(int32_t leftPoint, int32_t rightPoint) {
    return DrawOneTo(WrappingAdd(leftPoint, rightPoint)) <= leftPoint;
}

bool RandomExtension::RandomResultWithSingleInt(int32_t resultPoint, int32_t TotalPoint) {
    return DrawOneTo(TotalPoint) <= resultPoint;
}

bool RandomExtension::RandomPercentResult(int32_t expectEventRate) {
    return DrawOneTo(100) <= expectEventRate;
}

engine::Vector3 RandomExtension::RandomVector3In2D() {
    const int32_t angle = engine::Random::Range(0, 360);
    const MyMatrix turn = MyMatrix::AngleAxis(MyVector3(0.0f, 0.0f, 1.0f), static_cast<float>(angle));
    return (MyVector3(0.0f, 1.0f, 0.0f) * turn).ToVector3().Normalized();
}

engine::Vector3 RandomExtension::RandomRangePosInCircle(const engine::Vector3& pos, float radius) {
    const engine::Vector3 direction = RandomVector3In2D();
    return pos + direction * engine::Random::Range(0.0f, radius);
}

int32_t RandomExtension::RandomMultiItem(const std::vector<int32_t>& rateList) {
    return PickWeighted(rateList.data(), static_cast<int32_t>(rateList.size()));
}

int32_t RandomExtension::PickWeighted(std::initializer_list<int32_t> weights) {
    return PickWeighted(weights.begin(), static_cast<int32_t>(weights.size()));
}

int32_t RandomExtension::PickWeighted(const int32_t* weights, int32_t count) {
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total = WrappingAdd(total, weights[i]);
    const int32_t draw = DrawOneTo(total);
    // Negative weights take part as they are: they lower the running sum and can never be picked.
    int32_t before = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t after = WrappingAdd(before, weights[i]);
        if (before < draw && draw <= after) return i;
        before = after;
    }
    return count;
}
