// The home frame's content against what the home panel and the bar read: every bound path, every
// animator state they play, the dice and bonus pictures, the music and the logo sound, the stand-in
// pop-ups' parts, the frame's texts in both languages and the privacy address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/GameModeManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Settings.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Starts the game without a display and checks that the names the home panel and the bar rely on
// resolve in the loaded scene and bundles. The fixture starts the game for each test and lets half
// a second run, so objects can be looked up by full path under the two prefixes. Widget and tab
// paths come from the panel classes' own tables, so an entry added there is checked here too,
// while animator states, sprites, clips and text keys are listed by hand. An EXPECT in a loop
// reports its entry and goes on; an ASSERT guards a pointer the next lines use.
const std::string kHome = "Canvas/UI/KUI_CompoundPanel/";
const std::string kBar = "Canvas/UI/KUI_MainInterfaceBtn/";

class HomeContentTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
    }
};

}  // namespace

TEST_F(HomeContentTest, TheHomeAndTheBarHaveEveryPathTheyRead) {
    for (const char* path : KUI_CompoundPanel::kWidgetPaths)
        EXPECT_NE(FindAny(kHome + path), nullptr) << path;
    for (const char* path : KUI_MainInterfaceBtn::kWidgetPaths)
        EXPECT_NE(FindAny(kBar + path), nullptr) << path;
    // The paths the frame left behind are gone.
    for (const char* gone : {"Btn_task", "Btn_Start", "Root_Language/Btn_Chinese", "Top/Title",
                             "Root_Bottom/Buttom/Btn_upgrade"})
        EXPECT_EQ(FindAny(kHome + gone), nullptr) << gone;
    // A null result would also come from a wrong prefix; the loops above find objects under the
    // same two prefixes, which rules that out.
    EXPECT_EQ(FindAny(kBar + "Top/Coins/Text"), nullptr);
    EXPECT_EQ(FindAny(kBar + "Bottom/Btn_home/Tutorial_Fight"), nullptr);
}

TEST_F(HomeContentTest, EveryAnimatorStateTheFramePlaysIsThere) {
    const std::vector<std::pair<std::string, std::vector<const char*>>> expected = {
        {kBar + "Root_Top/Top", {"Root_TopAnim_Enit", "Root_TopAnim_Exit"}},
        {kBar + "Root_Bottom/Buttom", {"Root_Bottom_Enit", "Root_Bottom_Exit"}},
        {kHome + "Root_Menu", {"Root_MenuAnim_Tingzhi", "Root_MenuAnim_1", "Root_MenuAnim_Exit"}},
        {kHome + "Root_Set1", {"Enter", "Exit"}},
        {kHome + "Root_Language", {"Enter", "Exit"}},
        {kHome + "Root_Intensify", {"Exit", "Root_IntensifyExit", "Root_IntensifyEnter"}},
    };
    // Each tab adds one entry with the same two states, named by the bar's own constants, so a
    // renamed state is followed here.
    std::vector<std::pair<std::string, std::vector<const char*>>> all = expected;
    for (const char* tab : KUI_MainInterfaceBtn::kTabPaths)
        all.push_back({kBar + tab, {KUI_MainInterfaceBtn::kTabSelected, KUI_MainInterfaceBtn::kTabNormal}});
    for (const auto& [path, states] : all) {
        GameObject* o = FindAny(path);
        ASSERT_NE(o, nullptr) << path;
        // A window's animator finds its controller when the window first shows.
        o->SetActive(true);
        const Animator* animator = o->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr) << path;
        // The states are looked up on layer 0, the animator's base layer.
        for (const char* state : states)
            EXPECT_TRUE(animator->HasState(0, state)) << path << ": " << state;
    }
}

TEST_F(HomeContentTest, TheHomeTabsPlateRestsAtFullSizeInBothStates) {
    KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current();
    ASSERT_NE(bar, nullptr);
    const Transform* plate = FindAny(kBar + "Root_Bottom/Buttom/Btn_Home/Img_home_bg")->GetTransform();
    // Selected comes first, so the second pass is a real change from selected to normal. The scale
    // is compared exactly, so the half second has to outlast the tab's animation.
    for (bool selected : {true, false}) {
        bar->HomeButton(selected);
        RunSeconds(0.5);
        EXPECT_EQ(plate->LocalScale(), Vector3::One()) << (selected ? "selected" : "normal");
    }
}

TEST_F(HomeContentTest, TheAtlasTheSoundsAndTheTextsHaveWhatTheFrameShows) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->LoadAssetBundleWithKeyPath("multi/normalaltas", false);
    for (const char* sprite : {"chaobuffsp", "saizisp", "saizi_yingsp"})
        EXPECT_NE(loader->GetResource<Sprite>("multi/normalaltas", sprite), nullptr) << sprite;
    for (const char* music : {"bg_start", "bg_fight"}) {
        // The clip has the name of its bundle's last part: "bg_start" is read from
        // "single/bg_sound/bg_start".
        const std::string bundle = std::string("single/bg_sound/") + music;
        loader->LoadAssetBundleWithKeyPath(bundle, false);
        const std::shared_ptr<AudioClip> clip = loader->GetResource<AudioClip>(bundle, music);
        ASSERT_NE(clip, nullptr) << music;
        EXPECT_GT(clip->Length(), 1.0f);
    }
    EXPECT_NE(GameModeManager::m_Instance()->mAudioClip("logo_chuxian"), nullptr);
    LocalizationManager* language = LocalizationManager::m_Instance();
    // GetValue is asked after each switch of language, so the 16 keys are looked up twice, once
    // per language.
    for (const UseLanguage use : {UseLanguage::English, UseLanguage::Chinese}) {
        language->OnclickChinaEnglish(use);
        for (const char* key :
             {"tab_shop", "tab_mode", "tab_home", "tab_hero", "tab_upgrade", "home_top_set",
              "home_top_signin", "home_top_task", "home_top_box", "home_top_menu", "set_title",
              "set_sound_on", "set_sound_off", "set_privacy", "set_language", "lang_title"})
            EXPECT_FALSE(language->GetValue(key).empty()) << key;
    }
    // With a start position of 0, rfind can match only at the beginning, so 0 means the address
    // starts with the scheme; an empty setting gives npos and fails.
    EXPECT_EQ(Settings::GetString(KUI_CompoundPanel::kPrivacySetting).rfind("https://", 0), 0u);
}
