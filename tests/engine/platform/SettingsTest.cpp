/*
 * Checks how settings are merged from two settings.json files, read by dotted key and described in
 * the log. Load reads the content folder's file first and lays the data folder's file over it; the
 * typed getters then return the merged value or the caller's default. The merged values, the
 * secret keys and the record of keys that have already warned are static state, so tests reset it
 * when they finish. Most tests also count log lines, because a bad file or value should cost one
 * line and must not disturb the rest. A LogCapture sees only what is logged while it exists, so
 * its place relative to Load matters.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A content folder and a data folder, each of which may hold a settings.json.
class SettingsFiles : public ::testing::Test {
protected:
    // Write opens files without creating folders, so both must exist first. GoogleTest builds a
    // new fixture for each test, which gives each one its own empty root.
    void SetUp() override {
        fs::create_directories(ContentDir());
        fs::create_directories(DataDir());
    }
    // Settings outlive the fixture, so values and secret keys would otherwise leak into the next
    // test.
    void TearDown() override { Settings::Reset(); }

    std::string ContentDir() const { return root_.File("content"); }
    std::string DataDir() const { return root_.File("data"); }
    std::string ContentFile() const { return ContentDir() + "/settings.json"; }
    std::string DataFile() const { return DataDir() + "/settings.json"; }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Load reads it. An existing file is overwritten.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    void Load() { Settings::Load(ContentDir(), DataDir()); }

    TempFolder root_;
};

// Objects are merged and not replaced: the data file gives only time.url, so time.headUrl and
// retries keep their content values. Members known only to the data file, such as extra.name, are
// added.
TEST_F(SettingsFiles, OverlaysTheDataFolderFileMemberByMember) {
    Write(ContentFile(),
          R"({"retries": 3, "time": {"url": "https://a.invalid/now", "headUrl": "https://a.invalid/"},
                            "debug": false})");
    Write(DataFile(),
          R"({"time": {"url": "https://b.invalid/now"}, "extra": {"name": "added"}, "debug": true})");
    LogCapture log;
    Load();
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(Settings::GetString("time.url"), "https://b.invalid/now");
    EXPECT_EQ(Settings::GetString("time.headUrl"), "https://a.invalid/");
    EXPECT_EQ(Settings::GetInt("retries"), 3);
    EXPECT_TRUE(Settings::GetBool("debug"));
    EXPECT_EQ(Settings::GetString("extra.name"), "added");
}

// A flat "ads.appKey" and a nested appKey inside "ads" name the same setting, so either form can
// override the other. Here the nested k2 replaces the flat k1, and the flat r2 replaces the nested
// r1.
TEST_F(SettingsFiles, ReadsNestedAndFlatDottedKeysAlike) {
    Write(ContentFile(), R"({"ads.appKey": "k1", "ads": {"placement": {"reward": "r1"}}, "limit": 2.5})");
    Write(DataFile(), R"({"ads": {"appKey": "k2"}, "ads.placement.reward": "r2"})");
    LogCapture log;
    Load();
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(Settings::GetString("ads.appKey"), "k2");
    EXPECT_EQ(Settings::GetString("ads.placement.reward"), "r2");
    EXPECT_DOUBLE_EQ(Settings::GetDouble("limit"), 2.5);

    // Includes paths that run on through a string ("ads.appKey.deeper") or a number ("limit.x")
    // and one with an empty part. They all count as absent: the default comes back and nothing is
    // logged, unlike a member of the wrong type.
    for (const char* key : {"ads.missing", "nothing", "ads.appKey.deeper", "limit.x", "ads..appKey"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Settings::Has(key));
        EXPECT_EQ(Settings::GetString(key, "default"), "default");
    }
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(SettingsFiles, GivesTheDefaultAndWarnsOnceForAMemberOfTheWrongType) {
    Write(ContentFile(), R"({"whole": 3, "wholeAsFloat": 3.0, "fraction": 3.5, "huge": 1e12, "negative": -7,
                            "text": "3", "flag": true, "nested": {"n": 1}})");
    Load();
    struct Case {
        const char* key;
        const char* read;  // int, double, bool or string
        // A json value can hold a result of each of the four getters, so one table and one
        // comparison serve them all.
        json expected;
        bool warns;
    };
    // An int read accepts 3.0, which has no fraction, but not 3.5, nor 1e12, which lies beyond the
    // 32-bit limit of 2147483647. A whole number may be read as a double. Nothing is converted
    // between text, numbers and flags: "3" is no number and 3 is neither a flag nor a text.
    const Case cases[] = {
        {"whole", "int", 3, false},         {"wholeAsFloat", "int", 3, false},
        {"negative", "int", -7, false},     {"fraction", "int", -1, true},
        {"huge", "int", -1, true},          {"text", "int", -1, true},
        {"whole", "double", 3.0, false},    {"text", "double", -1.0, true},
        {"flag", "bool", true, false},      {"whole", "bool", false, true},
        {"text", "string", "3", false},     {"whole", "string", "none", true},
        {"nested", "string", "none", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " as " + c.read);
        Load();  // forgets which keys warned already
        // Created after Load, so only warnings from the reads below are counted.
        LogCapture log;
        json got;
        // Reads the same key twice: both must give the same value, while the warning may appear
        // only the first time.
        for (int read = 0; read < 2; ++read) {
            const std::string kind = c.read;
            if (kind == "int") got = Settings::GetInt(c.key, -1);
            if (kind == "double") got = Settings::GetDouble(c.key, -1.0);
            if (kind == "bool") got = Settings::GetBool(c.key, false);
            if (kind == "string") got = Settings::GetString(c.key, "none");
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_TRUE(log.Has(LogLevel::Warning, ContentFile()));
            EXPECT_TRUE(log.Has(LogLevel::Warning, "'" + std::string(c.key) + "'"));
            // The warning quotes the default in use. A text is shown bare, as in "using none",
            // whereas dump() would put it in quotes; numbers and flags are shown in their JSON
            // form, such as "using -1".
            EXPECT_TRUE(log.Has(
                LogLevel::Warning,
                "using " + (c.expected.is_string() ? c.expected.get<std::string>() : c.expected.dump())));
        }
    }
}

// A clash is settled while loading: the content value fixes the type, and the data value is
// dropped with a warning. That holds for a number against a string and for an object against a
// string. The member "rate" has no counterpart in the content, so it is accepted.
TEST_F(SettingsFiles, KeepsTheContentValueWhenTheDataFileGivesAnotherType) {
    Write(ContentFile(), R"({"port": 80, "time": {"url": "https://a.invalid/"}})");
    Write(DataFile(), R"({"port": "eighty", "time": "https://b.invalid/", "rate": 0.5})");
    LogCapture log;
    Load();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, DataFile() + ": 'port' should be a number, not a string; keeps 80"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, DataFile() + ": 'time'"));
    EXPECT_EQ(Settings::GetInt("port"), 80);
    EXPECT_EQ(Settings::GetString("time.url"), "https://a.invalid/");

    // Removes the two overlay warnings, so the check below can match only the one caused by
    // reading 0.5 as an int. That warning names the data file, so the origin of each value is
    // remembered after the merge.
    log.Clear();
    EXPECT_EQ(Settings::GetInt("rate", 4), 4);
    EXPECT_TRUE(log.Has(LogLevel::Warning, DataFile() + ": 'rate'"));
}

TEST_F(SettingsFiles, FallsBackOnAMalformedOrMissingFileWithOneLine) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        const char* data;
        LogLevel level;
        bool namesDataFile;
        const char* expectedUrl;
    };
    // A broken file is ignored as a whole and the other one still counts. In the first case the
    // url is present but followed by a stray comma, so the read yields the default "d". A missing
    // content file is only an Info line.
    const Case cases[] = {
        {"malformed content", R"({"time": {"url": "https://a.invalid/",})", nullptr, LogLevel::Warning, false,
         "d"},
        {"content not an object", R"(["https://a.invalid/"])", nullptr, LogLevel::Warning, false, "d"},
        {"missing content", nullptr, R"({"time": {"url": "https://b.invalid/"}})", LogLevel::Info, false,
         "https://b.invalid/"},
        {"malformed data", R"({"time": {"url": "https://a.invalid/"}})",
         "{\"time\": {\"url\": ", LogLevel::Warning, true, "https://a.invalid/"},
        {"data not an object", R"({"time": {"url": "https://a.invalid/"}})", "42", LogLevel::Warning, true,
         "https://a.invalid/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case would otherwise stand in for one this case wants
        // missing.
        fs::remove(ContentFile());
        fs::remove(DataFile());
        if (c.content != nullptr) Write(ContentFile(), c.content);
        if (c.data != nullptr) Write(DataFile(), c.data);
        LogCapture log;
        Load();
        EXPECT_EQ(log.Records().size(), 1u);
        EXPECT_TRUE(log.Has(c.level, c.namesDataFile ? DataFile() : ContentFile()));
        EXPECT_EQ(Settings::GetString("time.url", "d"), c.expectedUrl);
    }

    // A missing data file is normal and logs nothing, in contrast to a missing content file.
    fs::remove(DataFile());
    Write(ContentFile(), R"({"time": {"url": "https://a.invalid/"}})");
    LogCapture log;
    Load();
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(SettingsFiles, AnUnreadableOrTooDeeplyNestedFileCostsOneLineAndNotTheRest) {
    std::string deepArrays = R"({"time": {"url": "https://a.invalid/"}, "deep": )";
    // Brackets balance and the text is valid JSON, so only its depth can be the reason to refuse
    // it. Unbounded recursion over 50000 levels could exhaust the stack.
    deepArrays += std::string(50000, '[') + std::string(50000, ']') + "}";
    std::string deepObjects;
    for (int i = 0; i < 50000; ++i)
        deepObjects += R"({"a": )";
    deepObjects += "1" + std::string(50000, '}');
    // This key nests nothing in the JSON itself; the depth arises only when its dots are split
    // into levels, so a limit on the parser alone would not catch it.
    std::string dottedKey = "a";
    for (int i = 0; i < 50000; ++i)
        dottedKey += ".a";
    const std::string content = R"({"time": {"url": "https://a.invalid/"}})";
    const std::string folder;  // an empty text stands for a folder in the file's place

    struct Case {
        const char* name;
        std::string content;
        std::string data;
        bool namesDataFile;
        const char* words;
        const char* expectedUrl;
    };
    // The depth limit works on two scales. JSON nested too deeply discards its whole file, so the
    // url beside the deep arrays is lost and "d" comes back. A key with too many dotted parts is
    // dropped alone, and the time.url next to it still overrides the content.
    const Case cases[] = {
        {"content file is a folder", folder, R"({"time": {"url": "https://b.invalid/"}})", false, "folder",
         "https://b.invalid/"},
        {"data file is a folder", content, folder, true, "folder", "https://a.invalid/"},
        {"content nested 50000 arrays deep", deepArrays, "{}", false, "64 levels", "d"},
        {"data nested 50000 objects deep", content, deepObjects, true, "64 levels", "https://a.invalid/"},
        {"data key of 50000 dotted parts", content,
         "{\"" + dottedKey + "\": 1, \"time.url\": \"https://b.invalid/\"}", true, "64 levels",
         "https://b.invalid/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : {ContentFile(), DataFile()}) {
            // The previous case may have left either a file or a folder under this name;
            // remove_all handles both and accepts a missing path.
            fs::remove_all(file);
            const std::string& text = file == ContentFile() ? c.content : c.data;
            if (text.empty()) {
                fs::create_directory(file);
            } else {
                Write(file, text);
            }
        }
        LogCapture log;
        Load();
        EXPECT_EQ(log.Records().size(), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.namesDataFile ? DataFile() : ContentFile()));
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.words));
        EXPECT_EQ(Settings::GetString("time.url", "d"), c.expectedUrl);
    }
}

// Naming a key as secret covers everything below it, so "billing" hides billing.token. A parent
// that is not listed stays readable with only its secret members masked, as the description of
// "ads" shows.
TEST_F(SettingsFiles, NeverShowsASecretValueInTheLog) {
    Write(ContentFile(), R"({"secretKeys": ["ads.appKey", "billing"],
                            "ads": {"appKey": "s3cr3t-content", "placement": "public-id"},
                            "billing": {"token": "s3cr3t-token"}})");
    Write(DataFile(), R"({"ads": {"appKey": "s3cr3t-data"}})");
    LogCapture log;
    Load();
    EXPECT_EQ(Settings::GetString("ads.appKey"), "s3cr3t-data");
    EXPECT_EQ(Settings::Describe("ads.appKey"), "***");
    EXPECT_EQ(Settings::Describe("billing.token"), "***");
    EXPECT_EQ(Settings::Describe("ads.placement"), "public-id");
    EXPECT_EQ(Settings::Describe("ads"), R"({"appKey":"***","placement":"public-id"})");
    EXPECT_EQ(Settings::Describe("nothing"), "(unset)");
    EXPECT_TRUE(Settings::IsSecret("billing.token"));
    EXPECT_FALSE(Settings::IsSecret("ads"));

    // The empty key describes the whole tree. The second check guards against passing by masking
    // or omitting everything.
    const std::string everything = Settings::Describe("");
    EXPECT_EQ(everything.find("s3cr3t"), std::string::npos) << everything;
    EXPECT_NE(everything.find("public-id"), std::string::npos);

    // The warnings that show values: a wrong-typed read, a clashing overlay, and a syntax error right after
    // a secret in a hand-edited file.
    EXPECT_EQ(Settings::GetInt("ads.appKey", 5), 5);
    EXPECT_EQ(Settings::GetBool("billing.token"), false);
    // A number against the content's string is a type clash, whose warning would normally quote
    // the value that is kept, here a secret one.
    Write(DataFile(), R"({"ads": {"appKey": 12}})");
    Load();
    // The string is never closed, so the parser fails while the secret is the last thing it has
    // read. A parser's own message could quote that text, which is why it must not be logged as it
    // stands.
    Write(DataFile(), R"({"ads": {"appKey": "s3cr3t-typo)");
    Load();
    // One warning each from the int read, the bool read, the type clash and the syntax error.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    for (const LogRecord& record : log.Records()) {
        EXPECT_EQ(record.text.find("s3cr3t"), std::string::npos) << record.text;
    }
    // The default 5 is masked too, since a default for a secret key may be just as sensitive.
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "'ads.appKey' should be a whole number in 32-bit range, not a string; using ***"));
}

TEST_F(SettingsFiles, SetReplacesOneValueForATest) {
    Write(ContentFile(), R"({"time": {"url": "https://a.invalid/", "headUrl": "https://a.invalid/head"}})");
    Load();
    Settings::Set("time.url", "https://test.invalid/");
    // None of the parents exist yet; Set creates the objects along the path.
    Settings::Set("new.deep.value", 7);
    // Secret keys are an ordinary setting, and changing them by Set takes effect at once:
    // new.deep.value is masked although it was stored before.
    Settings::Set("secretKeys", json::array({"new.deep"}));
    EXPECT_EQ(Settings::GetString("time.url"), "https://test.invalid/");
    EXPECT_EQ(Settings::GetString("time.headUrl"), "https://a.invalid/head");
    EXPECT_EQ(Settings::GetInt("new.deep.value"), 7);
    EXPECT_EQ(Settings::Describe("new.deep.value"), "***");

    Settings::Reset();
    EXPECT_FALSE(Settings::Has("time.url"));
    // Reset forgets the secret keys along with the values.
    EXPECT_FALSE(Settings::IsSecret("new.deep"));
}

TEST(Settings, ShipsNoTimeServerAndSecretAppKeysInTheContent) {
    const char* content = std::getenv("LANEKEEP_CONTENT");
    // ASSERT ends the test here, so a null pointer never reaches Load.
    ASSERT_NE(content, nullptr) << "LANEKEEP_CONTENT names the content folder";
    LogCapture log;
    // Loads the shipped content without a data folder, so no local override can change the
    // outcome. Leaving that folder out must not log a line either.
    Settings::Load(content, "");
    EXPECT_TRUE(log.Records().empty());
    EXPECT_TRUE(Settings::Has("time.headUrl"));
    // The default "unset" would come back for an absent key, so the comparison tells a key that is
    // present from one that is missing.
    EXPECT_EQ(Settings::GetString("time.headUrl", "unset"), "");
    EXPECT_EQ(Settings::GetString("time.url", "unset"), "");
    EXPECT_TRUE(Settings::IsSecret("ads.appKey"));
    EXPECT_TRUE(Settings::IsSecret("analytics.appKey"));
    // This test does not use the fixture, so it has to clear the shared settings itself.
    Settings::Reset();
}

}  // namespace
}  // namespace engine
