/*
 * Drives the static record store through its whole cycle: a record is opened, given keys and
 * closed, then read back as raw text or through Load. Key-value records end up in PlayerPrefs,
 * where their exact text can be compared, while file records end up in the data folder beside a
 * twin whose name ends in "Back". The store is shared by all tests, so the fixture starts it on
 * the world's data folder before each one and stops its thread afterwards. The last tests cover
 * scrambling, background saves and a component that saves on key presses.
 */
#include "data/StorageExtension.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/StorageTestMono.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;
using StorageType = StorageExtension::StorageType;

namespace {

class StorageExtensionTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        // The world has to be set up first, because the store is pointed at the world's data
        // folder.
        StorageExtension::Init(DataDir());
    }
    void TearDown() override {
        // The thread is stopped while the world still stands, so that no background save is left
        // running when the data folder and the log go away.
        StorageExtension::StopThread();
        HeadlessWorld::TearDown();
    }

    // The record text of one key set through the text form.
    static std::string TextFormRecord(const char* value) {
        // Passing a const char* picks the overload that interprets the text, unlike a ready JSON
        // value. Closing the record is what puts it in PlayerPrefs, so the read has to come last.
        StorageExtension::BeginSaveJson("r", StorageType::KeyValue, false);
        StorageExtension::SetJsonData("k", value);
        StorageExtension::EndSaveJson("r");
        return PlayerPrefs::GetString("r");
    }

    std::string ReadFile(const std::string& path) {
        // Binary mode keeps every byte as stored, which matters because a scrambled file can hold
        // any byte value. A file that cannot be opened gives an empty string, so callers check
        // that the file exists first.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

struct TextRule {
    const char* text;
    const char* recordText;
};

}  // namespace

TEST_F(StorageExtensionTest, TurnsTextsIntoJsonValuesByTheTextRules) {
    const TextRule cases[] = {
        {"007", R"({"k": 7})"},
        {"1", R"({"k": 1})"},
        {"-2.5", R"({"k": -2.5})"},
        {"1e3", R"({"k": 1000})"},
        {"1|0|", R"({"k": "1|0|"})"},
        {"", R"({"k": ""})"},
        {"true", R"({"k": true})"},
        {"null", R"({"k": null})"},
        {"[1,2]", R"({"k": [1,2]})"},
        {R"({"a":1})", R"({"k": {"a": 1}})"},
        {R"("quoted \"x\" \\ \u0041")", R"({"k": "quoted \"x\" \\ A"})"},
        {"'single'", R"({"k": "single"})"},
        // A surrogate pair escaped is one character; a lone or reversed surrogate is none (U+FFFD).
        {R"("\uD83D\uDE00!")", "{\"k\": \"\xF0\x9F\x98\x80!\"}"},
        {R"("\uD800 x")", "{\"k\": \"\xEF\xBF\xBD x\"}"},
        {R"("\uDE00\uD83D")", "{\"k\": \"\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
        {R"("\u00e9\u4E2D \u12")", "{\"k\": \"\xC3\xA9\xE4\xB8\xAD \\\\u12\"}"},
        {"2026/03/14 17:30:00", R"({"k": "2026/03/14 17:30:00"})"},
        {"NaN", R"({"k": "NaN"})"},
        {"1234567890123456789", R"({"k": 1.23456789012346E+18})"},
        {"[not json]", R"({"k": "[not json]"})"},
    };
    for (const TextRule& c : cases) {
        EXPECT_EQ(TextFormRecord(c.text), c.recordText) << c.text;
    }
    // A null pointer is a legal argument and gives the same record as the text "null".
    EXPECT_EQ(TextFormRecord(nullptr), R"({"k": null})");
}

TEST_F(StorageExtensionTest, KeepsStringValuesOfTheValueFormUnparsed) {
    StorageExtension::BeginSaveJson("r", StorageType::KeyValue, false);
    // Wrapping the digits in a JSON value bypasses the text rules. As plain text they would be
    // read as a number and lose their leading zeros, the way "007" becomes 7.
    StorageExtension::SetJsonData("amount", nlohmann::ordered_json("0012345678901234567890"));
    StorageExtension::SetJsonData("n", 5);
    // Widened to double, 0.1f is about 0.10000000149, so the record can only show 0.1 if the value
    // is written with float precision.
    StorageExtension::SetJsonData("f", 0.1f);
    StorageExtension::SetJsonData("b", false);
    StorageExtension::EndSaveJson("r");
    // The keys appear in the order they were set. Sorted by name, "b" would come before "f" and
    // "n".
    EXPECT_EQ(PlayerPrefs::GetString("r"),
              R"({"amount": "0012345678901234567890","n": 5,"f": 0.1,"b": false})");
}

TEST_F(StorageExtensionTest, RefusesNumbersThatAreNotFinite) {
    StorageExtension::BeginSaveJson("r", StorageType::KeyValue, false);
    // JSON has no form for infinity or NaN. A refused value costs only its own key: the later
    // "good" is still accepted and the record still closes.
    StorageExtension::SetJsonData("bad", std::numeric_limits<double>::infinity());
    StorageExtension::SetJsonData("bad2", std::nanf(""));
    StorageExtension::SetJsonData("good", 2);
    StorageExtension::EndSaveJson("r");
    EXPECT_EQ(PlayerPrefs::GetString("r"), R"({"good": 2})");
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "'bad' is not a finite number"));
}

TEST_F(StorageExtensionTest, EscapesQuotesBackslashesAndControlCharactersSoTheRecordAlwaysParses) {
    // The byte 0xFF never occurs in valid UTF-8, so it is expected back as U+FFFD. The space after
    // \xff ends the hex escape, which would otherwise swallow the "e" of "end".
    const std::string awkward = "a\"b\\c\nd\x01 \xff end";
    StorageExtension::BeginSaveJson("r", StorageType::KeyValue, false);
    StorageExtension::SetJsonData("plain", "1_6|2_7|");
    // The key holds a quote too, so names need the same escaping as values.
    StorageExtension::SetJsonData("awk\"ward", nlohmann::ordered_json(awkward));
    StorageExtension::EndSaveJson("r");
    const std::string text = PlayerPrefs::GetString("r");
    // The first 21 characters run up to and including the comma after the first pair: 10 for the
    // brace, the name, the colon and the space, 10 for the quoted value, and 1 for the comma.
    EXPECT_EQ(text.substr(0, 21), R"({"plain": "1_6|2_7|",)") << "ordinary values are written as they stand";
    std::optional<nlohmann::json> loaded = StorageExtension::Load(StorageType::KeyValue, "r", "txt", false);
    ASSERT_TRUE(loaded.has_value()) << text;
    EXPECT_EQ((*loaded)["awk\"ward"], "a\"b\\c\nd\x01 \xEF\xBF\xBD end");
}

TEST_F(StorageExtensionTest, SetsKeysInTheRecordOpenedLast) {
    StorageExtension::BeginSaveJson("A", StorageType::KeyValue, false);
    StorageExtension::BeginSaveJson("B", StorageType::KeyValue, false);
    // SetJsonData takes no record name, so the key goes to B, the record opened last, although A
    // is open as well.
    StorageExtension::SetJsonData("k", "1");
    StorageExtension::EndSaveJson("A");
    // A record closed without any keys still writes an entry, an empty object.
    EXPECT_EQ(PlayerPrefs::GetString("A"), "{}");
    EXPECT_FALSE(PlayerPrefs::HasKey("B")) << "B stays open";
    StorageExtension::EndSaveJson("B");
    EXPECT_EQ(PlayerPrefs::GetString("B"), R"({"k": 1})");
}

TEST_F(StorageExtensionTest, AReopenedRecordKeepsItsFirstTypeAndFlag) {
    StorageExtension::BeginSaveJson("same", StorageType::KeyValue, false);
    StorageExtension::SetJsonData("k", "x");
    // Opening a name that is already open neither empties the record nor moves it. "k" survives,
    // "j" joins it, and the result still goes to PlayerPrefs.
    StorageExtension::BeginSaveJson("same", StorageType::FileIO, true);
    StorageExtension::SetJsonData("j", "y");
    StorageExtension::EndSaveJson("same");
    EXPECT_EQ(PlayerPrefs::GetString("same"), R"({"k": "x","j": "y"})");
    // This file would exist if the FileIO type of the second call had taken over.
    EXPECT_FALSE(fs::exists(DataDir() + "/same.txt"));
}

TEST_F(StorageExtensionTest, ClosingARecordThatIsNotOpenLogsAndWritesNothing) {
    StorageExtension::EndSaveJson("never");
    EXPECT_TRUE(Log().Has(LogLevel::Error, "StorageExtension error: EndSaveJson : never"));
    EXPECT_FALSE(PlayerPrefs::HasKey("never"));
}

TEST_F(StorageExtensionTest, LoadsNothingForMissingEmptyOrMalformedEntries) {
    EXPECT_FALSE(StorageExtension::Load(StorageType::KeyValue, "missing", "txt", false));
    PlayerPrefs::SetString("empty", "");
    EXPECT_FALSE(StorageExtension::Load(StorageType::KeyValue, "empty", "txt", false));
    // The first text is cut off and does not parse. The other three are valid JSON, but their top
    // level is not an object, so they are refused too.
    for (const char* bad : {"{\"a\": ", "[1,2]", "\"text\"", "12"}) {
        PlayerPrefs::SetString("bad", bad);
        // Every round uses the record name 'bad', so without clearing, the first warning would
        // satisfy the check in all later rounds.
        Log().Clear();
        EXPECT_FALSE(StorageExtension::Load(StorageType::KeyValue, "bad", "txt", false)) << bad;
        EXPECT_TRUE(Log().Has(LogLevel::Warning, "record 'bad' is not a JSON object")) << bad;
    }
}

TEST_F(StorageExtensionTest, AFileRecordWithoutItsMainFileLoadsFromTheBackupAndRestoresIt) {
    StorageExtension::BeginSaveJson("myTest", StorageType::FileIO, true);
    StorageExtension::SetJsonData("name", "tester");
    StorageExtension::SetJsonData("age", "29");
    // EndSaveJson is not called here: the update alone has to write the open record to disk.
    StorageExtension::NormalSaveUpdate();
    const std::string mainPath = DataDir() + "/myTest.txt";
    const std::string backPath = DataDir() + "/myTestBack.txt";
    ASSERT_TRUE(fs::exists(mainPath));
    // Main file and backup must match byte for byte, which is what lets either one stand in for
    // the other.
    EXPECT_EQ(ReadFile(mainPath), ReadFile(backPath));
    EXPECT_EQ(ReadFile(mainPath).find("tester"), std::string::npos) << "the file is scrambled";

    // With only the backup left, Load has to read that one and also write the main file again, as
    // the last check shows.
    fs::remove(mainPath);
    std::optional<nlohmann::json> loaded = StorageExtension::Load(StorageType::FileIO, "myTest", "txt", true);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ((*loaded)["name"], "tester");
    // The age was set as the text "29", so the text rules stored it as a number.
    EXPECT_EQ((*loaded)["age"], 29);
    EXPECT_TRUE(fs::exists(mainPath));
}

TEST_F(StorageExtensionTest, EmptyFilesLoadNothingWithTheirErrorTexts) {
    // The file exists but has no bytes, which is a different case from a missing file.
    std::ofstream(DataDir() + "/e.txt").close();
    EXPECT_FALSE(StorageExtension::Load(StorageType::FileIO, "e", "txt", false));
    EXPECT_TRUE(Log().Has(LogLevel::Error, "StorageExtension error: Load dont have data: e"));
    // There is no f.txt, so Load moves on to the backup and its message says "Load back".
    std::ofstream(DataDir() + "/fBack.txt").close();
    EXPECT_FALSE(StorageExtension::Load(StorageType::FileIO, "f", "txt", false));
    EXPECT_TRUE(Log().Has(LogLevel::Error, "StorageExtension error: Load back dont have data: f"));
}

TEST_F(StorageExtensionTest, AnUnreadableOrEndlesslyNestedRecordLoadsNothingWithOneLineNamingIt) {
    // A folder in the place of a file exists and yet cannot be read as one. "d" meets it at the
    // main path, while "g" has no main file and meets it at the backup.
    fs::create_directory(DataDir() + "/d.txt");
    fs::create_directory(DataDir() + "/gBack.txt");
    // The text is balanced JSON with 50000 arrays inside each other. It has to be refused for its
    // depth, since following it by recursion could use up the stack.
    PlayerPrefs::SetString("deep", "{\"a\": " + std::string(50000, '[') + std::string(50000, ']') + "}");
    struct Case {
        StorageType type;
        const char* name;
        LogLevel level;
        std::string words;
    };
    const Case cases[] = {
        {StorageType::FileIO, "d", LogLevel::Error, "cannot read " + DataDir() + "/d.txt (it is a folder)"},
        {StorageType::FileIO, "g", LogLevel::Error,
         "cannot read " + DataDir() + "/gBack.txt (it is a folder)"},
        {StorageType::KeyValue, "deep", LogLevel::Warning, "record 'deep': nests arrays and objects deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().Clear();
        EXPECT_FALSE(StorageExtension::Load(c.type, c.name, "txt", false));
        // Exactly one line is allowed, so a failed read must not be followed by a second message
        // such as the one for empty data.
        EXPECT_EQ(Log().Records().size(), 1u);
        EXPECT_TRUE(Log().Has(c.level, c.words));
    }
}

TEST_F(StorageExtensionTest, ScramblingTwiceRestoresTheTextAndALongTextReusesTheKey) {
    // Using one repeated letter means that differences between scrambled bytes can only come from
    // the key.
    const std::string text(50, 'a');
    std::vector<uint8_t> bytes(text.begin(), text.end());
    StorageExtension::Encrypt(bytes);
    const std::vector<uint8_t>& key = StorageExtension::mEncryptFactor;
    ASSERT_EQ(key.size(), 23u);
    // The key has 23 bytes, so positions 23 and 46 use key byte 0 again: 23 % 23 = 0 and 46 % 23 =
    // 0. Equal letters there scramble to equal bytes.
    EXPECT_EQ(bytes[23], bytes[0]);
    EXPECT_EQ(bytes[46], bytes[0]);
    EXPECT_NE(bytes[1], bytes[0]);
    StorageExtension::Decrypt(bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

TEST_F(StorageExtensionTest, TwoBackgroundSavesOfOneIdInAFrameWriteOnce) {
    // The counter is atomic because the callback may run on the store's background thread.
    std::atomic<int> calls{0};
    auto text = [&calls] {
        ++calls;
        return std::string(R"({"k": 1})");
    };
    StorageExtension::ThreadSave(1, text, "threaded", false, "txt");
    // The second request has the same id and comes before any update, so it must not lead to a
    // second call of the callback.
    StorageExtension::ThreadSave(1, text, "threaded", false, "txt");
    StorageExtension::MainThreadUpdate();
    StorageExtension::MainThreadUpdate();
    // Once the thread has stopped, the write must be complete, which makes it possible to check
    // the file and the counter without waiting.
    StorageExtension::StopThread();
    EXPECT_TRUE(fs::exists(DataDir() + "/threaded.txt"));
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(StorageExtensionTest, TheHarnessWritesItsFileRecordOnKeyAAndItsBackgroundSaveOnKeyS) {
    GameObject::Create("StorageTest")->AddComponent<StorageTestMono>();
    RunFrames(2);
    PressKey(KeyCode::A);
    // The file record is loaded straight after the key press, with no stop of the thread, so it
    // must be on disk by then.
    std::optional<nlohmann::json> record = StorageExtension::Load(StorageType::FileIO, "myTest", "txt", true);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ((*record)["age"], 29);
    PressKey(KeyCode::S);
    // The save on key S runs in the background. Stopping the thread first ensures that the file is
    // finished before Load reads it.
    StorageExtension::StopThread();
    std::optional<nlohmann::json> saved =
        StorageExtension::Load(StorageType::FileIO, "threadSaveTest", "txt", true);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["thread"], "saved");
}
