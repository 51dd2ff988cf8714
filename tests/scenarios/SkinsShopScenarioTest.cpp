// Skins, the blind box and the shop as a player at stage 9 to 11 meets them: buying in order with a
// strictly larger balance, a trial by video that runs out and falls back to the last owned skin, the
// fragment exchange, the preview that turns under a drag; the first free box and the priced ones, new
// cards after the third opening; the shop's rows, its day counters and its interstitial; and the
// skins-shop session in each language.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/GameModeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_BlindBox.h"
#include "meta/KUI_ShopPanel.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/MyKUIBlindBoxItem.h"
#include "meta/ShopItem.h"
#include "meta/SkinArmyItem.h"
#include "meta/SkinManager.h"
#include "meta/SkinModeShowManager.h"
#include "services/InsertVideo.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

const std::string kSkin = "Canvas/UI/KUI_SkinPanel/";
const std::string kTabs = "Canvas/UI/KUI_MainInterfaceBtn/Root_Bottom/Buttom/";

bool Open(const char* panel) {
    return ABUIManagerDepend::m_Instance()->CheckIsActive(panel);
}

class SkinsShopScenario : public HeadlessWorld {
protected:
    // The stage is raised to 11 after the start, which opens the shop's blind box rows; tests that
    // need a lower stage set it themselves. The waiting time lets the home settle before the first
    // tap.
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        PlayerDate::mPlayLevel = 11;
        skins = SkinManager::m_Instance();
        RewardedVideo::ResetRequestClock();
        RunSeconds(1.5);
    }
    // An object that does not exist counts as inactive, so checks for false pass for an absent
    // object as well.
    bool Active(const std::string& path) {
        const GameObject* o = FindAny(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // Goes through the home's tab as a player would. The result is null when no skin panel exists
    // after the wait, so callers assert on it first.
    KUI_SkinPanel* OpenSkins() {
        Tap(kTabs + "Btn_Hero");
        RunSeconds(0.6);
        return KUI_SkinPanel::Current();
    }
    // True only when the object exists, carries a Button that accepts presses and is active along
    // with all its parents. A hidden button therefore reads the same as a disabled or a missing
    // one.
    bool Interactable(const std::string& path) {
        const GameObject* o = FindAny(path);
        const Button* b = o != nullptr ? o->GetComponent<Button>() : nullptr;
        return b != nullptr && b->Interactable() && o->ActiveInHierarchy();
    }

    SkinManager* skins = nullptr;
};

TEST_F(SkinsShopScenario, ASkinNeedsAStrictlyLargerBalanceAndIsWornOnceBought) {
    KUI_SkinPanel* panel = OpenSkins();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(SkinModeShowManager::m_Instance()->IsShown());
    struct Case {
        const char* coins;
        bool bought;
        const char* left;
    };
    // The two balances lie on either side of the price of 64800. The exact price is refused and
    // nothing is taken; one coin more buys the skin and leaves 64801 - 64800 = 1.
    const Case cases[] = {{"64800", false, "64800"}, {"64801", true, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        PlayerDate::mCoinCount = c.coins;
        panel->OnClickArmyItemUpdate(panel->Tile(0, 1), false);
        EXPECT_EQ(panel->CurSkinPrice(), "64800");
        panel->OnClickCoinBtn();
        RunSeconds(0.3);
        EXPECT_EQ(skins->GetSkinItemState(0, 1), c.bought ? 1 : 0);
        EXPECT_EQ(PlayerDate::mCoinCount, c.left);
        // The refusal opens the panel for missing coins. It is closed again before the second
        // round, which expects it to be absent after a successful purchase.
        EXPECT_EQ(Open("KUI_NoEnoughCoins"), !c.bought);
        if (!c.bought)
            ABUIManagerDepend::m_Instance()->CloseUI("KUI_NoEnoughCoins", true, true, nullptr, 1.0f, {});
        RunSeconds(0.5);
    }
    // A purchase moves the current choice and the last owned choice together. A trial moves only
    // the first of them, which is what lets the choice fall back later.
    EXPECT_EQ(skins->mCurChooseSkin[0], 1);
    EXPECT_EQ(skins->mLastChooseSkin[0], 1);
    EXPECT_TRUE(Active(
        kSkin + "Root_Bottom/Root_Item/ContentBg/BgMask/SkinItemList0/Content_SkinArmy/Item0 (1)/XuanZhong"));
    EXPECT_FALSE(Interactable(kSkin + "Root_Bottom/Root_Item/Btn_Choose")) << "worn";
    // Skin 3 waits for skin 2: no buying or trial, but fragments get it.
    panel->OnClickArmyItemUpdate(panel->Tile(0, 3), false);
    EXPECT_TRUE(Active(kSkin + "Root_Bottom/Root_Item/Btn_Coin/Tips"));
    EXPECT_FALSE(Interactable(kSkin + "Root_Bottom/Root_Item/Btn_Coin"));
    EXPECT_FALSE(Interactable(kSkin + "Root_Bottom/Root_Item/Btn_Video"));
    // 15 and 16 fragments bracket the cost. The exact number is enough here, unlike with coins,
    // and leaves 0. Skin 3 becomes owned and worn although skin 2 was never bought.
    PlayerDate::extenSaveData.TotalSkinFragment.Number = 15;
    panel->OnDebrisConvertSkin();
    EXPECT_EQ(skins->GetSkinItemState(0, 3), 0) << "15 of 16 fragments";
    PlayerDate::extenSaveData.TotalSkinFragment.Number = 16;
    panel->OnDebrisConvertSkin();
    EXPECT_EQ(skins->GetSkinItemState(0, 3), 1);
    EXPECT_EQ(skins->GetDebrisNumber(), 0);
    EXPECT_EQ(skins->mCurChooseSkin[0], 3);
}

TEST_F(SkinsShopScenario, WhileAnArmyTypeIsLockedItsSkinsOfferNothingToBuyTryOrWear) {
    PlayerDate::mEventValueMaxLevel = 1;  // the shop offers one army type: Archers and Mages are locked
    KUI_SkinPanel* panel = OpenSkins();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int32_t page;
        const char* wear;
    };
    // Pages count from 0, so these are the second and third army. Each one names the stage that
    // unlocks it on the choose button, where the wearing text would otherwise stand.
    for (const Case& c : {Case{1, "3关解锁"}, Case{2, "5关解锁"}}) {
        SCOPED_TRACE(c.page);
        // Each page is entered with true and left with false at the end of the round, as a pair of
        // tab changes would report it.
        panel->OnClickChangeArmyPage(true, c.page);
        EXPECT_EQ(skins->GetSkinItemState(c.page, 0), 0);
        EXPECT_EQ(TextAt(kSkin + "Root_Bottom/Root_Item/Btn_Choose/Tips"), c.wear);
        EXPECT_FALSE(Active(kSkin + "Root_Bottom/Root_Item/Btn_Coin"));
        panel->OnClickArmyItemUpdate(panel->Tile(c.page, 1), false);
        for (const char* button : {"Btn_Coin", "Btn_Video", "Btn_Choose"})
            EXPECT_FALSE(Interactable(kSkin + "Root_Bottom/Root_Item/" + button)) << button;
        PlayerDate::mCoinCount = "900000";
        // Calls the handler directly, past the button that was just found disabled, so the handler
        // itself has to refuse the purchase and leave the balance alone.
        panel->OnClickCoinBtn();
        EXPECT_EQ(skins->GetSkinItemState(c.page, 1), 0) << "nothing bought";
        EXPECT_EQ(PlayerDate::mCoinCount, "900000");
        panel->OnClickChangeArmyPage(false, c.page);
    }
    // Defense Tower tiles past skin 4 do not react.
    panel->OnClickChangeArmyPage(true, 3);
    SkinArmyItem* selected = panel->Selected();
    // Page 3 has skins 0 to 4 only. The pointer to the selected tile is compared before and after,
    // so any change of selection shows.
    panel->Tile(3, 6)->OnClickChooseBtn();
    EXPECT_EQ(panel->Selected(), selected);
}

TEST_F(SkinsShopScenario, ATrialByVideoShowsTenMinutesThenLocksAndTheChoiceFallsBack) {
    KUI_SkinPanel* panel = OpenSkins();
    ASSERT_NE(panel, nullptr);
    // This call counts armies from 1, while SaveCurChooseSkin and GetSkinItemState count from 0,
    // so both lines concern the first army. With skin 1 owned, skin 2 is the next in order and its
    // video button accepts a press.
    skins->SaveSkinItemState(1, 1, SkinManager::eUnLock);
    skins->SaveCurChooseSkin(0, 1);
    panel->OnClickArmyItemUpdate(panel->Tile(0, 2), false);
    ASSERT_TRUE(Interactable(kSkin + "Root_Bottom/Root_Item/Btn_Video"));
    panel->OnClickVideoBtn();
    RunSeconds(0.5);
    ASSERT_EQ(skins->GetSkinItemState(0, 2), SkinManager::eLimit);
    const std::string badge =
        kSkin + "Root_Bottom/Root_Item/ContentBg/BgMask/SkinItemList0/Content_SkinArmy/Item0 (2)/TimeBg";
    EXPECT_TRUE(Active(badge));
    EXPECT_EQ(skins->mCurChooseSkin[0], 2) << "worn at once";
    // The trial skin is worn, but the last owned choice still names skin 1. This is the value the
    // choice returns to when the trial ends.
    EXPECT_EQ(skins->mLastChooseSkin[0], 1);
    // Half a second into the ten minutes the badge reads a little under 10:00. Looking for "09:5"
    // accepts 09:50 to 09:59, so a frame more or less does not matter.
    EXPECT_NE(TextAt(badge + "/Time").find("09:5"), std::string::npos) << TextAt(badge + "/Time");
    // The rest of the ten minutes of game time.
    for (int32_t i = 0; i < 60; ++i)
        skins->Update(10.0f, 10.0f);
    // The 60 steps of 10 s make up 600 s, the whole trial, on top of the half second that has
    // already run. Feeding Update directly spares playing ten minutes of frames.
    EXPECT_EQ(skins->GetSkinItemState(0, 2), SkinManager::eLock);
    EXPECT_EQ(skins->mCurChooseSkin[0], 1);
    EXPECT_FALSE(Active(badge));
    EXPECT_EQ(panel->Selected(), panel->Tile(0, 1)) << "the selection follows the choice";
}

TEST_F(SkinsShopScenario, ADragAcrossThePreviewTurnsTheModelAboutItsVerticalAxis) {
    ASSERT_NE(OpenSkins(), nullptr);
    RunSeconds(0.3);
    GameObject* model = SkinModeShowManager::m_Instance()->mCurShow.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), "play_sword1");
    const float before = model->GetTransform()->EulerAngles().y;
    const Vector2 centre = ScreenCentre(kSkin + "Root_Bottom/SkinBg/SkinIcon");
    // Moves the pointer 200 units to the right in ten steps, centred on the model's picture.
    DragBetween(centre - Vector2{100, 0}, centre + Vector2{100, 0}, 10);
    RunFrames(2);
    // -0.2 degrees per unit of horizontal drag: a drag to the right turns it the other way.
    const float turned = std::fmod(model->GetTransform()->EulerAngles().y - before + 720.0f, 360.0f);
    // At -0.2 degrees per unit, 200 units give -40 degrees, which the added 720 and fmod fold to
    // 320. A result above 180 means a turn in the negative direction, and one below 359 means that
    // the model really moved. The range is wide because only the direction matters.
    EXPECT_GT(turned, 180.0f) << turned;
    EXPECT_LT(turned, 359.0f) << turned;
}

TEST_F(SkinsShopScenario, TheFirstCoinBoxIsFreeLaterOnesCostTheirTierAndThreeOpeningsBringNewCards) {
    KUI_CompoundPanel::Current()->OnClickBlindBoxBtn();
    RunSeconds(0.6);
    KUI_BlindBox* box = KUI_BlindBox::Current();
    ASSERT_NE(box, nullptr);
    // One balance serves two boxes: the first costs nothing and leaves 4500, and the second takes
    // exactly 4500 and leaves 0. The third can then no longer be paid with coins.
    PlayerDate::mCoinCount = "4500";
    box->OnClickBtnBox(1);
    ASSERT_TRUE(box->OnBuy());
    EXPECT_EQ(PlayerDate::mCoinCount, "4500") << "the first box is free";
    EXPECT_EQ(skins->GetDebrisNumber(), 4);
    EXPECT_EQ(PlayerDate::extenSaveData.TotalShopCount, 1);
    // The card stays selected after it was opened, and neither coins nor gems may open it a second
    // time. Both calls report this with false.
    EXPECT_FALSE(box->OnBuy()) << "an opened card opens no more";
    EXPECT_FALSE(box->DiamondBuy());
    box->OnClickBtnBox(2);
    // Boxes accept a balance equal to the price, while a skin needs at least one coin more.
    ASSERT_TRUE(box->OnBuy()) << "an equal balance buys a box";
    EXPECT_EQ(PlayerDate::mCoinCount, "0");
    box->OnClickBtnBox(3);
    EXPECT_FALSE(box->OnBuy());
    EXPECT_TRUE(Open("KUI_NoEnoughCoins"));
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_NoEnoughCoins", true, true, nullptr, 1.0f, {});
    // The refused coin purchase left card 3 closed, so gems can still open it. It counts as the
    // third opening, which starts the wait for new cards.
    ASSERT_TRUE(box->DiamondBuy());
    EXPECT_EQ(PlayerDate::extenSaveData.TotalShopCount, 3);
    RunSeconds(1.0);
    // The two waits bracket the 1.2 s delay: after 1.0 s the third card is still marked as opened,
    // after 1.4 s all three are fresh. Items() is indexed from 0, so entry 2 is card 3.
    EXPECT_TRUE(box->Items()[2].Invalid);
    RunSeconds(0.4);
    for (const BoxItem& card : box->Items())
        EXPECT_FALSE(card.Invalid) << "new cards 1.2 s after the third opening";
    EXPECT_EQ(box->CardView(1)->PlayedState().empty(), false);
}

TEST_F(SkinsShopScenario, ABattleStartedDuringATrialKeepsTheTrialModelsWhenTheTrialEnds) {
    KUI_SkinPanel* panel = OpenSkins();
    ASSERT_NE(panel, nullptr);
    skins->SaveSkinItemState(1, 1, SkinManager::eUnLock);
    panel->OnClickArmyItemUpdate(panel->Tile(0, 2), false);
    // Calls the reward step directly, as if the video had been watched to its end, so the trial
    // begins without playing one.
    panel->VideoSucceed();
    ASSERT_EQ(skins->mCurChooseSkin[0], 2);
    Tap(kTabs + "Btn_Home");
    RunSeconds(0.8);
    StartBattleFromHome();
    // The battle takes its own copy of the chosen skin when it starts. The last check of the test
    // relies on this copy being separate from the choice.
    EXPECT_EQ(GameModeManager::m_Instance()->mCurArmyLevel[0], 2);
    for (int32_t i = 0; i < 61; ++i)
        skins->Update(10.0f, 10.0f);
    // 61 steps of 10 s are 610 s, past the 600 s of the trial, so it has ended while the battle is
    // running.
    EXPECT_EQ(skins->GetSkinItemState(0, 2), SkinManager::eLock);
    // Skin 1 is owned as well but was never chosen. The choice therefore returns to skin 0: what
    // counts is the last owned choice, not the highest owned skin.
    EXPECT_EQ(skins->mCurChooseSkin[0], 0) << "the last owned choice";
    EXPECT_EQ(GameModeManager::m_Instance()->mCurArmyLevel[0], 2) << "the battle keeps the models it copied";
}

TEST_F(SkinsShopScenario, NewCardsComeAfterAVideoAndAtTheFiveMinuteRefreshOnlyWhenAllAreOpen) {
    KUI_CompoundPanel::Current()->OnClickBlindBoxBtn();
    RunSeconds(0.6);
    KUI_BlindBox* box = KUI_BlindBox::Current();
    ASSERT_NE(box, nullptr);
    // Opening the panel may already have drawn a set, so the later checks compare with this number
    // and not with zero.
    const int32_t drawn = PlayerDate::extenSaveData.repeatCount;
    box->OnReplace();
    RunSeconds(0.5);
    EXPECT_EQ(PlayerDate::extenSaveData.repeatCount, drawn + 1) << "a video draws a new set";
    // A card opened: the refresh at the countdown's end keeps the other two.
    box->OnClickBtnBox(1);
    ASSERT_TRUE(box->DiamondBuy());
    // Jumps the clock just past the five-minute countdown without running frames. The short run
    // that follows gives the panel the chance to react, and it must not draw new cards while two
    // are still closed.
    Clock().Advance(TimeSpan::FromMinutes(5.1));
    RunSeconds(0.2);
    EXPECT_TRUE(box->Items()[0].Invalid);
    EXPECT_EQ(PlayerDate::extenSaveData.repeatCount, drawn + 1);
    for (int32_t index : {2, 3}) {
        box->OnClickBtnBox(index);
        ASSERT_TRUE(box->DiamondBuy());
    }
    // Longer than the 1.2 s between the third opening and the new cards, so the draw has happened
    // by now.
    RunSeconds(1.4);
    EXPECT_EQ(PlayerDate::extenSaveData.repeatCount, drawn + 2) << "three openings: a new set";
    EXPECT_NE(TextAt("Canvas/UI/KUI_BlindBox/Txt_Time").find("to refresh"), std::string::npos);
}

TEST_F(SkinsShopScenario, TheShopPaysOrRefusesEachRowAndCountsFiveFreeClaimsADay) {
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Milliseconds since 1970, a moment late in December 2026. The daily limit needs a network
    // date, so both the connection and this value are set before the shop is opened.
    SDKManager::Synchronised_time = 1798398530000;
    Tap(kTabs + "Btn_shop");
    RunSeconds(0.6);
    KUI_ShopPanel* shop = KUI_ShopPanel::Current();
    ASSERT_NE(shop, nullptr);
    for (int32_t id = 0; id < ShopItem::kRows; ++id)
        ASSERT_NE(shop->Row(id), nullptr) << id;
    for (int32_t claim = 1; claim <= 5; ++claim) {
        // Set back before every claim, so that no request is judged by the time of the one before
        // it, although the claims follow each other within seconds.
        RewardedVideo::ResetRequestClock();
        shop->Row(0)->OnClickBuyBtn();
        RunSeconds(0.5);
        // Checked after every claim, so a video that paid twice or not at all is reported at the
        // claim where it happened.
        EXPECT_EQ(PlayerPrefs::GetInt("shopCoinCount", 0), claim);
    }
    EXPECT_EQ(TextAt("Canvas/UI/KUI_ShopPanel/Shop/Content/Part0/CoinTxt"), "5/5");
    RewardedVideo::ResetRequestClock();
    shop->Row(0)->OnClickBuyBtn();
    RunSeconds(0.5);
    EXPECT_EQ(PlayerPrefs::GetInt("shopCoinCount", 0), 5) << "the sixth claim is refused";
    // The 5-gem pack with exactly 5 gems.
    PlayerDate::mDiamondCount = "5";
    PlayerDate::mCoinCount = "0";
    shop->Row(4)->OnClickBuyBtn();
    RunSeconds(2.0);
    EXPECT_EQ(PlayerDate::mDiamondCount, "0");
    // Only a change from 0 is asked for, because the number of coins in the pack is not what this
    // test is about.
    EXPECT_NE(PlayerDate::mCoinCount, "0");
    shop->Row(5)->OnClickBuyBtn();
    EXPECT_EQ(PlayerDate::mDiamondCount, "0") << "too few gems: nothing spent";
    // The gem box takes its gems only for an opened card.
    PlayerDate::mDiamondCount = "10";
    shop->Row(3)->OnClickBuyBtn();
    RunSeconds(0.6);
    // The row costs 10 - 8 = 2 gems. The press opens the blind box panel and, in the same go, the
    // selected card, which is why a second press finds nothing left to open.
    EXPECT_EQ(PlayerDate::mDiamondCount, "8");
    KUI_BlindBox* box = KUI_BlindBox::Current();
    ASSERT_NE(box, nullptr);
    shop->Row(3)->OnClickBuyBtn();
    RunSeconds(0.6);
    EXPECT_EQ(PlayerDate::mDiamondCount, "8") << "the selected card is already open";
}

TEST_F(SkinsShopScenario, TheBlindBoxRowsWaitForStageElevenAndTheFreeGemsPayThree) {
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SDKManager::Synchronised_time = 1798398530000;
    Tap(kTabs + "Btn_shop");
    RunSeconds(0.6);
    KUI_ShopPanel* shop = KUI_ShopPanel::Current();
    ASSERT_NE(shop, nullptr);
    struct Case {
        int32_t level;
        int32_t row;
        bool opens;
    };
    // Stage 10 must refuse both box rows and stage 11 must open the coin row. The refusals come
    // first, since an opened blind box would stay active and spoil the checks for the cases after
    // it.
    const Case cases[] = {{10, 2, false}, {10, 3, false}, {11, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " row " + std::to_string(c.row));
        PlayerDate::mPlayLevel = c.level;
        PlayerDate::mCoinCount = "100000";
        PlayerDate::mDiamondCount = "10";
        shop->Row(c.row)->OnClickBuyBtn();
        RunSeconds(0.6);
        EXPECT_EQ(Open("KUI_BlindBox"), c.opens);
        if (!c.opens) {
            EXPECT_TRUE(Open("KUI_HintPanel")) << "the locked hint";
        }
        // Holds in all three cases: the refused rows take nothing, and row 2 is paid in coins and
        // not in gems.
        EXPECT_EQ(PlayerDate::mDiamondCount, "10");
        EXPECT_EQ(PlayerDate::extenSaveData.TotalShopCount, c.opens ? 1 : 0)
            << "the shop's box is opened at once";
    }
    EXPECT_EQ(PlayerDate::mCoinCount, "100000") << "the first coin box is free from the shop too";
    // Closes the box that the last case opened, so that the gem claim is made with the shop in
    // front.
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_BlindBox", true, true, nullptr, 1.0f, {});
    RunSeconds(0.5);
    RewardedVideo::ResetRequestClock();
    shop->Row(1)->OnClickBuyBtn();
    RunSeconds(0.5);
    // The last case left 10 gems, and the free claim adds 3. The day counter beside it moves from
    // 0 to 1 of 5.
    EXPECT_EQ(PlayerDate::mDiamondCount, "13");
    EXPECT_EQ(TextAt("Canvas/UI/KUI_ShopPanel/Shop/Content/Part0/DiamondTxt"), "1/5");
}

TEST_F(SkinsShopScenario, TheDayCountersRestartOnAnotherDayOrMonthButNotWithoutNetworkTime) {
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SDKManager::Synchronised_time = 1798398530000;  // 2026-12-28
    struct Case {
        int32_t day, month;
        int32_t expected;
    };
    // The time set above is 27 December 19:08:50 in UTC and already the 28th at +08:00, and the
    // game goes by that local day. The same day and month keep the 3 claims, another day clears
    // them, and so does day 28 of November: the day number alone is not enough.
    const Case cases[] = {{28, 12, 3}, {27, 12, 0}, {28, 11, 0}};
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("shopCoinCount", 3);
        PlayerPrefs::SetInt("saveAddShopCoinDay", c.day);
        PlayerPrefs::SetInt("saveAddShopCoinMonth", c.month);
        // The reading itself does the reset: it compares the saved day and month with the game's
        // date and clears the count when either differs.
        EXPECT_EQ(KUI_ShopPanel::GetRewardCoin(), c.expected) << c.day << "." << c.month;
    }
    Device().SetReachability(NetworkReachability::NotReachable);
    PlayerPrefs::SetInt("shopCoinCount", 3);
    PlayerPrefs::SetInt("saveAddShopCoinDay", 1);
    EXPECT_EQ(KUI_ShopPanel::GetRewardCoin(), 3) << "offline: the 1970 clock resets nothing";
    EXPECT_EQ(PlayerPrefs::GetInt("saveAddShopCoinDay", 0), 1);
}

TEST_F(SkinsShopScenario, LeavingTheShopWithoutAPressRequestsAnInterstitialAndAfterARefusedPressNone) {
    // A static count that goes on across panels and tests, so only the difference from here is
    // compared.
    const int32_t before = InsertVideo::played;
    Tap(kTabs + "Btn_shop");
    RunSeconds(0.6);
    Tap(kTabs + "Btn_Home");
    RunSeconds(0.8);
    EXPECT_EQ(InsertVideo::played, before + 1) << "no press: the interstitial request";
    Tap(kTabs + "Btn_shop");
    RunSeconds(0.6);
    // Without gems row 9 cannot be bought. The press is refused but still counts, so the second
    // visit adds nothing and the count stays at one above the start.
    PlayerDate::mDiamondCount = "0";
    KUI_ShopPanel::Current()->Row(9)->OnClickBuyBtn();
    Tap(kTabs + "Btn_Home");
    RunSeconds(0.8);
    EXPECT_EQ(InsertVideo::played, before + 1) << "a refused press counts as a press";
}

class SkinsShopSession : public HeadlessWorld {
protected:
    void PlayIn(bool chinese);
    bool Active(const std::string& path) {
        const GameObject* o = FindAny(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
};

// What each picture of the skins-shop session must show.
void SkinsShopSession::PlayIn(bool chinese) {
    SessionRun run;
    run.beforeStart = [chinese] {
        LocalizationManager::runLanguage = chinese ? UseLanguage::Chinese : UseLanguage::English;
    };
    // Stored at the first picture and read at the second, so it has to outlive both calls. The
    // callback holds it by reference, which is fine because PlaySession returns before this
    // function does.
    float yaw = 0.0f;
    run.atShot = [this, &yaw](const std::string& shot) {
        SCOPED_TRACE(shot);
        SkinModeShowManager* preview = SkinModeShowManager::m_Instance();
        SkinManager* skins = SkinManager::m_Instance();
        if (shot == "skins.png") {
            ASSERT_NE(preview->mCurShow.Get(), nullptr);
            yaw = preview->mCurShow->GetTransform()->EulerAngles().y;
            EXPECT_TRUE(Open("KUI_SkinPanel"));
        } else if (shot == "skin-turned.png") {
            ASSERT_NE(preview->mCurShow.Get(), nullptr);
            // Only the amount is checked, more than 5 degrees either way; the direction of the
            // turn has its own test above.
            EXPECT_GT(std::fabs(preview->mCurShow->GetTransform()->EulerAngles().y - yaw), 5.0f);
        } else if (shot == "skin-locked.png") {
            EXPECT_EQ(skins->GetSkinItemState(0, 1), 0);
        } else if (shot == "skin-bought.png") {
            EXPECT_EQ(skins->GetSkinItemState(0, 1), 1);
            EXPECT_EQ(skins->mCurChooseSkin[0], 1);
        } else if (shot == "blindbox.png") {
            EXPECT_TRUE(Open("KUI_BlindBox"));
        } else if (shot == "blindbox-open.png") {
            EXPECT_EQ(skins->GetDebrisNumber(), 34);
            EXPECT_TRUE(Active("Canvas/UI/KUI_BlindBox/SkinRewardSuiPian"));
        } else if (shot == "shop.png") {
            EXPECT_TRUE(Open("KUI_ShopPanel"));
            EXPECT_EQ(TextAt("Canvas/UI/KUI_ShopPanel/Shop/Content/Part0/CoinTxt"), "0/5");
        } else {
            ADD_FAILURE() << "the session takes a picture this test does not know";
        }
    };
    // Only the number of pictures is compared. Their names go through the branches above, where an
    // unknown one fails the test.
    EXPECT_EQ(PlaySession("skins-shop.txt", run).size(), 7u);
}

// Each language plays the whole session in a fixture of its own and sets the static language
// before the start, so neither test depends on the other having run.
TEST_F(SkinsShopSession, EveryPictureShowsWhatItPromisesInEnglish) {
    PlayIn(false);
}

TEST_F(SkinsShopSession, EveryPictureShowsWhatItPromisesInChinese) {
    PlayIn(true);
}

}  // namespace
