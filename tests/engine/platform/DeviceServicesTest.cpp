/*
 * Exercises the desktop device services against a real environment, file system and child process,
 * and then the scripted services that stand in for them in tests. The desktop tests steer the code
 * from outside: ScopedEnvironment controls the locale and home variables, TempFolder gives each
 * data folder a private place, and RecordingOpener plays the browser. Opening an address is
 * asynchronous, so those tests must wait for the opener's output file before they judge the
 * result. Warnings are observed through a LogCapture that has to exist before the call under test.
 */
#include "engine/platform/DeviceServices.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, because the iterator over a
// failed stream equals the end iterator at once.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // nullopt keeps "was not set" apart from "was set to an empty text", so the destructor
            // can restore either state exactly.
            saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            // Every listed variable starts out unset, so the developer's own locale or home folder
            // cannot influence a case.
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    // A copy would restore the same variables a second time, possibly over values set since.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The variables are asked in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and an empty one
// counts as not set. With LANGUAGE "zh_CN:en_US" and LC_ALL "en_US.UTF-8" the first entry of
// LANGUAGE wins and gives simplified Chinese. The language part has to match as a whole, so
// "zhx_CN" is Unknown. For Chinese, TW, HK and Hant select the traditional script, while a bare
// "zh" is simplified.
TEST(DesktopDeviceServices, TakesTheLanguageFromTheFirstLocaleVariableSet) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {nullptr, nullptr, nullptr, "zh_SG", SystemLanguage::ChineseSimplified},
        {nullptr, nullptr, nullptr, "zh", SystemLanguage::ChineseSimplified},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {nullptr, nullptr, nullptr, "zh_HK.Big5-HKSCS", SystemLanguage::ChineseTraditional},
        {nullptr, nullptr, nullptr, "zh-Hant", SystemLanguage::ChineseTraditional},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", SystemLanguage::English},
        {nullptr, nullptr, nullptr, "en", SystemLanguage::English},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", SystemLanguage::Unknown},
        {nullptr, nullptr, nullptr, "C.UTF-8", SystemLanguage::Unknown},
        {nullptr, nullptr, nullptr, "zhx_CN", SystemLanguage::Unknown},
        {nullptr, nullptr, nullptr, nullptr, SystemLanguage::Unknown},
        {nullptr, nullptr, "zh_TW", "en_US.UTF-8", SystemLanguage::ChineseTraditional},
        {nullptr, "en_GB.UTF-8", "zh_CN", "zh_CN", SystemLanguage::English},
        {"zh_CN:en_US", "en_US.UTF-8", nullptr, nullptr, SystemLanguage::ChineseSimplified},
        {"", "", "", "zh_TW", SystemLanguage::ChineseTraditional},
    };
    ScopedEnvironment environment{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    TempFolder dir;
    // Built once, before the loop changes the environment, so the cases pass only if Language()
    // reads the variables at each call.
    const DesktopDeviceServices services(dir.File("data"));
    for (const Case& c : cases) {
        const std::pair<const char*, const char*> variables[] = {
            {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        std::string trace;
        for (const auto& [name, value] : variables) {
            if (value != nullptr) {
                setenv(name, value, 1);
                trace += std::string(name) + "=" + value + " ";
            } else {
                // Clears what an earlier case may have set; otherwise its value could win over the
                // variable this case is about.
                unsetenv(name);
            }
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(services.Language(), c.expected);
    }
}

TEST(DesktopDeviceServices, CreatesItsDataFolderWhereverItIsPlaced) {
    struct Case {
        const char* name;
        const char* xdgDataHome;  // relative to the test folder unless it is "relative/..."
        const char* given;        // the constructor's data dir, relative to the test folder
        const char* expected;
    };
    const Case cases[] = {
        {"given folder", nullptr, "deep/er/data", "deep/er/data"},
        {"xdg data home", "xdg", nullptr, "xdg/lanekeep"},
        {"no xdg data home", nullptr, nullptr, "home/.local/share/lanekeep"},
        {"relative xdg data home is ignored", "relative/xdg", nullptr, "home/.local/share/lanekeep"},
    };
    ScopedEnvironment environment{"XDG_DATA_HOME", "HOME"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root per case, so a folder made by one case cannot satisfy the is_directory check
        // of the next.
        TempFolder dir;
        setenv("HOME", dir.File("home").c_str(), 1);
        if (c.xdgDataHome == nullptr) {
            unsetenv("XDG_DATA_HOME");
        } else {
            // rfind with position 0 matches only at the very start, so this is a "starts with"
            // test. Such a value goes into the environment as it stands, while "xdg" becomes an
            // absolute path below the test folder.
            const std::string xdg = std::string(c.xdgDataHome).rfind("relative", 0) == 0
                                        ? std::string(c.xdgDataHome)
                                        : dir.File(c.xdgDataHome);
            setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        }
        // When no folder is given the services choose one from the environment: first an absolute
        // XDG_DATA_HOME, then HOME with ".local/share" appended.
        const DesktopDeviceServices services(c.given != nullptr ? dir.File(c.given) : std::string());
        const std::string path = services.PersistentDataPath();
        EXPECT_EQ(path, dir.File(c.expected));
        EXPECT_TRUE(fs::is_directory(path));
    }
    // A relative XDG_DATA_HOME must be skipped entirely, not merely left out of the returned path,
    // so nothing may appear in the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

// An opener that writes its argument count and arguments to a file, so a test sees what a browser would get.
class RecordingOpener {
public:
    // The script prints the argument count and then each argument on its own line, so a single
    // argument u is recorded as "1\nu\n". It writes to a ".tmp" file and renames it afterwards:
    // the output name therefore appears only once the content is complete, and Ran() can treat its
    // existence as "finished".
    RecordingOpener() : script_(dir_.File("opener")), output_(dir_.File("opened")) {
        std::ofstream out(script_);
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << output_ << ".tmp' && mv '" << output_
            << ".tmp' '" << output_ << "'\n";
        // Closing flushes the script before anything runs it; Linux can also refuse to execute a
        // file that is still open for writing.
        out.close();
        // A newly written file has no execute permission, and the opener is started as a program.
        fs::permissions(script_, fs::perms::owner_all);
    }
    const std::string& Script() const { return script_; }
    std::string DataDir() const { return dir_.File("data"); }
    bool Ran() const { return fs::exists(output_); }
    // Waits (boundedly) for the opener to finish and returns what it recorded.
    std::string Recorded() const {
        // At most 1000 waits of 10 ms, about ten seconds. If the opener never runs, the result is
        // an empty text and the caller's comparison fails instead of hanging.
        for (int i = 0; i < 1000 && !Ran(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadText(output_);
    }

private:
    // Must stay the first member: script_ and output_ are initialised from it, and members are
    // built in declaration order.
    TempFolder dir_;
    std::string script_;
    std::string output_;
};

TEST(DesktopDeviceServices, HandsAWebAddressToTheOpenerAsOneArgument) {
    RecordingOpener opener;
    DesktopDeviceServices services(opener.DataDir(), opener.Script());
    // Full of characters a shell would act on: quotes, an ampersand, a pipe, and two forms of
    // command substitution that would create a file named "pwned". Arriving unchanged as one
    // argument means no shell has interpreted it.
    const std::string url = "https://example.invalid/privacy?a=1&b='2'\";$(id>pwned)|x`id>pwned`";
    LogCapture log;
    services.OpenURL(url);
    EXPECT_EQ(opener.Recorded(), "1\n" + url + "\n");
    EXPECT_TRUE(log.Records().empty());
    // Meaningful only after Recorded() has waited for the opener; checked earlier, the file might
    // simply not exist yet.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(DesktopDeviceServices, RefusesAddressesThatAreNotPlainWebPages) {
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.invalid/",
        "mailto:someone@example.invalid",
        "",
        "http://",
        "httpx://example.invalid",
        "-https://example.invalid",
        "https://example.invalid/a b",
        "https://example.invalid/\nsecond line",
    };
    RecordingOpener opener;
    DesktopDeviceServices services(opener.DataDir(), opener.Script());
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        // One capture per address, so the count of 1 shows that each refusal logs its own single
        // warning.
        LogCapture log;
        services.OpenURL(url);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "refused"));
    }
    // The scheme is compared without regard to case, so an upper-case address is still accepted.
    EXPECT_TRUE(DesktopDeviceServices::IsOpenableUrl("HTTP://EXAMPLE.INVALID/"));
    // The opener runs asynchronously: one accepted address afterwards proves the refused ones never ran it.
    services.OpenURL("http://example.invalid/");
    EXPECT_EQ(opener.Recorded(), "1\nhttp://example.invalid/\n");
}

TEST(DesktopDeviceServices, LogsWhenTheOpenerCannotBeStarted) {
    TempFolder dir;
    DesktopDeviceServices services(dir.File("data"), dir.File("no-such-opener"));
    LogCapture log;
    services.OpenURL("https://example.invalid/");
    // There is no wait here, so the failure to start must already be logged when OpenURL returns.
    // The warning names the program that could not be run.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no-such-opener"));
}

TEST(DesktopDeviceServices, KeepsOneRandomDeviceIdentifierPerDataFolder) {
    TempFolder dir;
    // The services object is a temporary that is gone at the end of the statement. The equal
    // identifier two lines of checks later can therefore come only from the data folder, not from
    // memory.
    const std::string first = DesktopDeviceServices(dir.File("one")).DeviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    // Together with the size check this fixes the format: exactly 32 lower-case hexadecimal
    // digits.
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DesktopDeviceServices(dir.File("one")).DeviceUniqueIdentifier(), first);
    EXPECT_NE(DesktopDeviceServices(dir.File("two")).DeviceUniqueIdentifier(), first);
}

TEST(DesktopDeviceServices, ReplacesADamagedDeviceIdentifierFile) {
    TempFolder dir;
    // Opening an output file does not create its parent folders, so the data folder has to exist
    // before the damaged file is planted.
    fs::create_directories(dir.File("data"));
    std::ofstream(dir.File("data/device_id")) << "not-an-id";
    LogCapture log;
    const std::string id = DesktopDeviceServices(dir.File("data")).DeviceUniqueIdentifier();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "device_id"));
    EXPECT_EQ(id.size(), 32u);
    // The new identifier is written back with a line end, replacing the bad text. Without this,
    // each start would warn again and hand out another identifier.
    EXPECT_EQ(ReadText(dir.File("data/device_id")), id + "\n");
    EXPECT_EQ(DesktopDeviceServices(dir.File("data")).DeviceUniqueIdentifier(), id);
}

TEST(DesktopDeviceServices, KeepsTheClipboardAndQuitRequestInMemory) {
    TempFolder dir;
    DesktopDeviceServices services(dir.File("data"));
    services.SetClipboard("gift code 汉字");
    EXPECT_EQ(services.Clipboard(), "gift code 汉字");
    EXPECT_FALSE(services.QuitRequested());
    services.Quit();
    EXPECT_TRUE(services.QuitRequested());
    // The test sets neither of these: the desktop services report a local network and the Linux
    // player by themselves.
    EXPECT_EQ(services.Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(services.Platform(), RuntimePlatform::LinuxPlayer);
}

TEST(ScriptedDeviceServices, AnswersWhatTheTestSetAndRecordsWhatTheGameAsked) {
    TempFolder dir;
    ScriptedDeviceServices services;
    EXPECT_EQ(services.PersistentDataPath(), "");
    services.SetPlatform(RuntimePlatform::Android);
    services.SetLanguage(SystemLanguage::ChineseSimplified);
    services.SetReachability(NetworkReachability::NotReachable);
    // Nobody has created this nested folder, so the scripted services must do it, as the desktop
    // ones do for theirs.
    services.SetPersistentDataPath(dir.File("scripted/data"));
    services.SetDeviceModel("Phone 9");
    services.SetDeviceUniqueIdentifier("id-1");

    EXPECT_EQ(services.Platform(), RuntimePlatform::Android);
    EXPECT_EQ(services.Language(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(services.Reachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(services.PersistentDataPath(), dir.File("scripted/data"));
    EXPECT_TRUE(fs::is_directory(dir.File("scripted/data")));
    EXPECT_EQ(services.DeviceModel(), "Phone 9");
    EXPECT_EQ(services.DeviceUniqueIdentifier(), "id-1");

    services.OpenURL("https://example.invalid/a");
    // The scripted device records any address as given, including a mailto address that the
    // desktop services refuse. A test can thus see exactly what the game asked for.
    services.OpenURL("mailto:x@example.invalid");
    services.Vibrate();
    services.Vibrate();
    EXPECT_EQ(services.OpenedUrls(),
              (std::vector<std::string>{"https://example.invalid/a", "mailto:x@example.invalid"}));
    EXPECT_EQ(services.VibrationCount(), 2);

    EXPECT_FALSE(services.QuitRequested());
    services.Quit();
    EXPECT_TRUE(services.QuitRequested());
    EXPECT_EQ(services.QuitRequestCount(), 1);
    // Withdraws the request so that one scripted device can go through several quit scenarios.
    services.ClearQuit();
    EXPECT_FALSE(services.QuitRequested());
}

}  // namespace
}  // namespace engine
