#pragma once

#include <cstdint>

// What a reward chest of the results screen holds. The draw gives gold (one, two or three times the
// base coins), stamina, a super soldier or next-battle units for the next battle, a promotion of the
// weakest army type (one or two levels), gems or skin fragments; the skin level places a skin. FiveGoid,
// EightGoid, TenGoid and doubleAttack are never drawn.
enum class EndBoxType : int32_t {
    None = 0,
    OneGoid = 1,
    TwoGoid = 2,
    ThreeGoid = 3,
    FiveGoid = 4,
    EightGoid = 5,
    TenGoid = 6,
    Vit = 7,
    SuperSoldier = 8,
    OneCorpsPromote = 9,
    ThreeCorpsPromote = 10,
    openingTenGongjian = 11,
    openingTenyongshi = 12,
    openingFivefashi = 13,
    doubleAttack = 14,
    Diamond = 15,
    Skin = 16,
    SkinDebris = 17,
};

// The gold chests and their multiple of the gold unit; 0 for any other content.
constexpr int32_t GoldMultiple(EndBoxType type) {
    switch (type) {
        case EndBoxType::OneGoid:
            return 1;
        case EndBoxType::TwoGoid:
            return 2;
        case EndBoxType::ThreeGoid:
            return 3;
        default:
            return 0;
    }
}
