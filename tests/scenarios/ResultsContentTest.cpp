// The results screen's content against what the panel and its chests read: every bound path, the
// panel's and the chests' animation states, nine chests with their parts, the pictures of the atlas,
// the scrolling bar's material, the need-a-key text in both languages and the two sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/interface/EndBoxItem.h"
#include "battle/interface/EndProgressAnim.h"
#include "battle/interface/GameAwardEffState.h"
#include "battle/interface/KUI_EndPanel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "framework/ABManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Compares the stored results panel with the names the results code binds. SetUp loads the panel's
// bundle and keeps the loader and the prefab's template, which At and Controller then search. Most
// names come from constants of the panel and chest classes, so a path added there is tested
// without a change here; sprites, text keys and sounds are listed by hand. A fatal failure in
// SetUp makes the framework skip the test body, so the tests use root_ without checking it.
class ResultsContentTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        loader_ = ABManagerDepend::m_Instance();
        loader_->Init({});
        loader_->LoadAssetBundleWithKeyPath("multi/kui_endpanel", false);
        const std::shared_ptr<PrefabAsset> prefab =
            loader_->GetResource<PrefabAsset>("multi/kui_endpanel", "KUI_EndPanel");
        ASSERT_NE(prefab, nullptr);
        root_ = prefab->Template();
        ASSERT_NE(root_, nullptr);
    }
    std::shared_ptr<AnimatorController> Controller(const std::string& name) const {
        return loader_->GetResource<AnimatorController>("multi/kui_endpanel", name);
    }
    // Paths start below the panel's root, so "SucceedBox/Progress" is written without the panel's
    // own name. A missing child gives null.
    const GameObject* At(const std::string& path) const {
        Transform* found = root_->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }

    ABManagerDepend* loader_ = nullptr;
    // Belongs to the prefab asset. The shared_ptr in SetUp is gone when a test runs, so something
    // else, such as the loader, has to keep the asset alive.
    const GameObject* root_ = nullptr;
};

}  // namespace

TEST_F(ResultsContentTest, ThePanelHasEveryBoundPathAndItsTwoResultStates) {
    for (const char* path : KUI_EndPanel::kWidgetPaths)
        EXPECT_NE(At(path), nullptr) << path;
    ASSERT_NE(root_->GetComponent<Animator>(), nullptr);
    const auto panel = Controller("endpanel");
    ASSERT_NE(panel, nullptr);
    // FindState gives a negative index for an unknown state, so 0 is a valid result.
    for (const char* state : {"Enter", "Exit", KUI_EndPanel::kSucceedState, KUI_EndPanel::kFailedState})
        EXPECT_GE(panel->FindState(0, state), 0) << state;
    // Asserted before the next line reads a component from it, since a null here would crash the
    // test instead of failing it.
    ASSERT_NE(At("SucceedBox/Btn_Key"), nullptr);
    EXPECT_NE(At("SucceedBox/Btn_Key")->GetComponent<Animator>(), nullptr) << "the key button's animation";
    const GameObject* bar = At("SucceedBox/Progress");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->GetComponent<EndProgressAnim>(), nullptr);
    ASSERT_NE(bar->GetComponent<Image>(), nullptr);
    EXPECT_NE(bar->GetComponent<Image>()->SharedMaterial(), nullptr) << "the scrolling bar's material";
}

TEST_F(ResultsContentTest, NineChestsWithTheirPartsAndAnimations) {
    const GameObject* list = At(KUI_EndPanel::kBoxList);
    ASSERT_NE(list, nullptr);
    const auto chest = Controller("chest");
    ASSERT_NE(chest, nullptr);
    for (const char* state : EndBoxItem::kAnimStates)
        EXPECT_GE(chest->FindState(0, state), 0) << state;
    const std::vector<EndBoxItem*> chests = list->GetComponentsInChildren<EndBoxItem>(true);
    // The number comes from BoxNumber, so the prefab and the game's setting have to change
    // together.
    ASSERT_EQ(chests.size(), static_cast<size_t>(GameManager::m_Instance()->BoxNumber));
    for (const EndBoxItem* item : chests) {
        Transform* at = item->GetGameObject()->GetTransform();
        for (const char* part :
             {EndBoxItem::kBox, EndBoxItem::kAward, EndBoxItem::kBoxAnim, EndBoxItem::kNeedKey,
              EndBoxItem::kIcon, EndBoxItem::kDes, EndBoxItem::kLevelUp, EndBoxItem::kTips})
            EXPECT_NE(at->Find(part), nullptr) << item->GetGameObject()->Name() << "/" << part;
        ASSERT_NE(at->Find(EndBoxItem::kBoxAnim)->GetGameObject()->GetComponent<Animator>(), nullptr);
        EXPECT_NE(item->GetGameObject()->GetComponentInChildren<GameAwardEffState>(true), nullptr);
    }
}

TEST_F(ResultsContentTest, TheAtlasTheLanguagesAndTheSoundsHaveWhatTheResultsShow) {
    loader_->LoadAssetBundleWithKeyPath("multi/normalaltas", false);
    // These names must match the atlas exactly, including the space inside "huode _yingsp".
    for (const char* sprite :
         {"end_boxkeysp", "end_unboxkeysp", "shenglisp", "shengli_victorysp", "shibaisp", "shibai_Defeatsp",
          "huodesp", "huode _yingsp", "signinicon_coinsp", "vit1sp", "end_superarmysp", "zhuanshisp",
          "Skin_Item0sp", "suipian1sp", "end_levelupsp", "army1_1sp", "army2_0sp", "army3_0sp"})
        EXPECT_NE(loader_->GetResource<Sprite>("multi/normalaltas", sprite), nullptr) << sprite;
    LocalizationManager* language = LocalizationManager::m_Instance();
    for (const UseLanguage use : {UseLanguage::English, UseLanguage::Chinese}) {
        // The language has to be switched before the lookups, because GetValue takes no language.
        // Each key must give some text in both; the wording is not compared.
        language->OnclickChinaEnglish(use);
        for (const char* key :
             {"21", "end_get", "end_key_video", "end_double", "end_no_thanks", "end_gold", "end_home"})
            EXPECT_FALSE(language->GetValue(key).empty()) << key;
    }
    for (const char* sound : {"soure_shengli", "soure_daliangjinbi"}) {
        const std::shared_ptr<AudioClip> clip = GameModeManager::m_Instance()->mAudioClip(sound);
        ASSERT_NE(clip, nullptr) << sound;
        // A clip that loads but holds no sound would pass the null check, so its length is tested
        // too.
        EXPECT_GT(clip->Length(), 0.0f);
    }
}
