/*
 * Registers binders that record which one ran, then looks them up through the registry's static
 * functions, where a registration outlives the call that made it. An exact name wins, the part
 * before the colon is the fallback, and a missing or wrongly typed binder gives null.
 */
#include "engine/anim/AnimatorProperties.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AnimatorProperties, FindsABinderByItsFullNameBeforeTheOneForItsKind) {
    std::string used;
    AnimatorProperties::Register(
        "float", FloatPropertyBinder{[&](GameObject*, std::string_view, float) { used = "any"; }, nullptr});
    AnimatorProperties::Register(
        "float:_Die_off",
        FloatPropertyBinder{[&](GameObject*, std::string_view, float) { used = "die"; }, nullptr});
    AnimatorProperties::FindFloat("float:_Die_off")->set(nullptr, "_Die_off", 1.0f);
    EXPECT_EQ(used, "die");
    AnimatorProperties::FindFloat("float:_Darken")->set(nullptr, "_Darken", 1.0f);
    EXPECT_EQ(used, "any");
    EXPECT_EQ(AnimatorProperties::FindFloat("alpha"), nullptr);
    EXPECT_EQ(AnimatorProperties::FindColor("float:_Darken"), nullptr);

    // Taken before Unregister so the change can be seen; the lookup afterwards falls back to
    // "float".
    const uint32_t version = AnimatorProperties::Version();
    AnimatorProperties::Unregister("float:_Die_off");
    EXPECT_NE(AnimatorProperties::Version(), version);
    AnimatorProperties::FindFloat("float:_Die_off")->set(nullptr, "_Die_off", 1.0f);
    EXPECT_EQ(used, "any");
}
