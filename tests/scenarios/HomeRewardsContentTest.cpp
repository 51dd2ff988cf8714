// The content of the home's rewards: every path the chest pop-up, the shelf, the air drop, the offline
// reward, the online-reward panel, the not-enough-coins offer and the free-coins tile read, the animator
// states they play (the online-reward button's of finite length), the chest pictures and the coin pile.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "home/BoxPropItem.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Checks that the objects, animator states and pictures the reward code looks up by name exist in
// the loaded content, so that a renamed child fails here with its path instead of as a silent null
// in play. The fixture starts the game and lets the home appear. Under then resolves paths below a
// root in the live scene, and the tests walk tables of paths with it. Panels outside the home must
// be opened through ABUIManagerDepend before their paths can be resolved.
class HomeRewardsContentTest : public HeadlessWorld {
protected:
    // The base world has to be set up before StartGame, and the half second of running gives the
    // home time to appear under the canvas. The tests look it up without waiting any further.
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
    }
    // Finds a path below a root, active or not.
    static GameObject* Under(const std::string& root, const std::string& path) {
        // The lookup has two steps: the root is found by its scene path, then the rest is resolved
        // through the root's Transform, which also reaches inactive children. A root or child that
        // isn't found gives null, so a caller can report the path.
        GameObject* top = GameObject::Find(root);
        Transform* found = top != nullptr ? top->GetTransform()->Find(path) : nullptr;
        return found != nullptr ? found->GetGameObject() : nullptr;
    }
};

TEST_F(HomeRewardsContentTest, TheHomeHasEveryPathItsRewardsRead) {
    const std::string home = "Canvas/UI/KUI_CompoundPanel";
    // EXPECT keeps the loop going after a failure, so one run lists every path that is absent,
    // each with its name.
    for (const char* path : {"Root_BoxPopup/TimeBg/Txt_title",
                             "Root_BoxPopup/TimeBg/BoxProp",
                             "Root_BoxPopup/TimeBg/Time",
                             "Root_BoxPopup/TimeBg/Btn_Video/Text",
                             "Root_BoxPopup/TimeBg/Btn_Close",
                             "Root_BoxPopup/FreeBg/Award_Coin/Count",
                             "Root_BoxPopup/FreeBg/Award_Diamond/Count",
                             "Root_BoxPopup/FreeBg/Btn_Open",
                             "Root_BoxPopup/FreeBg/Btn_Close",
                             "Root_BoxProp/Bg/BoxProp0",
                             "Root_BoxProp/Bg/BoxProp1",
                             "Root_Exress/Root_scale/Number",
                             "Root_Exress/Mask",
                             "Root_Exress/Root_scale/Root_btn/Btn_express/Img_mark/Txt_mark",
                             "Root_Exress/Root_scale/Txt_title/Txt_title1",
                             "Root_Exress/Root_scale/Root_btn/Btn_back/Txt_recv",
                             "Root_Exress/Root_scale/Root_coins/Txt_coins",
                             "Root_Exress/Root_scale/Root_btn/Btn_express/Txt_desc",
                             "Root_OutLine/Root_scale/Txt_coins",
                             "Root_OutLine/Root_scale/Btn_ad/Txt_desc",
                             "Root_OutLine/Root_scale/Btn_ad/Img_mark/Txt_mark",
                             "Root_OutLine/Mask",
                             "Root_OutLine/Root_scale/Btn_back",
                             "Root_OutLine/Root_scale/Img_coin",
                             "Root_Top/Btn_OnlineReward",
                             "Root_Top/Btn_OnlineRewards/OnlineRewardsCoin_Txt",
                             "Root_Bottom/Buttom/Root_express/Btn_express",
                             "Root_Intensify/List/Shop_item (4)/Txt_name",
                             "Root_Intensify/List/Shop_item (4)/Btn_buy/Root_unlock",
                             "Root_Intensify/List/Shop_item (4)/Btn_buy/Root_lock/Txt_time"})
        EXPECT_NE(Under(home, path), nullptr) << path;
    // The shelf and its component are asserted, unlike the plain paths above, because the child
    // lookups and the mId check after the loop dereference them.
    for (const char* id : {"Root_BoxProp/Bg/BoxProp0", "Root_BoxProp/Bg/BoxProp1"}) {
        GameObject* shelf = Under(home, id);
        ASSERT_NE(shelf, nullptr);
        ASSERT_NE(shelf->GetComponent<BoxPropItem>(), nullptr) << id;
        for (const char* child : {"Count", "Open", "RootTime", "RootTime/Time", "None"})
            EXPECT_NE(shelf->GetTransform()->Find(child), nullptr) << id << "/" << child;
    }
    // The id ties the shelf object to its kind of chest: 1 is also the number the scenario test
    // passes to ShowBoxPopup for this chest.
    EXPECT_EQ(Under(home, "Root_BoxProp/Bg/BoxProp1")->GetComponent<BoxPropItem>()->mId, 1);
    // This root is hidden by its scale and not by its active flag, so code that asks whether it
    // shows has to look at the scale.
    EXPECT_EQ(Under(home, "Root_OutLine")->GetTransform()->LocalScale(), Vector3::Zero())
        << "hidden at scale 0";
}

TEST_F(HomeRewardsContentTest, TheAnimatorStatesArePresentAndTheOnlineButtonsRunEnds) {
    const std::string home = "Canvas/UI/KUI_CompoundPanel";
    // One state to look for on layer 0 of the animator at path. An object with two states appears
    // twice, and waking it again does no harm.
    struct Case {
        const char* path;
        const char* state;
    };
    for (const Case c : {Case{"Root_Exress", "Enter"}, Case{"Root_Exress", "Exit"},
                         Case{"Root_Bottom/Buttom/Root_express", "Btn_expressAnim_1"},
                         Case{"Root_Bottom/Buttom/Root_express", "Btn_expressAnim_3"},
                         Case{"Root_Top/Btn_OnlineReward", "Btn_OnlineRewards"}}) {
        GameObject* at = Under(home, c.path);
        ASSERT_NE(at, nullptr) << c.path;
        // An animator binds its controller when its object first wakes.
        at->SetActive(true);
        // The frame must run between SetActive and HasState, since the states can be asked for
        // only once the controller is bound.
        RunFrames(1);
        Animator* animator = at->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr) << c.path;
        EXPECT_TRUE(animator->HasState(0, c.state)) << c.path << " " << c.state;
    }
    // The chain needs no null checks: the last case of the loop has asserted this object and its
    // Animator, and has woken it.
    const float length = Under(home, "Root_Top/Btn_OnlineReward")
                             ->GetComponent<Animator>()
                             ->GetStateLength("Btn_OnlineRewards", 0);
    EXPECT_GT(length, 0.0f);
    // The scenario test finds onlineRewardstimer between 60 and 120 seconds after a payment. A run
    // shorter than 60 seconds is therefore over before the next pop-up is due.
    EXPECT_LT(length, 60.0f) << "shorter than the shortest interval";
}

TEST_F(HomeRewardsContentTest, ThePanelsThePicturesAndTheCoinPileLoad) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // Opening comes first because the paths are resolved under the canvas, where the panel stands
    // only once it has been loaded. The assertion ends the test if the load fails, as the paths
    // would then all fail for the same reason.
    ASSERT_NE(panels->OpenUI("KUI_OnlineRewardsPanel", true, nullptr, 1.0f, true, {}), nullptr);
    for (const char* path :
         {"BG/Btn_OnlineRewardsAD", "BG/Txt_Coin", "BG/HoraryCoinNumber", "BG/HoraryCoin", "BG/Btn_Close"})
        EXPECT_NE(Under("Canvas/UI/KUI_OnlineRewardsPanel", path), nullptr) << path;
    ASSERT_NE(panels->OpenUI("KUI_NoEnoughCoins", true, nullptr, 1.0f, true, {}), nullptr);
    // The list belongs to the panel class itself, so a widget added there is checked here without
    // a change to this test.
    for (const char* path : KUI_NoEnoughCoins::kWidgetPaths)
        EXPECT_NE(Under("Canvas/UI/KUI_NoEnoughCoins", path), nullptr) << path;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const char* sprite : {"awardbox1_normalsp", "awardbox2_normalsp"})
        EXPECT_NE(loader->GetResource<Sprite>("multi/normalaltas", sprite), nullptr) << sprite;
    // Current gives the live home, and JinBi its loaded coin pile, so this checks the reference
    // the home holds and not just that the asset can be loaded.
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->JinBi(), nullptr) << "the coin pile of single/prefab/jinbi_eff";
}

}  // namespace
