/*
 * Checks the mapping between plain structs and JSON text that LANEKEEP_RECORD sets up from a list
 * of members. ToJsonText writes the members in the listed order, and FromJsonText reads text into
 * an existing record, whose current values serve as the defaults. Failures come in two grades: a
 * member that cannot be used keeps its value and logs a warning while the rest is read, but text
 * that is not a JSON object makes the call return false and leaves the record untouched. Most
 * tests compare whole records with == and look at the captured log.
 */
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/core/Log.h"

namespace {

// Stored as its number, so reordering these names would change the meaning of saved text: Rare is
// written as 1.
enum class Rarity { Common, Rare, Epic };

struct BoxData {
    int32_t mId = 0;
    float mTime = 0.0f;
    // Lets the tests compare whole records, here also as elements of the lists in PlayerData.
    bool operator==(const BoxData&) const = default;
};
// Names the members to store, and its order is the order of the written text.
LANEKEEP_RECORD(BoxData, mId, mTime);

// Has one member of each supported kind. Most defaults are not zero, so a member that was wrongly
// cleared differs from one that kept its default.
struct PlayerData {
    int32_t mLevel = 1;
    int64_t mCoins = 100;
    bool mMusic = true;
    float mVolume = 0.5f;
    double mRate = 1.25;
    std::string mName = "player";
    std::vector<int32_t> mSlots{1, 2};
    // The length is fixed, so a JSON list of another length needs rules of its own, unlike mSlots.
    std::array<int32_t, 4> mLocks{0, 1, 2, 3};
    BoxData mBox;
    std::vector<BoxData> mBoxes;
    std::map<std::string, int32_t> mCounts;
    Rarity mRarity = Rarity::Rare;
    // The narrowest integer here, used to check the range 0 to 255. It must be written as a number
    // and not as a character.
    uint8_t mFlags = 7;
    std::vector<bool> mSeen;
    bool operator==(const PlayerData&) const = default;
};
LANEKEEP_RECORD(PlayerData, mLevel, mCoins, mMusic, mVolume, mRate, mName, mSlots, mLocks, mBox, mBoxes,
                mCounts, mRarity, mFlags, mSeen);

// The game's saved records have many fields; the declaration must take them all.
struct WideRecord {
    // Each default equals the number in the field's name, so members that get swapped or left out
    // would show up as a wrong value.
    int32_t f00 = 0;
    int32_t f01 = 1;
    int32_t f02 = 2;
    int32_t f03 = 3;
    int32_t f04 = 4;
    int32_t f05 = 5;
    int32_t f06 = 6;
    int32_t f07 = 7;
    int32_t f08 = 8;
    int32_t f09 = 9;
    int32_t f10 = 10;
    int32_t f11 = 11;
    int32_t f12 = 12;
    int32_t f13 = 13;
    int32_t f14 = 14;
    int32_t f15 = 15;
    int32_t f16 = 16;
    int32_t f17 = 17;
    int32_t f18 = 18;
    int32_t f19 = 19;
    int32_t f20 = 20;
    int32_t f21 = 21;
    int32_t f22 = 22;
    int32_t f23 = 23;
    int32_t f24 = 24;
    int32_t f25 = 25;
    int32_t f26 = 26;
    int32_t f27 = 27;
    int32_t f28 = 28;
    int32_t f29 = 29;
    int32_t f30 = 30;
    int32_t f31 = 31;
    int32_t f32 = 32;
    int32_t f33 = 33;
    int32_t f34 = 34;
    int32_t f35 = 35;
    int32_t f36 = 36;
    int32_t f37 = 37;
    int32_t f38 = 38;
    int32_t f39 = 39;
    int32_t f40 = 40;
    int32_t f41 = 41;
    int32_t f42 = 42;
    int32_t f43 = 43;
    int32_t f44 = 44;
    int32_t f45 = 45;
    int32_t f46 = 46;
    int32_t f47 = 47;
    int32_t f48 = 48;
    int32_t f49 = 49;
    int32_t f50 = 50;
    int32_t f51 = 51;
    int32_t f52 = 52;
    int32_t f53 = 53;
    int32_t f54 = 54;
    int32_t f55 = 55;
    int32_t f56 = 56;
    int32_t f57 = 57;
    int32_t f58 = 58;
    int32_t f59 = 59;
    int32_t f60 = 60;
    int32_t f61 = 61;
    int32_t f62 = 62;
    int32_t f63 = 63;
    bool operator==(const WideRecord&) const = default;
};
LANEKEEP_RECORD(WideRecord, f00, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15,
                f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34,
                f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53,
                f54, f55, f56, f57, f58, f59, f60, f61, f62, f63);

struct FloatRecord {
    float mValue = 0.0f;
};
LANEKEEP_RECORD(FloatRecord, mValue);

// Gives each member a value other than its default, so a member that was not written or not read
// makes the comparison fail.
PlayerData Filled() {
    PlayerData data;
    data.mLevel = 42;
    // Too large for 32 bits, so it would be damaged by passing through an int32_t.
    data.mCoins = 9'000'000'000;
    data.mMusic = false;
    data.mVolume = 0.1f;
    data.mRate = 1.0 / 3.0;
    // Covers multi-byte text as well as quotes and a newline, which must be escaped in JSON.
    data.mName = "金币 \"quoted\"\n";
    // Includes a negative number and the largest int32_t.
    data.mSlots = {-1, 0, 2147483647};
    data.mLocks = {4, 3, 2, 1};
    data.mBox = {7, 2.5f};
    data.mBoxes = {{1, 0.25f}, {2, 100.0f}};
    data.mCounts = {{"gold", 3}, {"gem", -4}};
    data.mRarity = Rarity::Epic;
    data.mFlags = 255;
    data.mSeen = {true, false, true};
    return data;
}

TEST(JsonRecord, WritesFieldsInDeclarationOrderAsCompactText) {
    // Empty lists and maps are written too, not left out, and a whole float keeps its ".0".
    EXPECT_EQ(engine::ToJsonText(PlayerData{}),
              R"({"mLevel":1,"mCoins":100,"mMusic":true,"mVolume":0.5,"mRate":1.25,"mName":"player",)"
              R"("mSlots":[1,2],"mLocks":[0,1,2,3],"mBox":{"mId":0,"mTime":0.0},"mBoxes":[],"mCounts":{},)"
              R"("mRarity":1,"mFlags":7,"mSeen":[]})");
    // The float nearest to 0.1 is about 0.100000001; the text uses the shortest digits that read
    // back as the same float, not the digits of its double value.
    EXPECT_EQ(engine::ToJsonText(BoxData{3, 0.1f}), R"({"mId":3,"mTime":0.1})");
}

TEST(JsonRecord, ReadsBackWhatItWrites) {
    const PlayerData written = Filled();
    PlayerData read;
    engine::LogCapture log;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(written), read, "PlayerData"));
    EXPECT_EQ(read, written);
    EXPECT_TRUE(log.Records().empty());

    WideRecord wide;
    // Changes the first and the last member, so both ends of the list must make the trip.
    wide.f00 = -5;
    wide.f63 = 99;
    WideRecord wideRead{};
    wideRead.f00 = 0;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(wide), wideRead, "WideRecord"));
    EXPECT_EQ(wideRead, wide);
}

TEST(JsonRecord, WritesFloatsShortAndReadsThemBackExactly) {
    // The fixed seed makes mt19937 give the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 10'000; ++i) {
        // Random bit patterns reach very large and very small values as well, which random numbers
        // from an ordinary range would hardly hit.
        uint32_t bits = static_cast<uint32_t>(random());
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        // JSON has no way to write NaN or infinity, so these patterns are skipped.
        if (!std::isfinite(value)) continue;
        FloatRecord read;
        ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(FloatRecord{value}), read, "FloatRecord"));
        // ASSERT ends the test at the first mismatch instead of printing thousands of them.
        ASSERT_EQ(read.mValue, value) << engine::ToJsonText(FloatRecord{value});
    }
    // Eight digits are enough here to pick out one float.
    EXPECT_EQ(engine::ToJsonText(FloatRecord{1.0f / 3.0f}), R"({"mValue":0.33333334})");
}

TEST(JsonRecord, KeepsDefaultsOfMissingMembersAndIgnoresUnknownOnes) {
    PlayerData read;
    engine::LogCapture log;
    // Unknown members are dropped silently, and so is the absence of known ones: neither logs a
    // warning.
    ASSERT_TRUE(engine::FromJsonText(R"({"mLevel":5,"mUnknown":[1,2]})", read, "PlayerData"));
    PlayerData expected;
    expected.mLevel = 5;
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(log.Records().empty());
}

// Also used by the range test below, where the type is right but the value does not fit.
struct WrongTypeCase {
    const char* text;
    const char* warning;
};

TEST(JsonRecord, KeepsTheDefaultOfAMemberOfTheWrongTypeWithOneWarning) {
    // Nothing is converted: the string "5", true and null are no integers, and 1 is no boolean.
    // The warning gives the path to the member, as in mBox.mId, and the value it keeps when that
    // is a simple one.
    const WrongTypeCase cases[] = {
        {R"({"mLevel":"5"})", "PlayerData: member 'mLevel' expects an integer; keeps 1"},
        {R"({"mLevel":2.5})", "PlayerData: member 'mLevel' expects an integer; keeps 1"},
        {R"({"mLevel":true})", "PlayerData: member 'mLevel' expects an integer; keeps 1"},
        {R"({"mLevel":null})", "PlayerData: member 'mLevel' expects an integer; keeps 1"},
        {R"({"mMusic":1})", "PlayerData: member 'mMusic' expects a boolean; keeps true"},
        {R"({"mVolume":"loud"})", "PlayerData: member 'mVolume' expects a number; keeps 0.5"},
        {R"({"mName":5})", "PlayerData: member 'mName' expects a string; keeps \"player\""},
        {R"({"mSlots":{}})", "PlayerData: member 'mSlots' expects an array; keeps its default"},
        {R"({"mLocks":"0123"})", "PlayerData: member 'mLocks' expects an array; keeps its default"},
        {R"({"mBox":[1]})", "PlayerData: member 'mBox' expects an object; keeps its defaults"},
        {R"({"mCounts":[]})", "PlayerData: member 'mCounts' expects an object; keeps its default"},
        {R"({"mRarity":"Epic"})", "PlayerData: member 'mRarity' expects an integer; keeps 1"},
        {R"({"mBox":{"mId":"x"}})", "PlayerData: member 'mBox.mId' expects an integer; keeps 0"},
    };
    for (const WrongTypeCase& c : cases) {
        PlayerData read;
        engine::LogCapture log;
        // Still true, because one unusable member does not make the text as a whole unreadable.
        EXPECT_TRUE(engine::FromJsonText(c.text, read, "PlayerData")) << c.text;
        EXPECT_EQ(read, PlayerData{}) << c.text;
        // Guards the indexing below and also proves that a single fault is reported once.
        ASSERT_EQ(log.Records().size(), 1u) << c.text;
        EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(log.Records()[0].text, c.warning);
    }
}

TEST(JsonRecord, ReadsTheOtherMembersBesideOneOfTheWrongType) {
    PlayerData read;
    engine::LogCapture log;
    // The bad member comes first, which shows that reading goes on after it.
    ASSERT_TRUE(engine::FromJsonText(R"({"mLevel":"high","mCoins":5,"mName":"ann"})", read, "PlayerData"));
    EXPECT_EQ(read.mLevel, 1);
    EXPECT_EQ(read.mCoins, 5);
    EXPECT_EQ(read.mName, "ann");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(JsonRecord, NamesTheElementOfAListOrMapThatHasTheWrongType) {
    PlayerData read;
    engine::LogCapture log;
    ASSERT_TRUE(engine::FromJsonText(
        R"({"mSlots":[5,"x",6],"mBoxes":[{"mId":1},{"mTime":"slow"}],"mCounts":{"gold":"many","gem":2}})",
        read, "PlayerData"));
    // A bad element keeps its place with the element type's zero value, so the 6 stays at index 2
    // and does not move up.
    EXPECT_EQ(read.mSlots, (std::vector<int32_t>{5, 0, 6}));
    // Only the bad member of the second box falls back; the element itself remains.
    EXPECT_EQ(read.mBoxes, (std::vector<BoxData>{{1, 0.0f}, {0, 0.0f}}));
    // The key is kept as well, with the value 0.
    EXPECT_EQ(read.mCounts, (std::map<std::string, int32_t>{{"gold", 0}, {"gem", 2}}));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "PlayerData: member 'mSlots[1]' expects an integer; keeps 0"));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "PlayerData: member 'mBoxes[1].mTime' expects a number; keeps 0"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        R"(PlayerData: member 'mCounts["gold"]' expects an integer; keeps 0)"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

TEST(JsonRecord, TakesIntegralNumbersForIntegersAndIntegersForFloats) {
    PlayerData read;
    engine::LogCapture log;
    ASSERT_TRUE(
        engine::FromJsonText(R"({"mLevel":3.0,"mCoins":1e3,"mFlags":255,"mVolume":2,"mRate":-3,"mRarity":0})",
                             read, "PlayerData"));
    EXPECT_EQ(read.mLevel, 3);
    EXPECT_EQ(read.mCoins, 1000);
    EXPECT_EQ(read.mFlags, 255);
    EXPECT_EQ(read.mVolume, 2.0f);
    EXPECT_EQ(read.mRate, -3.0);
    EXPECT_EQ(read.mRarity, Rarity::Common);
    EXPECT_TRUE(log.Records().empty());
}

TEST(JsonRecord, KeepsTheDefaultOfANumberBeyondTheMembersRange) {
    // The values lie outside the member's type: -2147483649 is one below the smallest int32_t, and
    // 256 one above the largest uint8_t. 18446744073709551615 is the largest unsigned 64-bit
    // number, which would become -1 if it were simply cast to int64_t. 1e39 fits a double but not
    // a float.
    const WrongTypeCase cases[] = {
        {R"({"mLevel":5000000000})", "PlayerData: member 'mLevel' value 5000000000 is out of range; keeps 1"},
        {R"({"mLevel":-2147483649})",
         "PlayerData: member 'mLevel' value -2147483649 is out of range; keeps 1"},
        {R"({"mLevel":3e10})", "PlayerData: member 'mLevel' value 30000000000.0 is out of range; keeps 1"},
        {R"({"mFlags":256})", "PlayerData: member 'mFlags' value 256 is out of range; keeps 7"},
        {R"({"mFlags":-1})", "PlayerData: member 'mFlags' value -1 is out of range; keeps 7"},
        {R"({"mCoins":18446744073709551615})",
         "PlayerData: member 'mCoins' value 18446744073709551615 is out of range; keeps 100"},
        {R"({"mVolume":1e39})", "PlayerData: member 'mVolume' value 1e+39 is out of range; keeps 0.5"},
    };
    for (const WrongTypeCase& c : cases) {
        PlayerData read;
        engine::LogCapture log;
        EXPECT_TRUE(engine::FromJsonText(c.text, read, "PlayerData")) << c.text;
        // Compared with a fresh record, so a value that was cut down or wrapped would be noticed.
        EXPECT_EQ(read, PlayerData{}) << c.text;
        ASSERT_EQ(log.Records().size(), 1u) << c.text;
        EXPECT_EQ(log.Records()[0].text, c.warning);
    }
}

TEST(JsonRecord, FillsAFixedArrayFromAShortListAndKeepsTheRest) {
    PlayerData read;
    engine::LogCapture log;
    ASSERT_TRUE(engine::FromJsonText(R"({"mLocks":[9,8]})", read, "PlayerData"));
    // Two values are given, so places 2 and 3 keep what they had.
    EXPECT_EQ(read.mLocks, (std::array<int32_t, 4>{9, 8, 2, 3}));
    EXPECT_TRUE(log.Records().empty());

    // Reads into the same record again. Place 1 keeps the 8 from the first read, not its original
    // default of 1, and the fifth element has no place and is dropped.
    ASSERT_TRUE(engine::FromJsonText(R"({"mLocks":[5,"x",7,6,1]})", read, "PlayerData"));
    EXPECT_EQ(read.mLocks, (std::array<int32_t, 4>{5, 8, 7, 6}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "member 'mLocks' has 5 elements for 4 places"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "member 'mLocks[1]' expects an integer; keeps 8"));
    // One warning for the length and one for the bad element.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST(JsonRecord, ReplacesListsAndMapsWithWhatTheTextHolds) {
    // Starts with filled lists and maps, because with empty ones replacing and merging would look
    // the same.
    PlayerData read = Filled();
    ASSERT_TRUE(
        engine::FromJsonText(R"({"mSlots":[],"mCounts":{"gem":1},"mSeen":[false]})", read, "PlayerData"));
    // An empty list is a value and clears the old one, unlike a missing member.
    EXPECT_TRUE(read.mSlots.empty());
    // The old "gold" entry has to go, and "gem" takes the new value.
    EXPECT_EQ(read.mCounts, (std::map<std::string, int32_t>{{"gem", 1}}));
    EXPECT_EQ(read.mSeen, std::vector<bool>{false});
}

TEST(JsonRecord, LeavesTheRecordAsItWasWhenTheTextIsNotAJsonObject) {
    // The first seven do not parse, among them text after the closing brace, a byte that is not
    // UTF-8 and a number too large for a double. The last three are valid JSON but no objects.
    const char* cases[] = {
        "",
        "{",
        R"({"mLevel":})",
        "not json",
        R"({"mLevel":1} trailing)",
        "{\"mName\":\"\xff\"}",
        R"({"mRate":1e999})",
        "[1,2]",
        "null",
        R"("text")",
    };
    for (const char* text : cases) {
        // Filled differs from the defaults, so both a partly read record and one reset to its
        // defaults would be caught.
        PlayerData read = Filled();
        engine::LogCapture log;
        EXPECT_FALSE(engine::FromJsonText(text, read, "PlayerData")) << text;
        EXPECT_EQ(read, Filled()) << text;
        ASSERT_EQ(log.Records().size(), 1u) << text;
        EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Warning);
        // With a start position of 0, rfind returns 0 only when the text begins with this prefix.
        EXPECT_EQ(log.Records()[0].text.rfind("PlayerData: ", 0), 0u) << log.Records()[0].text;
        EXPECT_NE(log.Records()[0].text.find("keeps its defaults"), std::string::npos)
            << log.Records()[0].text;
    }
}

TEST(JsonRecord, WritesTextThatIsNotUtf8WithReplacementCharacters) {
    PlayerData data;
    // The literal is split because the b would otherwise be taken as another hex digit of the
    // escape.
    data.mName =
        "a\xff"
        "b";
    // The bad byte becomes U+FFFD, and the letters on either side survive, so writing does not
    // fail on such a name.
    EXPECT_NE(engine::ToJsonText(data).find("\"mName\":\"a\xEF\xBF\xBD"
                                            "b\""),
              std::string::npos);
}

TEST(JsonRecord, ReadsFromAParsedJsonValue) {
    BoxData box;
    // Skips the parsing step, for callers that already hold a JSON value.
    FromJson(nlohmann::json::parse(R"({"mId":4,"mTime":1.5})"), box, "BoxData");
    EXPECT_EQ(box, (BoxData{4, 1.5f}));
    // ordered_json keeps members in the order they were added, whereas plain nlohmann::json sorts
    // them by key.
    nlohmann::ordered_json out;
    ToJson(out, box);
    EXPECT_EQ(out.dump(), R"({"mId":4,"mTime":1.5})");
}

}  // namespace
