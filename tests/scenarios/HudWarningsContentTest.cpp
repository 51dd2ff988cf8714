// The content the battle HUD's warnings and floating numbers rely on: the banners under "Hint/" with
// their animations (the tower-attack banner's "BG" and exit state), the red frame and its exit, the
// new-enemy tip, the counter-tip icons, the two bitmap fonts with a glyph for every letter the floating
// numbers write, the warning sounds, and the banners' texts in both languages.
#include <gtest/gtest.h>

#include <string>

#include "battle/interface/KUI_GamePanel.h"
#include "board/UIStringCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/BitmapFont.h"
#include "framework/ABManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Examines the battle panel's prefab template without making a copy of it, so its parts are seen
// as they are before the panel opens. SetUp starts the game, loads the panel's bundle and keeps
// the template; Child and HasState then answer for paths below it. The font test takes its letters
// from the string counter, and the last test loads each sound and reads the texts in both
// languages. All lookups go by name, so content and code have to agree letter for letter.
class HudWarningsContentTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        // The bundle has to be loaded before the prefab is asked for. A failed assertion in SetUp
        // keeps the test body from running, so the tests can use panel_ without checking it again.
        loader->LoadAssetBundleWithKeyPath("multi/kui_gamepanel", false);
        const std::shared_ptr<PrefabAsset> prefab =
            loader->GetResource<PrefabAsset>("multi/kui_gamepanel", "KUI_GamePanel");
        ASSERT_TRUE(prefab);
        panel_ = prefab->Template();
        ASSERT_NE(panel_, nullptr);
    }
    // The path is relative to the panel's root, and the result is null when no such child exists.
    const Transform* Child(const std::string& path) const { return panel_->GetTransform()->Find(path); }
    // Whether the controller the child's animator names has the state.
    bool HasState(const std::string& path, const char* state) const {
        // A missing child and a child without an animator both end in false, so callers need no
        // check of their own.
        const Transform* child = Child(path);
        const Animator* anim = child != nullptr ? child->GetGameObject()->GetComponent<Animator>() : nullptr;
        if (anim == nullptr) return false;
        // The name has the form bundle:asset and is split at the first colon: "a/b:c" gives the
        // bundle "a/b" and the asset "c". The state is then looked up in the controller asset, not
        // through the template's animator. A name without a colon counts as having no state.
        const std::string& name = anim->ControllerName();
        const size_t colon = name.find(':');
        if (colon == std::string::npos) return false;
        const std::shared_ptr<AnimatorController> controller =
            ABManagerDepend::m_Instance()->GetResource<AnimatorController>(name.substr(0, colon),
                                                                           name.substr(colon + 1));
        // FindState gives an index, and 0 is a valid one, hence the comparison with zero instead
        // of a plain truth test.
        return controller != nullptr && controller->FindState(0, state) >= 0;
    }

    // Not owned. The template belongs to the prefab asset, and SetUp's shared pointer to that
    // asset ends with SetUp, so the asset has to stay loaded for the whole test.
    const GameObject* panel_ = nullptr;
};

TEST_F(HudWarningsContentTest, TheBannersTipsAndFrameAreThereWithTheirStates) {
    for (const char* banner :
         {"Hint/Boss", "Hint/Boss1", "Hint/Leader", "Hint/SneakAttack", "Hint/CallHelp", "Hint/ModeTypeEnd",
          "Hint/AttackTips", "Hint/AttackBackTips", "Hint/AttackTowerTips"}) {
        SCOPED_TRACE(banner);
        // Fatal, because the next line dereferences the child.
        ASSERT_NE(Child(banner), nullptr);
        EXPECT_FALSE(Child(banner)->GetGameObject()->ActiveSelf()) << "hidden until raised";
        EXPECT_TRUE(HasState(banner, "Show"));
    }
    EXPECT_NE(Child("Hint/AttackTowerTips/BG"), nullptr);
    EXPECT_TRUE(HasState("Hint/AttackTowerTips", "AttackBackTipsExitAnim_1"));
    // State names are compared as strings. This one is spelled differently from its object,
    // "hongkuang", and has to stay as the content has it.
    EXPECT_TRUE(HasState("hongkuang", "hongkunagExit"));
    EXPECT_TRUE(HasState("TipsNewMonster", "Show"));
    for (const char* path : {"TipsNewMonster/BG/Icon", "TipsNewMonster/BG/Text", "Restrain/Content/Icon0",
                             "Restrain/Content/Icon1", "Restrain/Content/Icon2", "Restrain/Content/Icon3",
                             "RootFlyTxt/FlyTxtPrefab", "RootFlyTxt/FlyTxtPrefab_1"})
        EXPECT_NE(Child(path), nullptr) << path;
}

TEST_F(HudWarningsContentTest, TheFontsHaveAGlyphForEveryLetterTheNumbersWrite) {
    UIStringCounter* counter = UIStringCounter::m_Instance();
    const BitmapFont* crystal = BitmapFont::Named(KUI_GamePanel::kCrystalFont);
    const BitmapFont* damage = BitmapFont::Named(KUI_GamePanel::kDamageFont);
    ASSERT_NE(crystal, nullptr);
    ASSERT_NE(damage, nullptr);
    // The digits first go through the counter's conversion, and each character of the result is
    // looked up. The font is thus tested for the letters really written, which need not be the
    // digits themselves. The damage font gets the same treatment with the conversion for lost
    // health.
    for (const char c : counter->GetBitMapStrForUpCoin("0123456789"))
        EXPECT_NE(crystal->Find(c), nullptr) << c;
    for (const char c : counter->GetBitMapStrForDownHp("0123456789"))
        EXPECT_NE(damage->Find(c), nullptr) << c;
}

TEST_F(HudWarningsContentTest, TheWarningSoundsAndBannerTextsExist) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const char* sound : {"soure_bosslaixi", "soure_xiaoxintouxi", "sound_shaonv1"}) {
        const std::string key = std::string("single/sound/") + sound;
        // Each sound lies in a bundle of its own, named after it, so the loading happens inside
        // the loop.
        loader->LoadAssetBundleWithKeyPath(key, false);
        EXPECT_NE(loader->GetResource<AudioClip>(key, sound), nullptr) << sound;
    }
    LocalizationManager* language = LocalizationManager::m_Instance();
    for (const UseLanguage use : {UseLanguage::English, UseLanguage::Chinese}) {
        language->OnclickChinaEnglish(use);
        for (const char* key :
             {"hint_boss", "hint_boss_rage", "hint_leader", "hint_sneak_attack", "hint_call_help",
              "hint_mode_end", "hint_attack_tips", "hint_attack_back", "hint_attack_tower"}) {
            const std::string text = language->GetValue(key);
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_NE(text, key) << key;
        }
    }
}

}  // namespace
