/*
 * Checks how a JSON file of preferences is read and put into a store. Read takes in the whole file
 * first and returns nothing, with a reason, if a single key cannot be stored. WriteTo is therefore
 * reached only with a complete set of values.
 */
#include "game/StartSave.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

std::optional<StartSave> ReadText(const std::string& text, std::string& why) {
    TempFolder folder;
    std::ofstream(folder.File("save.json")) << text;
    // The folder's scope ends here, so the returned save must not depend on the file any more.
    return StartSave::Read(folder.File("save.json"), why);
}

}  // namespace

TEST(StartSave, StoresNumbersAndTextsAsTheyStandAndObjectsAsTheirRecordText) {
    std::string why;
    const std::optional<StartSave> save = ReadText(
        R"({"level": 3, "volume": 0.25, "name": "Ada", "record": {"playLevel": 2, "coins": "1.5K"},
            "stamp": 1700000000000, "below": -7})",
        why);
    ASSERT_TRUE(save.has_value()) << why;
    // Top-level keys are counted; the nested object counts as one.
    EXPECT_EQ(save->Count(), 6u);
    const std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    save->WriteTo(*store);
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_FLOAT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("name"), "Ada");
    // The record is written out again and not copied: the space after its comma is gone. Sorted
    // keys would have put coins first.
    EXPECT_EQ(store->GetString("record"), R"({"playLevel": 2,"coins": "1.5K"})") << "keys in file order";
    // Too large for 32 bits, hence the long getter.
    EXPECT_EQ(store->GetLong("stamp"), 1700000000000);
    EXPECT_EQ(store->GetInt("below"), -7);
}

TEST(StartSave, RefusesAFileThatIsNoObjectOfPreferencesAndSaysWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    // One bad key refuses the whole file, even next to a good one as with 'sound'. The last number
    // is 2^64 - 1, which is past the signed 64-bit range.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object of preference keys"},
        {"{\"level\": ", "not JSON"},
        {R"({"level": 1, "sound": true})", "key 'sound' holds boolean"},
        {R"({"list": [1, 2]})", "key 'list' holds array"},
        {R"({"gone": null})", "key 'gone' holds null"},
        {R"({"huge": 18446744073709551615})", "key 'huge' holds a whole number beyond 64 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(ReadText(c.text, why).has_value());
        // Looks for a part of the reason, so the message may carry more detail around it.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::string why;
    EXPECT_FALSE(StartSave::Read("/nonexistent/save.json", why).has_value());
    EXPECT_FALSE(why.empty());
}
