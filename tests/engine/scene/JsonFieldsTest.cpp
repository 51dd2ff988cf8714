/*
 * Reads integers from parsed JSON into 64-bit and 32-bit fields and checks both sides of the range
 * limit. A number that fits is stored and reported as true; one that does not leaves the field
 * alone, returns false and logs a warning that begins with the file and object path in kContext.
 */
#include "engine/scene/JsonFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using namespace engine;

namespace {

const LoadContext kContext{"test.json", "Root/Child"};

}  // namespace

TEST(JsonFields, IntegerFieldsTakeWholeNumbersWrittenWithAPointDownToTheLowestInt64) {
    const auto fields = nlohmann::json::parse(R"({"a": 3.0, "b": -2e3, "lowest": -9223372036854775808.0})");
    int64_t wide = 0;
    int32_t narrow = 0;
    EXPECT_TRUE(ReadField(fields, "a", wide, kContext));
    EXPECT_EQ(wide, 3);
    EXPECT_TRUE(ReadField(fields, "b", narrow, kContext));
    EXPECT_EQ(narrow, -2000);
    // This number is -2^63, which a double holds exactly, so the lowest value is accepted.
    EXPECT_TRUE(ReadField(fields, "lowest", wide, kContext));
    EXPECT_EQ(wide, std::numeric_limits<int64_t>::min());
}

// A prefab with "sortingOrder": 8.9e66 once converted the double to int64_t before checking its range.
TEST(JsonFields, AnIntegerFieldGivenANumberBeyondItsRangeKeepsItsValueAndWarns) {
    LogCapture log;
    // "edge" is 2^63, one above the highest int64_t; 3e9 fits 64 bits but passes the int32_t limit
    // of 2147483647.
    const auto fields = nlohmann::json::parse(
        R"({"huge": 8.9e66, "edge": 9223372036854775808.0, "low": -1e19, "wide": 3e9})");
    int64_t wide = 7;
    EXPECT_FALSE(ReadField(fields, "huge", wide, kContext));
    EXPECT_FALSE(ReadField(fields, "edge", wide, kContext));
    EXPECT_FALSE(ReadField(fields, "low", wide, kContext));
    EXPECT_EQ(wide, 7);
    int32_t narrow = 5;
    EXPECT_FALSE(ReadField(fields, "huge", narrow, kContext));
    EXPECT_FALSE(ReadField(fields, "wide", narrow, kContext));
    EXPECT_EQ(narrow, 5);
    // Three refused reads into wide and two into narrow.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "test.json: Root/Child: 'huge' expects an integer; keeps its default"));
}
