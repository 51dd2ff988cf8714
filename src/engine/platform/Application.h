#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/DeviceServices.h"

namespace engine {

// The game's static door to the device: every call goes to the DeviceServices installed with Use. Until
// then a ScriptedDeviceServices with an empty data path answers, so nothing touches the disk by accident.
class Application {
public:
    // nullptr installs a fresh scripted one.
    static void Use(std::unique_ptr<DeviceServices> services);
    static DeviceServices& Services();

    static RuntimePlatform Platform() { return Services().Platform(); }
    static std::string PersistentDataPath() { return Services().PersistentDataPath(); }
    static engine::SystemLanguage SystemLanguage() { return Services().Language(); }
    // The device's reachability, unless a headless session switched the network off or on ("net off").
    static NetworkReachability InternetReachability();
    // Stands in for the device's answer until cleared with nullopt (main thread).
    static void OverrideReachability(std::optional<NetworkReachability> reachability);
    static void OpenURL(const std::string& url) { Services().OpenURL(url); }
    static void Quit() { Services().Quit(); }
    static bool QuitRequested() { return Services().QuitRequested(); }
    static std::string DeviceModel() { return Services().DeviceModel(); }
    static std::string DeviceUniqueIdentifier() { return Services().DeviceUniqueIdentifier(); }
    static std::string Clipboard() { return Services().Clipboard(); }
    static void SetClipboard(const std::string& text) { Services().SetClipboard(text); }
    static void Vibrate() { Services().Vibrate(); }
};

}  // namespace engine
