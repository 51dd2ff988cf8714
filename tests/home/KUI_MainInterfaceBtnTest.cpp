// The bar around the home: its tabs, the stamina counter, the red dots of the shop and upgrade tabs.
#include <gtest/gtest.h>

#include <string>

#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/VitManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Ends with a slash, so a child's path can be appended directly.
const std::string kBar = "Canvas/UI/KUI_MainInterfaceBtn/";

class KUI_MainInterfaceBtnTest : public HeadlessWorld {
protected:
    // The base world has to exist before the game starts, and the bar is fetched after a second of
    // game time so that the home has had time to build it. A failed ASSERT here makes gtest skip
    // the test body, so the tests can use bar without a null check.
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(1.0);
        bar = KUI_MainInterfaceBtn::Current();
        ASSERT_NE(bar, nullptr);
    }
    bool Shown(const std::string& path) {
        const GameObject* o = FindAny(kBar + path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // Reads the animator's current state on layer 0. A tab in neither named state gives "other",
    // which matches neither expected word and shows up plainly in the failure message.
    std::string TabState(const char* tab) {
        const Animator* animator = FindAny(kBar + tab)->GetComponent<Animator>();
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (info.IsName(KUI_MainInterfaceBtn::kTabSelected)) return "selected";
        if (info.IsName(KUI_MainInterfaceBtn::kTabNormal)) return "normal";
        return "other";
    }
    Text* VitText() { return FindAny(kBar + "Root_Top/Top/Root_Vit/VitText")->GetComponent<Text>(); }

    KUI_MainInterfaceBtn* bar = nullptr;
};

TEST_F(KUI_MainInterfaceBtnTest, SwitchPanelSelectsOneTabAndShowsTheHomeRowsOnlyForTheHomeTab) {
    struct Case {
        int32_t id;
        int32_t selected;  // index into kTabPaths, -1 for none
    };
    // Ids 1 to 5 map to the tab index one lower, so id 4 expects index 3. Ids 0 and 6 lie just
    // outside the two ends of that range.
    const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {0, -1}, {6, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("SwitchPanel(" + std::to_string(c.id) + ")");
        // Resetting to the home tab makes each case independent of the one before it. For id 3 it
        // also means that the tab is chosen twice in a row and must stay selected.
        bar->SwitchPanel(3);  // from the home, with the home's rows up
        RunFrames(1);
        bar->SwitchPanel(c.id);
        RunFrames(1);
        EXPECT_EQ(bar->CurChooseId(), c.id);
        // The rows follow the id and not the highlighted tab: after id 0 or 6 the home tab still
        // looks selected, yet its rows are hidden and CurChooseId() returns the unknown id.
        EXPECT_EQ(FindAny("Canvas/UI/KUI_CompoundPanel/Root_Bottom")->ActiveSelf(), c.id == 3);
        if (c.selected < 0) {
            // An unknown id selects nothing: the tabs stay as the home tab left them.
            EXPECT_EQ(TabState(KUI_MainInterfaceBtn::kTabPaths[2]), "selected");
            // Leaves before the loop and the lookup below, where an index of -1 cast to size_t
            // would point far outside kTabPaths.
            continue;
        }
        for (int32_t t = 0; t < 5; ++t)
            EXPECT_EQ(TabState(KUI_MainInterfaceBtn::kTabPaths[static_cast<size_t>(t)]),
                      t == c.selected ? "selected" : "normal")
                << KUI_MainInterfaceBtn::kTabPaths[static_cast<size_t>(t)];
        // The sibling order is checked for ids 2 to 5; for id 1 the test makes no claim about it.
        // With five children, for example, the chosen tab must have index 4.
        if (c.id != 1) {
            const Transform* tab =
                FindAny(kBar + KUI_MainInterfaceBtn::kTabPaths[static_cast<size_t>(c.selected)])
                    ->GetTransform();
            EXPECT_EQ(tab->GetSiblingIndex(), tab->Parent()->ChildCount() - 1) << "brought to the front";
        }
    }
}

TEST_F(KUI_MainInterfaceBtnTest, TheStaminaTextIsColouredByItsShareOfTheMaximum) {
    VitManager* vit = VitManager::m_Instance();
    // The limits below and the "/80" in the text hold for this maximum, so a changed maximum stops
    // the test here.
    ASSERT_EQ(vit->MaxVit, 80);
    struct Case {
        int32_t stamina;
        Color colour;
    };
    // The pairs sit on both sides of the two limits. Half of 80 is 40, which is already yellow
    // while 41 is white; a tenth is 8, which is already red while 9 is yellow.
    const Case cases[] = {{80, Color::White()}, {41, Color::White()}, {40, Color::Yellow()},
                          {9, Color::Yellow()}, {8, Color::Red()},    {0, Color::Red()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        vit->CurrentPlayerVit(c.stamina);
        bar->ShowVitIcon();
        EXPECT_EQ(VitText()->GetText(), std::to_string(c.stamina) + "/80");
        EXPECT_EQ(VitText()->GetColor(), c.colour);
    }
}

TEST_F(KUI_MainInterfaceBtnTest, ANegativeStaminaIsShownAndStoredAsTheMaximum) {
    VitManager* vit = VitManager::m_Instance();
    // The overload with an argument stores the value, the one without reads it back. The stored
    // value is read after ShowVitText(), so the test doesn't settle which of the two calls
    // replaces -1 with 80.
    vit->CurrentPlayerVit(-1);
    bar->ShowVitText();
    EXPECT_EQ(VitText()->GetText(), "80/80");
    EXPECT_EQ(vit->CurrentPlayerVit(), 80);
}

TEST_F(KUI_MainInterfaceBtnTest, ShowVitShowsTheBattlesCostAfterAMoment) {
    struct Case {
        const char* shown;
        const char* after;
    };
    // The cost of 5 comes off the number before the slash: 12 gives 7 and 80 gives 75. 3 would
    // give -2 and stops at 0, and a label without a number ends at "0/80".
    const Case cases[] = {{"3/80", "0/80"}, {"12/80", "7/80"}, {"80/80", "75/80"}, {"?", "0/80"}};
    ASSERT_EQ(VitManager::m_Instance()->reduce, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The label is written by hand and the stored stamina is left alone, so the expected
        // results depend on ShowVit() working from the text on screen.
        VitText()->SetText(c.shown);
        bar->ShowVit();
        // The two waits bracket the delay: the label must still be unchanged at 0.3 s and must
        // have changed by 0.4 s.
        RunSeconds(0.3);
        EXPECT_EQ(VitText()->GetText(), c.shown) << "not yet";
        RunSeconds(0.1);
        EXPECT_EQ(VitText()->GetText(), c.after);
    }
}

TEST_F(KUI_MainInterfaceBtnTest, TheStaminaCostEffectOnTheHomeTabFollowsShowVitAnim) {
    // The second true checks that the effect comes back after it has been hidden.
    for (bool show : {true, false, true}) {
        bar->ShowVitAnim(show);
        EXPECT_EQ(FindAny(kBar + "Root_Bottom/Buttom/Btn_Home/eff_viticonn")->ActiveSelf(), show);
    }
}

TEST_F(KUI_MainInterfaceBtnTest, TheUpgradeTabsRedDotOpensAtTheSignInStage) {
    struct Case {
        int32_t stage;
        bool dotAfterShow;
    };
    // Stages 3 and 4 are the two sides of the limit. Both cases ask for the dot with true, so the
    // stage alone decides the outcome.
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.stage);
        FindAny(kBar + "Root_Bottom/Buttom/Btn_QiangHua/Img_home/Img_red")->SetActive(false);
        PlayerDate::mPlayLevel = c.stage;
        bar->IsShowQiangHuaRed(true);
        EXPECT_EQ(FindAny(kBar + "Root_Bottom/Buttom/Btn_QiangHua/Img_home/Img_red")->ActiveSelf(),
                  c.dotAfterShow);
    }
}

TEST_F(KUI_MainInterfaceBtnTest, AfterTheFirstVisitTheShopDotShowsWhileADailyOfferIsLeft) {
    const std::string dot = kBar + "Root_Bottom/Buttom/Btn_shop/Img_home/Img_red";
    struct Case {
        int32_t coinOffers;
        int32_t gemOffers;
        bool dot;
    };
    // Each count is compared with 5 separately: 5 and 3 leave gem offers, 5 and 5 leave nothing.
    // In the last case the 9 doesn't make up for the 4, so the dot still shows.
    const Case cases[] = {{5, 3, true}, {5, 5, false}, {0, 0, true}, {4, 9, true}};
    // Before the first visit the check leaves the dot alone.
    FindAny(dot)->SetActive(false);
    RunSeconds(0.5);
    EXPECT_FALSE(FindAny(dot)->ActiveSelf());
    // This key marks the first visit; until it is set, the wait above must leave the dot off.
    PlayerPrefs::SetInt("unlockShop", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coinOffers) + " coin and " + std::to_string(c.gemOffers) +
                     " gem offers");
        PlayerPrefs::SetInt("shopCoinCount", c.coinOffers);
        PlayerPrefs::SetInt("diamondCount", c.gemOffers);
        // No method of the bar is called here. The bar rereads the preferences by itself, and a
        // quarter of a second must be enough for that.
        RunSeconds(0.25);
        EXPECT_EQ(FindAny(dot)->ActiveSelf(), c.dot);
    }
}

TEST_F(KUI_MainInterfaceBtnTest, TheHomeTabAnswersOnlyWhileItsPlateRestsAtFullSize) {
    PlayerDate::mPlayLevel = 9;
    // Starting on tab 4 makes both outcomes visible: an ignored press leaves the id at 4, an
    // accepted one turns it into 3.
    bar->SwitchPanel(4);
    RunSeconds(1.0);
    Transform* plate = FindAny(kBar + "Root_Bottom/Buttom/Btn_Home/Img_home_bg")->GetTransform();
    ASSERT_EQ(plate->LocalScale(), Vector3::One());
    // Mid-animation (the plate grows into place) the press is ignored.
    bar->HomeButton(false);
    // Makes sure that the plate really is away from full size when the tap comes; otherwise the
    // ignored press would prove nothing.
    ASSERT_NE(plate->LocalScale(), Vector3::One());
    Tap(kBar + "Root_Bottom/Buttom/Btn_Home");
    EXPECT_EQ(bar->CurChooseId(), 4);
    RunSeconds(0.5);
    ASSERT_EQ(plate->LocalScale(), Vector3::One());
    Tap(kBar + "Root_Bottom/Buttom/Btn_Home");
    EXPECT_EQ(bar->CurChooseId(), 3);
}

TEST_F(KUI_MainInterfaceBtnTest, TheBarsHideAndShowWithTheirRoots) {
    bar->IsShowTop(false);
    EXPECT_FALSE(FindAny(kBar + "Root_Top")->ActiveSelf());
    bar->IsShowTopHideBottom();
    EXPECT_TRUE(FindAny(kBar + "Root_Top")->ActiveSelf());
    EXPECT_FALSE(FindAny(kBar + "Root_Bottom")->ActiveSelf());
    bar->BackMainInterface();
    EXPECT_TRUE(FindAny(kBar + "Root_Bottom")->ActiveSelf());
    // The bottom bar returns at once but its tab animators start disabled. The first tab is the
    // one sampled, and 0.55 s lies just past the half second after which they are enabled.
    EXPECT_FALSE(FindAny(kBar + KUI_MainInterfaceBtn::kTabPaths[0])->GetComponent<Animator>()->Enabled());
    RunSeconds(0.55);
    EXPECT_TRUE(FindAny(kBar + KUI_MainInterfaceBtn::kTabPaths[0])->GetComponent<Animator>()->Enabled())
        << "the tab animators are back 0.5 s later";
}

TEST_F(KUI_MainInterfaceBtnTest, TheGemIconIsLookedUpOnceForTheFlies) {
    const Vector3 first = bar->GetFlyDiamondEndPos();
    // A lookup that gave zero both times would also pass the comparison at the end, so zero is
    // ruled out first.
    EXPECT_NE(first, Vector3::Zero());
    // Moving the icon after the first call shows that the position itself is kept, and not merely
    // the object it was read from.
    FindAny(kBar + "Root_Top/Top/Root_diamond/Img_diamond")->GetTransform()->SetPosition({1, 2, 3});
    EXPECT_EQ(bar->GetFlyDiamondEndPos(), first);
}

}  // namespace
