// The content of the reward flies and the advertisements against what the code reads: the fly overlay's
// burst engine with its templates, root and curves; the desktop overlay's countdown and close button; the
// push view of the home with its parts and animator states; the coins' sound; the texts in both
// languages; and the advertisement settings in their forms.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "battle/GameModeManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/CurveMono.h"
#include "framework/LocalizationManager.h"
#include "home/UI_Animation_FlyCoins.h"
#include "services/RewardedVideo.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Fixture for checks on loaded content. The tests read prefab templates, not instances, so they
// see the state stored in the asset.
class RewardsContentTest : public HeadlessWorld {
protected:
    // The base world is set up first, then the loader is taken and initialised, because Prefab and
    // the controller lookup both go through loader_.
    void SetUp() override {
        HeadlessWorld::SetUp();
        loader_ = ABManagerDepend::m_Instance();
        loader_->Init({});
    }
    // Loads the bundle before asking it for the asset, and gives null when the asset is not found.
    // The returned pointer owns nothing: the local shared_ptr ends with the call, so the template
    // must be kept alive elsewhere while a test reads it.
    const GameObject* Prefab(const std::string& bundle, const std::string& name) {
        loader_->LoadAssetBundleWithKeyPath(bundle, false);
        const std::shared_ptr<PrefabAsset> prefab = loader_->GetResource<PrefabAsset>(bundle, name);
        return prefab != nullptr ? prefab->Template() : nullptr;
    }
    // Resolves a path relative to root and gives null when nothing is there. The root itself is
    // dereferenced unchecked, so callers assert it first.
    static const GameObject* At(const GameObject* root, const std::string& path) {
        Transform* found = root->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }

    ABManagerDepend* loader_ = nullptr;
};

}  // namespace

TEST_F(RewardsContentTest, TheFlyOverlayCarriesTheBurstEngineWithItsTemplatesRootAndCurves) {
    const GameObject* root = Prefab("multi/kui_coins", "KUI_Coins");
    ASSERT_NE(root, nullptr);
    const auto* flies = root->GetComponent<UI_Animation_FlyCoins>();
    ASSERT_NE(flies, nullptr);
    EXPECT_GT(flies->unit, 0.0f);
    // The component stores its targets as path strings, so renaming a child in the prefab without
    // updating the field shows up here as a null icon.
    for (const std::string& path : {flies->coin, flies->vit, flies->ticket}) {
        const GameObject* icon = At(root, path);
        ASSERT_NE(icon, nullptr) << path;
        EXPECT_FALSE(icon->ActiveSelf()) << path << " is a template";
        ASSERT_NE(icon->GetComponent<Image>(), nullptr) << path;
        EXPECT_FALSE(icon->GetComponent<Image>()->RaycastTarget()) << path << " lets touches through";
    }
    // The chained calls rely on the loop above: a failed ASSERT_NE leaves the test body, so by
    // this point the ticket icon and its Image are known to exist.
    EXPECT_EQ(At(root, flies->ticket)->GetComponent<Image>()->GetSprite()->Name(), "gem")
        << "every gem fly uses the ticket kind";
    EXPECT_NE(At(root, flies->root_parent), nullptr);
    for (const std::string& path : {flies->curve1, flies->curve2}) {
        const GameObject* curve = At(root, path);
        ASSERT_NE(curve, nullptr) << path;
        const auto* mono = curve->GetComponent<CurveMono>();
        ASSERT_NE(mono, nullptr) << path;
        // Only the end points are fixed, within 0.0001: 0.00005 at time 0 passes, 0.001 does not.
        // The shape between them is free to change.
        EXPECT_NEAR(mono->GetCurveValue(0.0f), 0.0f, 1e-4f);
        EXPECT_NEAR(mono->GetCurveValue(1.0f), 1.0f, 1e-4f);
    }
}

TEST_F(RewardsContentTest, TheDesktopOverlayHasItsOwnTopCanvasCountdownAndCloseButton) {
    const GameObject* root = Prefab("multi/ad_overlay", "AdOverlay");
    ASSERT_NE(root, nullptr);
    const auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The bound is inclusive: an order of 100 passes and 99 fails.
    EXPECT_GE(canvas->SortingOrder(), 100) << "above every panel";
    // Asserted before the next line dereferences the same lookup; a missing object then ends the
    // test with a failure instead of a crash.
    ASSERT_NE(At(root, "Txt_Countdown"), nullptr);
    EXPECT_NE(At(root, "Txt_Countdown")->GetComponent<Text>(), nullptr);
    ASSERT_NE(At(root, "Btn_Close"), nullptr);
    EXPECT_NE(At(root, "Btn_Close")->GetComponent<Button>(), nullptr);
}

TEST_F(RewardsContentTest, ThePushViewHasItsPartsAndBothAnimatorStates) {
    const GameObject* home = Prefab("multi/kui_compoundpanel", "KUI_CompoundPanel");
    ASSERT_NE(home, nullptr);
    const GameObject* view = At(home, "Root_PushReward");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ActiveSelf()) << "hidden until a notification launch";
    EXPECT_NE(At(home, "Root_PushReward/CoinCount")->GetComponent<Text>(), nullptr);
    EXPECT_NE(At(home, "Root_PushReward/Prop"), nullptr);
    for (const char* button : {"Root_PushReward/Btn_Get", "Root_PushReward/Btn_Close"}) {
        ASSERT_NE(At(home, button), nullptr) << button;
        EXPECT_NE(At(home, button)->GetComponent<Button>(), nullptr) << button;
    }
    const auto* animator = view->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The bundle is not loaded again here; the Prefab call at the top of this test has already
    // loaded it under the same key.
    const auto controller = loader_->GetResource<AnimatorController>("multi/kui_compoundpanel", "pushreward");
    ASSERT_NE(controller, nullptr);
    // State names are looked up in layer 0. Index 0 counts as found, so only a negative result
    // fails.
    for (const char* state : {"Root_PushRewardAnim_1", "PushRewardExit"})
        EXPECT_GE(controller->FindState(0, state), 0) << state;
}

TEST_F(RewardsContentTest, TheCoinsSoundAndThePushTextsExist) {
    const std::shared_ptr<AudioClip> clip = GameModeManager::m_Instance()->mAudioClip("soure_daliangjinbi");
    ASSERT_NE(clip, nullptr);
    // A clip that loads but has no duration would pass the null check, so the length is tested
    // too.
    EXPECT_GT(clip->Length(), 0.0f);
    LocalizationManager* language = LocalizationManager::m_Instance();
    for (const UseLanguage use : {UseLanguage::English, UseLanguage::Chinese}) {
        // GetValue takes no language, so the switch has to come before the lookups for both
        // languages to be covered.
        language->OnclickChinaEnglish(use);
        for (const char* key : {"push_title", "push_get"})
            EXPECT_FALSE(language->GetValue(key).empty()) << key;
    }
}

TEST_F(RewardsContentTest, TheAdvertisementSettingsHaveTheirForms) {
    // Checks the form of each identifier only, not whether the advertising service accepts it.
    for (const char* key : {"ads.appId", "ads.rewardedPlacement", "ads.interstitialPlacement"})
        EXPECT_TRUE(RewardedVideo::IsPlacementId(Settings::GetString(key, ""))) << key;
    const std::string appKey = Settings::GetString("ads.appKey", "");
    // The length check also covers the loop below, which would run zero times on an empty key and
    // report nothing. A failure here prints the size, not the key.
    EXPECT_EQ(appKey.size(), 32u);
    // Digits and lowercase a to f pass, so 'a' and '7' are accepted while 'A' and 'g' fail. The
    // cast matters because the cctype functions are undefined for negative char values.
    for (const char c : appKey)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) &&
                    !std::isupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(Settings::IsSecret("ads.appKey"));
    // Only the length is compared: a five-character token fails, while two equal tokens would go
    // unnoticed.
    for (const std::string& token :
         {RewardedVideo::ShownToken(), RewardedVideo::ClickToken(), RewardedVideo::MilestoneToken(2),
          RewardedVideo::MilestoneToken(4), RewardedVideo::MilestoneToken(9)})
        EXPECT_EQ(token.size(), 6u) << token;
}
