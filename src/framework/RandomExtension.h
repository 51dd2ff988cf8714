#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Vector3.h"

// Chances, weighted picks and random directions, all drawn from the global engine::Random.
class RandomExtension {
public:
    // Chance leftPoint / (leftPoint + rightPoint); false for (0, 0).
    static bool RandomResultWithDoubleInt(int32_t leftPoint, int32_t rightPoint);
    // Chance resultPoint / TotalPoint.
    static bool RandomResultWithSingleInt(int32_t resultPoint, int32_t TotalPoint);
    // Chance expectEventRate percent: never at 0 or less, always at 100 or more.
    static bool RandomPercentResult(int32_t expectEventRate);
    // (-sin a, cos a, 0) for a whole number of degrees a in 0 .. 359: up turned counter-clockwise by a.
    static engine::Vector3 RandomVector3In2D();
    // pos plus a random direction in the xy plane times a distance drawn from [0, radius]; the distance,
    // not the area, is uniform, so points gather towards the centre.
    static engine::Vector3 RandomRangePosInCircle(const engine::Vector3& pos, float radius);

    // Weighted pick among the weights given as arguments: the 1-based position of the pick, or the number
    // of weights when none can be picked (all zero).
    template <std::convertible_to<int32_t>... Weights>
    static int32_t RandomMultiItem(Weights... pParas) {
        const int32_t count = static_cast<int32_t>(sizeof...(pParas));
        const int32_t index = PickWeighted({static_cast<int32_t>(pParas)...});
        return index < count ? index + 1 : count;
    }
    // Weighted pick in a list of weights: the 0-based index of the pick, or the list's size when none can
    // be picked.
    static int32_t RandomMultiItem(const std::vector<int32_t>& rateList);

private:
    // 0-based index of the pick; the number of weights when nothing matches.
    static int32_t PickWeighted(std::initializer_list<int32_t> weights);
    static int32_t PickWeighted(const int32_t* weights, int32_t count);
};
