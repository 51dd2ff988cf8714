#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WindowsEditor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class SystemLanguage {
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    English,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Russian,
    Unknown
};

// What the game asks of the device and the operating system. One implementation per kind of device, and a
// scripted one for tests; Application holds the one in use.
class DeviceServices {
public:
    virtual ~DeviceServices();

    virtual RuntimePlatform Platform() const = 0;
    // The folder for the player's files; created if missing.
    virtual std::string PersistentDataPath() const = 0;
    virtual SystemLanguage Language() const = 0;
    virtual NetworkReachability Reachability() const = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual std::string DeviceModel() const = 0;
    // Stays the same for this device from run to run.
    virtual std::string DeviceUniqueIdentifier() const = 0;
    virtual std::string Clipboard() const = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual void Vibrate() = 0;
    // Asks the run loop to stop after the current frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
};

// A desktop computer: the data folder under the XDG data home, the language from the locale variables, web
// pages opened by the desktop's URL opener.
class DesktopDeviceServices : public DeviceServices {
public:
    // An empty dataDir means "$XDG_DATA_HOME/lanekeep" (or "~/.local/share/lanekeep"). urlOpener is the
    // program OpenURL runs, found on PATH, with the address as its only argument.
    explicit DesktopDeviceServices(std::string dataDir = {}, std::string urlOpener = "xdg-open");

    RuntimePlatform Platform() const override;
    std::string PersistentDataPath() const override;
    // From the first set of LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    SystemLanguage Language() const override;
    NetworkReachability Reachability() const override;
    // Opens only http and https addresses; anything else is logged and refused.
    void OpenURL(const std::string& url) override;
    std::string DeviceModel() const override;
    // A random identifier made on first use and kept in the data folder.
    std::string DeviceUniqueIdentifier() const override;
    std::string Clipboard() const override { return clipboard_; }
    void SetClipboard(const std::string& text) override { clipboard_ = text; }
    void Vibrate() override;
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }

    // The language a locale name stands for: "zh_CN.UTF-8" is ChineseSimplified, "zh_TW" is
    // ChineseTraditional, "en_GB" is English; other languages and "C" are Unknown.
    static SystemLanguage LanguageOfLocale(std::string_view locale);
    // True for the addresses OpenURL hands to the opener.
    static bool IsOpenableUrl(std::string_view url);

private:
    std::string dataDir_;
    std::string urlOpener_;
    std::string clipboard_;
    // Read from (or written to) the data folder on first use.
    mutable std::string deviceId_;
    mutable bool warnedDataPath_ = false;
    std::atomic<bool> quitRequested_{false};
};

// Every answer is set by the test, and every request is recorded for it to check.
class ScriptedDeviceServices : public DeviceServices {
public:
    RuntimePlatform Platform() const override { return platform_; }
    // Creates the folder when one is set; an empty path stays empty.
    std::string PersistentDataPath() const override;
    SystemLanguage Language() const override { return language_; }
    NetworkReachability Reachability() const override { return reachability_; }
    void OpenURL(const std::string& url) override { openedUrls_.push_back(url); }
    std::string DeviceModel() const override { return deviceModel_; }
    std::string DeviceUniqueIdentifier() const override { return deviceId_; }
    std::string Clipboard() const override { return clipboard_; }
    void SetClipboard(const std::string& text) override { clipboard_ = text; }
    void Vibrate() override { ++vibrations_; }
    void Quit() override { ++quitRequests_; }
    bool QuitRequested() const override { return quitRequests_ > 0; }

    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
    void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }
    void SetLanguage(SystemLanguage language) { language_ = language; }
    void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }
    void SetDeviceUniqueIdentifier(std::string id) { deviceId_ = std::move(id); }

    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    int VibrationCount() const { return vibrations_; }
    int QuitRequestCount() const { return quitRequests_; }
    // Forgets a quit request, as a run loop that handled it would.
    void ClearQuit() { quitRequests_ = 0; }

private:
    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    std::string dataPath_;
    SystemLanguage language_ = SystemLanguage::English;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string deviceModel_ = "Scripted Device";
    std::string deviceId_ = "scripted-device-id";
    std::string clipboard_;
    std::vector<std::string> openedUrls_;
    int vibrations_ = 0;
    int quitRequests_ = 0;
};

}  // namespace engine
