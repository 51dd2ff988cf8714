// The grey screen: which devices count as the newer tablets, the shader's platform switch by screen and
// platform, and the fade the battle camera runs.
#include <gtest/gtest.h>

#include <string>

#include "battle/interface/GreySetManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/BackdropQuad.h"
#include "engine/render/Material.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Checks the grey screen from the outside: it sets a pretend device, platform and screen size,
// lets the manager build its quad, and reads the shader values back from the quad's material. The
// manager is a shared instance, so state set for one row is still there for the next and has to be
// reset by hand. The fade test runs a started game instead and samples the same values as
// simulated time passes.
class GreySetManagerTest : public HeadlessWorld {
protected:
    // Follows QuadObj without a check, so callers assert that the quad exists first.
    float Shader(std::string_view name) {
        GreySetManager* grey = GreySetManager::m_Instance();
        return grey->QuadObj->GetComponent<BackdropQuad>()->Materials().Get()->GetFloat(name);
    }
};

TEST_F(GreySetManagerTest, OnlyModelsOfTheNewerTabletsCount) {
    struct Case {
        const char* model;
        bool tablet;
    };
    const GreySetManager* grey = GreySetManager::m_Instance();
    // The part after the comma counts as a number: iPad2,12 passes although "12" sorts before "5"
    // as text. A higher first number is not enough, since iPad3,4 fails, and a missing or
    // non-numeric second part fails too.
    for (const Case& c :
         {Case{"iPad5,3", true}, Case{"iPad4,1", true}, Case{"iPad2,5", true}, Case{"iPad2,4", false},
          Case{"iPad2,x", false}, Case{"iPad2,", false}, Case{"iPad3,4", false}, Case{"iPad6", false},
          Case{"iPad", false}, Case{"", false}, Case{"iPad2,12", true}}) {
        EXPECT_EQ(grey->IsNewerTablet(c.model), c.tablet) << c.model;
    }
}

TEST_F(GreySetManagerTest, TheShaderSwitchFollowsTheScreenThenThePlatform) {
    struct Case {
        int32_t width;
        int32_t height;
        RuntimePlatform platform;
        const char* model;
        float iosSwitch;  // -1: left as the content has it
        bool tablet;
    };
    // Rows one and three differ in screen size alone: the same model counts as a tablet at
    // 1536x2048 but not at 1080x1920.
    for (const Case& c : {Case{1536, 2048, RuntimePlatform::Android, "iPad5,3", 1.0f, true},
                          Case{2048, 1536, RuntimePlatform::IPhonePlayer, "iPad2,4", 0.0f, false},
                          Case{1080, 1920, RuntimePlatform::Android, "iPad5,3", 1.0f, false},
                          Case{1080, 1920, RuntimePlatform::IPhonePlayer, "", 0.0f, false},
                          Case{1080, 1920, RuntimePlatform::WindowsEditor, "", 1.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.model);
        Screen::SetSize(c.width, c.height);
        Device().SetPlatform(c.platform);
        Device().SetDeviceModel(c.model);
        GreySetManager* grey = GreySetManager::m_Instance();
        // The first row leaves this true, which would hide whether a later row worked it out
        // afresh.
        grey->IsIpadAir = false;
        grey->IntiGreyInfo();
        ASSERT_TRUE(grey->QuadObj);
        EXPECT_EQ(grey->IsIpadAir, c.tablet);
        EXPECT_FLOAT_EQ(Shader(GreySetManager::kIosSwitch), c.iosSwitch);
    }
}

TEST_F(GreySetManagerTest, TheFadeGreysIn2Point5SecondsAndDarkensByAbout3Point3) {
    StartGame();
    GreySetManager* grey = GreySetManager::m_Instance();
    ASSERT_TRUE(grey->QuadObj);
    grey->IsGreyScreen = true;
    EXPECT_TRUE(grey->QuadObj->ActiveSelf());
    RunSeconds(2.4);
    EXPECT_LT(Shader(GreySetManager::kLuminosity), 1.0f);
    // Now 2.6 s in, just past the 2.5 s grey; the next wait ends at 3.5 s, past the 3.3 s
    // darkening.
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Shader(GreySetManager::kLuminosity), 1.0f);
    EXPECT_TRUE(grey->IsChangeBgColor) << "still darkening";
    RunSeconds(0.9);
    EXPECT_FLOAT_EQ(Shader(GreySetManager::kDarken), 2.0f);
    EXPECT_FALSE(grey->IsChangeBgColor);
    grey->IsGreyScreen = false;
    // No frame runs after the switch-off, so hiding and resetting happen in the assignment itself.
    EXPECT_FALSE(grey->QuadObj->ActiveSelf());
    EXPECT_FLOAT_EQ(Shader(GreySetManager::kLuminosity), 0.0f);
    EXPECT_FLOAT_EQ(Shader(GreySetManager::kDarken), 1.0f);
}

}  // namespace
