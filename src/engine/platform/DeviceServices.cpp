/*
 * Answers the game's questions about a desktop machine from environment variables, the user
 * database and uname, and keeps a device identifier in the player's data folder. The folder is
 * chosen once, at construction; PersistentDataPath creates it on demand, and
 * DeviceUniqueIdentifier relies on that before it reads or writes its file. Failures to create the
 * folder, store the identifier or start the URL opener are logged, and the call still returns.
 * Some const methods fill cached members without a lock, so one object must not be called from
 * several threads at once.
 */
#include "engine/platform/DeviceServices.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolderName = "lanekeep";
constexpr const char* kDeviceIdFile = "device_id";
constexpr size_t kDeviceIdLength = 32;

// Goes through unsigned char because std::tolower is undefined for negative values, which bytes
// above 0x7f become where char is signed.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home != nullptr && home[0] != '\0') return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // The call can return 0 and still find no entry, so found is checked as well. pw_dir points
    // into the local buffer and is copied into the returned string before that goes away.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

// The XDG base-directory rule: XDG_DATA_HOME when set to an absolute path, else ~/.local/share.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / kDataFolderName).string();
    const std::string home = HomeFolder();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / kDataFolderName).string();
    std::error_code ec;
    const fs::path fallback = fs::temp_directory_path(ec) / kDataFolderName;
    Log::Warning("device: no home folder; keeping the player's files in " + fallback.string());
    return fallback.string();
}

// Accepts exactly what NewDeviceId makes: 32 lower-case hexadecimal digits. std::isxdigit also
// takes A to F, hence the separate upper-case test.
bool IsDeviceId(std::string_view text) {
    if (text.size() != kDeviceIdLength) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Not engine::Random: that one is seeded for replays, and two devices must never share an identifier.
std::string NewDeviceId() {
    uint64_t halves[2] = {0, 0};
    try {
        std::random_device device;
        // A draw gives 32 bits, so each half takes two: one for the upper bits and one for the
        // lower.
        for (uint64_t& half : halves)
            half = (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: mix the clock and the process id, still unlikely to repeat across devices.
        uint64_t seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                        (static_cast<uint64_t>(getpid()) << 40);
        std::mt19937_64 generator(seed);
        for (uint64_t& half : halves)
            half = generator();
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (uint64_t half : halves) {
        // Shifts of 60, 56, down to 0 give 16 digits per half, highest first. Leading zeros are
        // kept, so the length is always the 32 that IsDeviceId demands.
        for (int shift = 60; shift >= 0; shift -= 4)
            id += kHex[(half >> shift) & 0xf];
    }
    return id;
}

}  // namespace

DeviceServices::~DeviceServices() = default;

// The default folder is worked out here once; later changes to the environment do not move it.
DesktopDeviceServices::DesktopDeviceServices(std::string dataDir, std::string urlOpener)
    : dataDir_(dataDir.empty() ? DefaultDataDir() : std::move(dataDir)), urlOpener_(std::move(urlOpener)) {}

RuntimePlatform DesktopDeviceServices::Platform() const {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string DesktopDeviceServices::PersistentDataPath() const {
    std::error_code ec;
    // An existing folder is no error, so this can run on every call and brings back a folder
    // deleted meanwhile. The warning is given once per object, and the path is returned even when
    // creation failed.
    fs::create_directories(dataDir_, ec);
    if (ec && !warnedDataPath_) {
        warnedDataPath_ = true;
        Log::Warning("device: cannot create the data folder " + dataDir_ + ": " + ec.message());
    }
    return dataDir_;
}

SystemLanguage DesktopDeviceServices::LanguageOfLocale(std::string_view locale) {
    // "zh_Hant_HK.UTF-8" splits at index 2 into the language "zh" and the region "hant_hk", which
    // is traditional by its script. Plain "zh" has no separator, so the whole text is the
    // language, the region stays empty and the result is simplified.
    const size_t languageEnd = locale.find_first_of("_-.@");
    const std::string language = Lower(locale.substr(0, languageEnd));
    if (language == "en") return SystemLanguage::English;
    if (language != "zh") return SystemLanguage::Unknown;
    std::string region;
    // Only "_" or "-" starts a region; after "." comes an encoding and after "@" a modifier.
    if (languageEnd != std::string_view::npos && (locale[languageEnd] == '_' || locale[languageEnd] == '-')) {
        const std::string_view rest = locale.substr(languageEnd + 1);
        region = Lower(rest.substr(0, rest.find_first_of(".@")));
    }
    // Taiwan, Hong Kong and Macau write the traditional characters; so does any locale that names the script.
    if (region == "tw" || region == "hk" || region == "mo" || region.rfind("hant", 0) == 0) {
        return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::ChineseSimplified;
}

SystemLanguage DesktopDeviceServices::Language() const {
    // The first variable with a value decides, even if its language is Unknown: with LANGUAGE=fr
    // and LANG=en_US the answer is Unknown, not English.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == '\0') continue;
        std::string_view locale(value);
        // LANGUAGE is a list of preferences, "zh_CN:en": the first one counts.
        if (std::string_view(name) == "LANGUAGE") locale = locale.substr(0, locale.find(':'));
        // A list such as ":en" has an empty first entry; the next variable is tried then.
        if (locale.empty()) continue;
        return LanguageOfLocale(locale);
    }
    return SystemLanguage::Unknown;
}

// A fixed answer: the network is not probed.
NetworkReachability DesktopDeviceServices::Reachability() const {
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool DesktopDeviceServices::IsOpenableUrl(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    size_t schemeLength = 0;
    if (lower.rfind("https://", 0) == 0) {
        schemeLength = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        schemeLength = 7;
    } else {
        return false;
    }
    // A bare scheme with nothing behind it is refused.
    if (url.size() == schemeLength) return false;
    for (char c : url) {
        // Without the cast, UTF-8 bytes above 0x7f could be negative and fail the test for spaces
        // and control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

void DesktopDeviceServices::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("device: refused to open '" + url + "': only http and https addresses are opened");
        return;
    }
    // The address is one argument of the opener, never a shell command line.
    std::string program = urlOpener_;
    // argv needs writable character pointers, so the arguments are copies that live until the
    // spawn returns.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself rather than setting errno, so rc goes to
    // strerror. Zero means the program was started, not that a page opened.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("device: cannot run " + urlOpener_ + " to open " + url + ": " + std::strerror(rc));
        return;
    }
    // The opener may run as long as the browser does: reap it in the background, not on the main thread.
    try {
        // Captures only the pid, so the thread may outlive this object. A wait interrupted by a
        // signal is repeated.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        Log::Warning("device: cannot wait for " + urlOpener_ + "; it stays a zombie until the game exits");
    }
}

std::string DesktopDeviceServices::DeviceModel() const {
    utsname name{};
    if (uname(&name) != 0) return "Desktop";
    return std::string(name.sysname) + " " + name.machine;
}

std::string DesktopDeviceServices::DeviceUniqueIdentifier() const {
    if (!deviceId_.empty()) return deviceId_;
    const fs::path file = fs::path(PersistentDataPath()) / kDeviceIdFile;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file);
        std::string stored;
        in >> stored;
        // The stream read stops at white space, so the newline written after the identifier is not
        // part of the text checked.
        if (IsDeviceId(stored)) {
            deviceId_ = stored;
            return deviceId_;
        }
        Log::Warning("device: " + file.string() + " holds no valid device identifier; making a new one");
    }
    deviceId_ = NewDeviceId();
    // Written beside and renamed over, so a crash never leaves half an identifier behind.
    const fs::path temporary = file.string() + ".tmp";
    // The exists call above may have left an error here, which would prevent the rename.
    ec.clear();
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << deviceId_ << '\n';
        // Closed by hand because the last bytes may fail only when flushed, and the destructor
        // would hide that. A file that was not fully written is then not renamed into place.
        out.close();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        Log::Warning("device: cannot keep the device identifier in " + file.string() +
                     "; it lasts for this run only");
    }
    // Kept in memory even if the file could not be written, so the answer stays the same for the
    // rest of the run.
    return deviceId_;
}

void DesktopDeviceServices::Vibrate() {
    Log::Debug("device: vibrate");
}

std::string ScriptedDeviceServices::PersistentDataPath() const {
    if (!dataPath_.empty()) {
        // Taken only so that a failure does not throw; the path is returned either way.
        std::error_code ec;
        fs::create_directories(dataPath_, ec);
    }
    return dataPath_;
}

}  // namespace engine
