// The skin screen's first-visit guide as a player meets it from the hero tab: the wear step, the bonus
// overlay that ignores taps while it fades in, the fragment step on the Archer page, and the buy-or-try
// step that comes back until the skin is owned or tried; each step's flag in the preferences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/SkinArmyItem.h"
#include "meta/SkinManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

const std::string kSkin = "Canvas/UI/KUI_SkinPanel/";
const std::string kTabs = "Canvas/UI/KUI_MainInterfaceBtn/Root_Bottom/Buttom/";
const std::vector<std::string> kOverlays{"Choose", "Info", "Guide", "Lock"};

class SkinPanelGuide : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        skinGuideSeen_ = false;
        StartGame();
        PlayerDate::mPlayLevel = 9;
        skins = SkinManager::m_Instance();
        // The results chest of stage 9 grants the Warrior's skin 1.
        skins->SaveSkinItemState(1, 1, SkinManager::eUnLock);
        RunSeconds(1.5);
    }
    static void Flags(const std::vector<const char*>& done) {
        for (const char* key : done)
            PlayerPrefs::SetInt(key, 1);
    }
    bool Shown(const std::string& overlay) {
        const GameObject* o = FindAny(kSkin + overlay);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // The one overlay shown, or "" when none is.
    std::string ShownOverlay() {
        std::string shown;
        for (const std::string& o : kOverlays)
            if (Shown(o)) shown += o;
        return shown;
    }
    KUI_SkinPanel* Enter() {
        Tap(kTabs + "Btn_Hero");
        RunSeconds(0.6);
        return KUI_SkinPanel::Current();
    }
    KUI_SkinPanel* ReEnter() {
        Tap(kTabs + "Btn_Home");
        RunSeconds(0.6);
        return Enter();
    }
    static int Flag(const char* key) { return PlayerPrefs::GetInt(key, 0); }

    SkinManager* skins = nullptr;
};

TEST_F(SkinPanelGuide, TheWearStepWearsTheNewSkinAndOpensTheBonusOverlayThatIgnoresEarlyTaps) {
    KUI_SkinPanel* panel = Enter();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ShownOverlay(), "Choose");
    ASSERT_NE(panel->Selected(), nullptr);
    EXPECT_EQ(panel->Selected()->mArmyId, 1);
    EXPECT_EQ(panel->Selected()->mUIId, 1);

    Tap(kSkin + "Choose/Btn_Choose");
    RunFrames(1);
    EXPECT_EQ(skins->mCurChooseSkin[0], 1);
    EXPECT_EQ(Flag("firstChangeSkin"), 1);
    EXPECT_EQ(ShownOverlay(), "Info");
    EXPECT_EQ(FindAny(kSkin + "Info/ItemInfo/Bg/Info0")->GetComponent<Text>()->GetText(),
              FindAny(kSkin + "Root_Top/Root_Skin/ItemInfo/Bg/Info0")->GetComponent<Text>()->GetText());

    // During its first 0.3 s the overlay stays.
    Tap(kSkin + "Info");
    RunFrames(1);
    EXPECT_TRUE(Shown("Info"));
    EXPECT_FALSE(panel->InfoTapOpen());
    EXPECT_NE(Flag("firstChangeinfo"), 1);

    RunSeconds(0.4);
    EXPECT_TRUE(panel->InfoTapOpen());
    Tap(kSkin + "Info");
    RunFrames(1);
    EXPECT_EQ(ShownOverlay(), "");
    EXPECT_EQ(Flag("firstChangeinfo"), 1);
    // The pointer home invites the player to try the new skin.
    EXPECT_TRUE(FindAny("Canvas/UI/KUI_MainInterfaceBtn/Fight")->ActiveSelf());
}

TEST_F(SkinPanelGuide, TheFragmentStepLeadsToTheArcherPageAndEndsWithTheExchangeButton) {
    Flags({"firstChangeSkin", "firstChangeinfo"});
    KUI_SkinPanel* panel = Enter();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ShownOverlay(), "Guide");
    EXPECT_EQ(panel->ShownPage(), 1);
    EXPECT_TRUE(Shown("Guide/Root_Btn"));
    EXPECT_FALSE(Shown("Guide/SkinInfo"));

    Tap(kSkin + "Guide/Root_Btn/Btn_SkinArmy1");
    RunFrames(1);
    EXPECT_FALSE(Shown("Guide/Root_Btn"));
    EXPECT_TRUE(Shown("Guide/SkinInfo"));
    EXPECT_TRUE(Shown("Guide/Des"));
    ASSERT_NE(panel->Selected(), nullptr);
    EXPECT_EQ(panel->Selected()->mArmyId, 2);
    EXPECT_EQ(panel->Selected()->mUIId, 1);

    // The exchange ends the step whether or not there are fragments enough.
    const int32_t fragments = skins->GetDebrisNumber();
    Tap(kSkin + "Guide/SkinInfo/DebrisBg/Bg");
    RunFrames(1);
    EXPECT_EQ(ShownOverlay(), "");
    EXPECT_EQ(Flag("SkinGuide"), 1);
    EXPECT_EQ(skins->GetDebrisNumber(), fragments);
}

TEST_F(SkinPanelGuide, TheBuyOrTryStepReturnsUntilTheSkinIsTriedAndTheTrialNeedsNoVideo) {
    Flags({"firstChangeSkin", "firstChangeinfo", "SkinGuide"});
    KUI_SkinPanel* panel = Enter();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ShownOverlay(), "Lock");
    EXPECT_EQ(panel->ShownPage(), 0);
    EXPECT_EQ(panel->Selected()->mUIId, 2);
    EXPECT_EQ(panel->CurSkinPrice(), "288000");
    EXPECT_EQ(FindAny(kSkin + "Lock/Btn_Coin/Coin/CoinCount")->GetComponent<Text>()->GetText(),
              CoinUnit::UnitConversion("288000", true));

    // Dismissed without a trial: it comes back on the next entry.
    Tap(kSkin + "Lock");
    RunFrames(1);
    EXPECT_EQ(ShownOverlay(), "");
    EXPECT_EQ(Flag("firstChangelock"), 1);
    EXPECT_NE(Flag("firstTrial"), 1);
    panel = ReEnter();
    EXPECT_EQ(ShownOverlay(), "Lock");

    Tap(kSkin + "Lock/Btn_Video");
    RunFrames(1);
    EXPECT_EQ(ShownOverlay(), "");
    EXPECT_EQ(Flag("firstTrial"), 1);
    EXPECT_EQ(skins->GetSkinItemState(0, 2), SkinManager::eLimit);
    EXPECT_EQ(skins->mCurChooseSkin[0], 2);
    EXPECT_TRUE(skins->IsTrial(0));
    EXPECT_NEAR(skins->TrialTime(0), skins->mMaxTrialSkinItemTime, 1.0f);

    ReEnter();
    EXPECT_EQ(ShownOverlay(), "");
}

TEST_F(SkinPanelGuide, BuyingTheSkinThroughTheStepEndsItForGood) {
    Flags({"firstChangeSkin", "firstChangeinfo", "SkinGuide"});
    PlayerDate::mCoinCount = "900000";
    ASSERT_NE(Enter(), nullptr);
    ASSERT_EQ(ShownOverlay(), "Lock");
    Tap(kSkin + "Lock/Btn_Coin");
    RunFrames(1);
    EXPECT_FALSE(Shown("Lock"));
    EXPECT_EQ(Flag("firstChangelock"), 1);
    EXPECT_EQ(skins->GetSkinItemState(0, 2), SkinManager::eUnLock);
    // Owned now: the step is over even though the trial was never taken.
    ReEnter();
    EXPECT_EQ(ShownOverlay(), "");
}

TEST_F(SkinPanelGuide, ADoneGuideShowsNothing) {
    Flags({"firstChangeSkin", "firstChangeinfo", "SkinGuide", "firstChangelock", "firstTrial"});
    ASSERT_NE(Enter(), nullptr);
    EXPECT_EQ(ShownOverlay(), "");
}

}  // namespace
