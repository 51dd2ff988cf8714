/*
 * Checks that the static Application calls pass through to whichever device services are
 * installed. A scripted device answers by default; Use takes ownership of a replacement, and
 * Use(nullptr) takes it out again. That state is shared by the whole process, so a test that
 * installs services has to remove them before it ends.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace engine {
namespace {

TEST(Application, AnswersFromAScriptedDeviceWithNoDataPathUntilOneIsInstalled) {
    EXPECT_NE(dynamic_cast<ScriptedDeviceServices*>(&Application::Services()), nullptr);
    EXPECT_EQ(Application::PersistentDataPath(), "");
    EXPECT_FALSE(Application::QuitRequested());
}

TEST(Application, ForwardsEveryCallToTheInstalledServices) {
    auto owned = std::make_unique<ScriptedDeviceServices>();
    // The reference stays valid after the move below, since moving a unique_ptr hands over
    // ownership without relocating the object.
    ScriptedDeviceServices& device = *owned;
    device.SetPlatform(RuntimePlatform::IPhonePlayer);
    device.SetLanguage(SystemLanguage::ChineseTraditional);
    device.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    device.SetDeviceModel("Tablet");
    device.SetDeviceUniqueIdentifier("abc");
    Application::Use(std::move(owned));

    EXPECT_EQ(&Application::Services(), &device);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::DeviceModel(), "Tablet");
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), "abc");
    Application::OpenURL("https://example.invalid/");
    Application::Vibrate();
    Application::SetClipboard("copied");
    Application::Quit();
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.invalid/"});
    EXPECT_EQ(device.VibrationCount(), 1);
    EXPECT_EQ(Application::Clipboard(), "copied");
    EXPECT_TRUE(Application::QuitRequested());

    // Puts the default back for later tests. The quit request disappears with the replaced
    // services, so it was held there and not in Application; device must not be used from here on.
    Application::Use(nullptr);
    EXPECT_FALSE(Application::QuitRequested());
}

}  // namespace
}  // namespace engine
