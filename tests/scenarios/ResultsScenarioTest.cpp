// The results screen after whole battles started from the home screen: the common reward after level
// 4, the reward chests after level 5 and on the skin level, each collected plainly and by video, every
// reward paid once under double taps and repeated or late video callbacks; the defeats below and from
// level 4 with each hint and where they lead; the two results sessions; and the balances, bonus keys
// and fragments a results screen pays still there after the game is started again.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/EndBoxItem.h"
#include "battle/interface/EndBoxType.h"
#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_Intensify.h"
#include "data/BattleConfig.h"
#include "data/PlayerDate.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/GameMain.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "game/StartSave.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/SkinManager.h"
#include "services/InsertVideo.h"
#include "services/RewardedVideo.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Takes the game from the home screen through a battle to the results panel and checks what is
// shown, paid and stored. The battle tests share Finish, which leaves the open panel in panel_;
// they then tap widgets below kEnd, wait with RunUntil and compare the static balances in
// PlayerDate with copies taken before the payment. Balances are decimal strings, so sums go
// through CoinUnit. A second fixture replays session scripts frame by frame in this process, and
// the restart test runs the executable twice on one data folder.
constexpr const char* kEnd = "Canvas/UI/KUI_EndPanel/";

bool Open(const char* panel) {
    return ABUIManagerDepend::m_Instance()->CheckIsActive(panel);
}

class ResultsScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        // The request clock is static, so its state would carry over from an earlier test in the
        // same process.
        RewardedVideo::ResetRequestClock();
        RunSeconds(0.5);
    }

    // A battle on `level` from the home's start button, closed with `won` once it runs; runs until the
    // results have opened and their buttons have grown in.
    void Finish(int32_t level, bool won) {
        // Set before the start button is used, so that the battle starts on this level.
        PlayerDate::mPlayLevel = level;
        StartBattleFromHome();
        ModeLogicManager* battle = ModeLogicManager::m_Instance();
        // Whatever its name suggests, IsEnd is awaited together with isGaming as the sign that the
        // battle runs. GameOver is called only after that.
        ASSERT_TRUE(RunUntil([&] { return battle->isGaming && battle->IsEnd; }, 10.0));
        RunSeconds(0.5);
        KUI_GamePanel::Current()->GameOver(won);
        ASSERT_TRUE(RunUntil([] { return Open("KUI_EndPanel"); }, 5.0));
        // Shown rejects widgets at half scale or less, so without this wait a button that is still
        // growing would count as hidden.
        RunSeconds(1.6);
        panel_ = KUI_EndPanel::Current();
        ASSERT_NE(panel_, nullptr);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // Counts 60 frames to the second, so 10.0 seconds allow 600 frames. The condition is
        // tested before each frame and once more after the last: one that already holds costs no
        // frame, and one met by the final frame still counts.
        for (int32_t frame = 0; frame < static_cast<int32_t>(seconds * 60.0); ++frame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    GameObject* Widget(const std::string& path) { return FindAny(kEnd + path); }
    bool Shown(const std::string& path) {
        GameObject* go = Widget(path);
        // Active is not enough: a button that is active but scaled down to nothing also counts as
        // hidden.
        return go != nullptr && go->ActiveInHierarchy() && go->GetTransform()->LocalScale().x > 0.5f;
    }
    // Nothing is checked on the way, so the path must name an existing object with a Text; for an
    // uncertain widget call Widget and assert first.
    std::string TextOf(const std::string& path) { return Widget(path)->GetComponent<Text>()->GetText(); }
    std::string SpriteOf(const std::string& path) {
        const Image* image = Widget(path)->GetComponent<Image>();
        // An image without a sprite gives an empty name, so a comparison fails instead of
        // crashing.
        return image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    std::string Chest(int32_t i) { return "SucceedBox/BoxList/EndBoxItem" + std::to_string(i); }
    EndBoxItem* ChestItem(int32_t i) { return Widget(Chest(i))->GetComponent<EndBoxItem>(); }
    // A double tap: the second lands too while the button is still there.
    void TapTwice(const std::string& path) {
        Tap(kEnd + path);
        // The first tap may already have taken the button away, and then there is nothing left to
        // tap.
        if (Find(kEnd + path) != nullptr) Tap(kEnd + path);
    }
    // Taps the video button and lets the desktop reward arrive; the session it paid for.
    std::string TakeVideo(const std::string& button) {
        RewardedVideo::ResetRequestClock();
        Tap(kEnd + button);
        // Read before the frames below run: once the reward has arrived the video is no longer
        // pending, and tests need the session's name to repeat its callback.
        const std::string session = panel_->PendingVideo();
        EXPECT_FALSE(session.empty()) << button << " asks for a video";
        RunFrames(3);
        return session;
    }
    bool BackHome() {
        // Both conditions are needed, since the home panel may be open while the results have not
        // yet closed.
        return RunUntil([] { return !Open("KUI_EndPanel") && Open("KUI_CompoundPanel"); }, 3.0);
    }
    std::string Plus(const std::string& a, const std::string& b) { return CoinUnit::GetStringAdd(a, b); }

    // Tests go on reading this after BackHome, which relies on a closed panel staying in memory.
    // Finish fills it; the session tests fetch it themselves.
    KUI_EndPanel* panel_ = nullptr;
};

}  // namespace

TEST_F(ResultsScenario, WinningLevelFourShowsTheCommonRewardPaidOnceUnderDoubleTaps) {
    Finish(4, true);
    EXPECT_TRUE(panel_->isSucceed);
    // The sprite's own name lacks the "sp" ending with which the atlas is asked for it.
    EXPECT_EQ(SpriteOf("SucceedBox/zi"), "shengli_victory");
    EXPECT_TRUE(Shown("SucceedBox/RewardCommon"));
    EXPECT_FALSE(Shown("SucceedBox/BoxList")) << "no chests after level 4";
    EXPECT_FALSE(Shown("Failed"));
    // The expected text has a single digit for the seconds, 3 giving "00:03", so it holds for
    // battles under ten seconds. Finish ends the battle soon after it runs.
    EXPECT_EQ(TextOf("SucceedBox/Txt_Time/Time"), "00:0" + std::to_string(panel_->mGameTime));
    const std::string base = std::to_string(KUI_EndPanel::mEndBaseCoinCount());
    EXPECT_EQ(panel_->mEndAwardCoin, base);
    const std::string coins = PlayerDate::mCoinCount;
    const std::string gems = PlayerDate::mDiamondCount;
    // The panel decides whether the reward is coins or diamonds, so the test follows IsRewardCoin
    // here and again after the payment, where the other balance must be unchanged.
    if (panel_->IsRewardCoin) {
        EXPECT_EQ(TextOf("SucceedBox/RewardCommon/RewardCommonCoin/RewardCommonCoinTxt"),
                  "+" + CoinUnit::UnitConversion(base, true));
    } else {
        EXPECT_EQ(TextOf("SucceedBox/RewardCommon/RewardCommonDiamond/RewardCommonDiamondTxt"),
                  "+" + std::to_string(panel_->mEndBoxAddDiamondCount));
    }
    // Three taps compete for one reward: collect twice, then the video button while the panel may
    // be closing. With 1000 coins and a base of 100 the balance must end at 1100; 1200 would mean
    // a second payment.
    TapTwice("SucceedBox/RewardCommon/BtnCloseCommon");
    Tap(std::string(kEnd) + "SucceedBox/RewardCommon/BtnVideoCommon");
    RunFrames(3);
    ASSERT_TRUE(BackHome());
    if (panel_->IsRewardCoin) {
        EXPECT_EQ(PlayerDate::mCoinCount, Plus(coins, base)) << "paid once";
        EXPECT_EQ(PlayerDate::mDiamondCount, gems);
    } else {
        EXPECT_EQ(PlayerDate::mDiamondCount, Plus(gems, std::to_string(panel_->mEndBoxAddDiamondCount)));
        EXPECT_EQ(PlayerDate::mCoinCount, coins);
    }
    // The win on level 4 moves the player on by one.
    EXPECT_EQ(PlayerDate::mPlayLevel, 5);
    EXPECT_TRUE(Log().Has(LogLevel::Info, "results: back home on level 5"));
    GameObject* tabs = FindAny("Canvas/UI/KUI_MainInterfaceBtn/Root_Bottom");
    ASSERT_NE(tabs, nullptr);
    RunSeconds(1.1);
    EXPECT_TRUE(tabs->ActiveInHierarchy()) << "the tab bar the results hid is back a second after the win";
}

TEST_F(ResultsScenario, TheCommonRewardDoubledByVideoIsPaidOnceForThePendingVideoOnly) {
    Finish(4, true);
    const std::string coins = PlayerDate::mCoinCount;
    const std::string gems = PlayerDate::mDiamondCount;
    // A reward for no pending video pays nothing.
    panel_->VideoSucceed("rv-stranger");
    // The balances were copied before this point, so they also cover the stranger's callback
    // above: had it paid, the final sum would be too high.
    const std::string session = TakeVideo("SucceedBox/RewardCommon/BtnVideoCommon");
    // Repeated and late callbacks of the same video, and a tap on collect, change nothing.
    panel_->VideoSucceed(session);
    Tap(std::string(kEnd) + "SucceedBox/RewardCommon/BtnCloseCommon");
    ASSERT_TRUE(BackHome());
    panel_->VideoSucceed(session);
    // mEndAwardCoin holds the single amount even after the video, hence the multiplication below.
    // A base of 100 must add exactly 200.
    const std::string base = panel_->mEndAwardCoin;
    if (panel_->IsRewardCoin) {
        EXPECT_EQ(PlayerDate::mCoinCount, Plus(coins, CoinUnit::GetStringMultiply(base, "2")));
        EXPECT_EQ(PlayerDate::mDiamondCount, gems);
    } else {
        EXPECT_EQ(PlayerDate::mDiamondCount, Plus(gems, std::to_string(2 * panel_->mEndBoxAddDiamondCount)));
        EXPECT_EQ(PlayerDate::mCoinCount, coins);
    }
    // The ignored callbacks leave this line in the log, which shows that they were noticed and
    // turned down.
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "no video pending (repeated or late)"));
}

TEST_F(ResultsScenario, WinningLevelFiveShowsNineChestsOpenedWithKeysAndPaysTheOpenedOnesOnce) {
    Finish(5, true);
    EXPECT_FALSE(Shown("SucceedBox/RewardCommon"));
    ASSERT_EQ(panel_->mEndBoxItemList.size(), 9u);
    GameManager* game = GameManager::m_Instance();
    ASSERT_EQ(game->EndBoxList.size(), 9u);
    EXPECT_EQ(panel_->mCurKeyCount, 3);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(SpriteOf("SucceedBox/Key/Item" + std::to_string(k)), "end_boxkey");
    EXPECT_FALSE(Shown("SucceedBox/Btn_Key") || Shown("SucceedBox/Btn_Normal") || Shown("SucceedBox/Btn_Get"))
        << "no button before the keys are spent";
    EXPECT_TRUE(Widget(Chest(0) + "/TutorialTips")->ActiveSelf()) << "the pointer guides the first opening";

    // The three keys go to the first, middle and last chest. If the second tap on an opened chest
    // took a key, chest 8 would stay closed.
    for (int32_t i : {0, 4, 8}) {
        Tap(kEnd + Chest(i));
        Tap(kEnd + Chest(i));  // a second tap on an opened chest does nothing
        RunSeconds(0.3);
        EXPECT_TRUE(ChestItem(i)->isClick);
        EXPECT_TRUE(Widget(Chest(i) + "/Award")->ActiveSelf());
    }
    EXPECT_EQ(panel_->mCurKeyCount, 0);
    EXPECT_EQ(SpriteOf("SucceedBox/Key/Item0"), "end_unboxkey");
    EXPECT_EQ(game->onclickEndboxList.size(), 3u);
    EXPECT_EQ(PlayerDate::mCurEndBoxTutorialCount, 3) << "three guided openings";
    // The last opening was 0.3 seconds ago, so the checks below look at about 0.6 seconds, when
    // collect must still be missing. After 1.2 more, at about 1.8 seconds, it must be there.
    RunSeconds(0.3);
    EXPECT_TRUE(Shown("SucceedBox/Btn_Key")) << "the key video at once";
    EXPECT_FALSE(Shown("SucceedBox/Btn_Normal")) << "collect a second later";
    RunSeconds(1.2);
    EXPECT_TRUE(Shown("SucceedBox/Btn_Normal"));
    // Without a key a chest stays closed and says so.
    Tap(kEnd + Chest(1));
    EXPECT_FALSE(ChestItem(1)->isClick);
    EXPECT_EQ(TextOf(Chest(1) + "/Box/Box/NeedKey"), LocalizationManager::m_Instance()->GetValue("21"));
    EXPECT_FALSE(TextOf(Chest(1) + "/Box/Box/NeedKey").empty());

    // Adds up multiple times base for the three opened chests: multiples of 2, 0 and 5 with a base
    // of 100 would give 700. The cast makes the product 64-bit.
    int64_t gold = 0;
    for (int32_t i : {0, 4, 8})
        gold += GoldMultiple(game->EndBoxList[static_cast<size_t>(i)]) *
                static_cast<int64_t>(KUI_EndPanel::mEndBaseCoinCount());
    // Copied before collecting, because the chest coins are expected once the double view is
    // closed.
    const std::string coins = PlayerDate::mCoinCount;
    Tap(std::string(kEnd) + "SucceedBox/Btn_Normal");
    RunSeconds(1.3);
    EXPECT_TRUE(Shown("DoubleAward"));
    EXPECT_EQ(panel_->mLotterCoinCount, gold);
    EXPECT_EQ(TextOf("DoubleAward/Double/double_txt"),
              "+" + CoinUnit::UnitConversion(std::to_string(gold), true));
    TapTwice("DoubleAward/Btn_Close");
    Tap(std::string(kEnd) + "DoubleAward/Btn_Video");
    RunFrames(3);
    ASSERT_TRUE(BackHome());
    EXPECT_EQ(PlayerDate::mCoinCount, Plus(coins, std::to_string(gold))) << "the chest coins once";
    // Emptied by the payment, so the next results screen starts without old chests.
    EXPECT_TRUE(game->onclickEndboxList.empty());
}

TEST_F(ResultsScenario, ChestsDoubledByVideoAndTheKeyVideoRefillsTwiceAtMost) {
    Finish(5, true);
    GameManager* game = GameManager::m_Instance();
    // Captured by reference, so each call of open goes on where the last one stopped: chests 0 to
    // 2, then 3 to 5, then 6 to 8.
    int32_t next = 0;
    const auto open = [&](int32_t count) {
        for (int32_t n = 0; n < count; ++n) {
            Tap(kEnd + Chest(next++));
            RunSeconds(0.25);
        }
    };
    open(3);
    RunSeconds(1.3);
    const std::string keySession = TakeVideo("SucceedBox/Btn_Key");
    EXPECT_EQ(panel_->mCurKeyCount, 3) << "three more keys";
    panel_->VideoSucceed(keySession);
    EXPECT_EQ(panel_->mCurKeyCount, 3) << "a repeated callback gives none";
    open(3);
    RunSeconds(1.3);
    TakeVideo("SucceedBox/Btn_Key");
    open(3);
    RunSeconds(0.5);
    // Two key videos have been taken by now while this counter reads 3, so do not take it for the
    // number of videos watched.
    EXPECT_EQ(panel_->mCurClickVideoKeyCount, 3);
    EXPECT_FALSE(Shown("SucceedBox/Btn_Key")) << "the key video is offered twice";
    // With all nine chests open, Btn_Get takes the place that Btn_Normal has while some are
    // closed.
    EXPECT_TRUE(Shown("SucceedBox/Btn_Get"));
    ASSERT_EQ(game->onclickEndboxList.size(), 9u);

    std::map<EndBoxType, int32_t> held;
    // Counts the opened chests by type; the expected gems and bonuses are worked out from this
    // below.
    for (const EndBoxType type : game->onclickEndboxList)
        ++held[type];
    const std::string gems = PlayerDate::mDiamondCount;
    const std::string coins = PlayerDate::mCoinCount;
    const int32_t diamonds = game->mEndBoxAddDiamondCount;
    Tap(std::string(kEnd) + "SucceedBox/Btn_Get");
    RunSeconds(1.3);
    // The gold before doubling, read once the double view is up and before the video pays twice
    // that amount.
    const int64_t gold = panel_->mLotterCoinCount;
    const std::string session = TakeVideo("DoubleAward/Btn_Video");
    // The video has already paid, so this tap and the repeated callback after the return must both
    // add nothing.
    Tap(std::string(kEnd) + "DoubleAward/Btn_Close");
    ASSERT_TRUE(BackHome());
    panel_->VideoSucceed(session);
    // Back home, the passive income (every 12 s) may have paid once meanwhile, on top of the chests.
    const std::string doubled = Plus(coins, std::to_string(2 * gold));
    const std::string tick = UIStringCounter::m_Instance()->OnlineRewards(12.0f, false);
    // Two balances pass. With 1000 coins, 300 gold and an income of 12 a tick, they are 1600 and
    // 1612.
    EXPECT_TRUE(PlayerDate::mCoinCount == doubled || PlayerDate::mCoinCount == Plus(doubled, tick))
        << PlayerDate::mCoinCount << " vs " << doubled << " (+" << tick << " income)";
    // count is asked first because held[...] would insert an entry for a missing type. With 10
    // diamonds a chest and 2 such chests, doubling gives 40.
    const int32_t gemChests = held.count(EndBoxType::Diamond) ? held[EndBoxType::Diamond] : 0;
    EXPECT_EQ(PlayerDate::mDiamondCount, Plus(gems, std::to_string(2 * diamonds * gemChests)));
    for (const auto& [type, key] :
         std::vector<std::pair<EndBoxType, const char*>>{{EndBoxType::SuperSoldier, "SuperBuff"},
                                                         {EndBoxType::openingTenGongjian, "ArcherBuff"},
                                                         {EndBoxType::openingTenyongshi, "SoldierBuff"},
                                                         {EndBoxType::openingFivefashi, "MageBuff"}})
        EXPECT_EQ(PlayerPrefs::GetInt(key), held.count(type) ? 2 : 0) << key;
}

TEST_F(ResultsScenario, OnTheSkinLevelTheFirstChestOpenedHoldsTheSkin) {
    Finish(8, true);
    GameManager* game = GameManager::m_Instance();
    // The skin is placed at index 0 in advance. Opening chest 5 first must move it there, so the
    // first pick wins it whichever chest that is.
    ASSERT_EQ(game->EndBoxList[0], EndBoxType::Skin);
    Tap(kEnd + Chest(5));
    RunSeconds(0.3);
    EXPECT_EQ(game->EndBoxList[5], EndBoxType::Skin);
    EXPECT_NE(game->EndBoxList[0], EndBoxType::Skin);
    EXPECT_EQ(SpriteOf(Chest(5) + "/Award/Icon"), "Skin_Item0");
    EXPECT_TRUE(Widget(Chest(5) + "/Award/Icon/LevelUp")->ActiveSelf());
    // The leading space is part of the text being compared.
    EXPECT_EQ(TextOf(Chest(5) + "/Award/Des"), " Costume");
    // The remaining two keys have to be spent before the collect button comes up.
    Tap(kEnd + Chest(3));
    Tap(kEnd + Chest(7));
    RunSeconds(1.5);
    Tap(std::string(kEnd) + "SucceedBox/Btn_Normal");
    RunSeconds(1.3);
    Tap(std::string(kEnd) + "DoubleAward/Btn_Close");
    ASSERT_TRUE(BackHome());
    EXPECT_EQ(SkinManager::m_Instance()->GetSkinItemState(0, 1), SkinManager::eUnLock);
}

TEST_F(ResultsScenario, DefeatsShowTheirHintAndLeadHomeOrToTheUpgradeView) {
    // One defeat and its expected outcome. The button is the path that gets tapped; label2 is the
    // text on the bianqiang button, null where that button is hidden and its text is not compared;
    // upgradeView tells whether the tap ends in the upgrade view instead of the plain home screen.
    struct Case {
        const char* label;
        int32_t level;
        bool weak;
        const char* button;
        const char* label2;
        bool upgradeView;
    };
    // Levels 2 and 6 lie on either side of level 4, each with a weak and a strong army. The last
    // row repeats the weak army on level 6 but leaves by the collect button, which must lead to
    // the same view.
    const std::vector<Case> cases = {
        {"below level 4, too weak", 2, true, "Failed/Btn_Retun/bianqiang", "返回战场", false},
        {"below level 4, counters", 2, false, "Failed/Btn_Retun/Fillback", nullptr, false},
        {"from level 4, too weak", 6, true, "Failed/Btn_Retun/bianqiang", "我要变强", true},
        {"from level 4, counters", 6, false, "Failed/Btn_Retun/Fillback", nullptr, false},
        {"the collect button", 6, true, "Failed/Btn_Normal", "我要变强", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The army against the battle's level: far below it, or well above.
        const int32_t army = c.weak ? 1 : 500;
        // Both the four unit levels and playjianTaLevel are set, so no strong part is left over
        // from the case before.
        NewCompositeManager::m_Instance()->itemMaxLevelAry = {army, army, army, army};
        PlayerDate::playjianTaLevel = army;
        const std::string coins = PlayerDate::mCoinCount;
        Finish(c.level, false);
        EXPECT_FALSE(panel_->isSucceed);
        EXPECT_TRUE(Shown("Failed"));
        EXPECT_FALSE(Shown("SucceedBox"));
        EXPECT_EQ(SpriteOf("Failed/zi"), "shibai_Defeat");
        EXPECT_EQ(TextOf("Failed/Text"),
                  c.weak ? "Upgrade and get stronger！" : "Arm's restraint is the key to success！");
        EXPECT_EQ(Shown("Failed/Btn_Retun/bianqiang"), c.weak);
        EXPECT_EQ(Shown("Failed/Btn_Retun/Fillback"), !c.weak);
        if (c.label2 != nullptr) {
            EXPECT_EQ(TextOf("Failed/Btn_Retun/bianqiang/txt"), c.label2);
        }
        EXPECT_EQ(TextOf("Failed/Btn_Normal/CoinCount"), "0") << "a defeat pays nothing";
        TapTwice(c.button);
        ASSERT_TRUE(BackHome());
        RunSeconds(0.5);
        // Only the home's passive income (every 12 s) adds to the coins meanwhile.
        const int64_t income = std::stoll(UIStringCounter::m_Instance()->OnlineRewards(12.0f, false));
        const int64_t gained = std::stoll(PlayerDate::mCoinCount) - std::stoll(coins);
        EXPECT_GE(gained, 0);
        // Only whole payments of the income are accepted: at 12 a payment, gains of 0, 12 or 24
        // pass and 5 fails. With an income of 0 the gain itself must be 0, which also avoids
        // dividing by zero.
        EXPECT_EQ(income > 0 ? gained % income : gained, 0) << PlayerDate::mCoinCount << " from " << coins;
        // A defeat leaves the player on the same level.
        EXPECT_EQ(PlayerDate::mPlayLevel, c.level);
        UI_Intensify* upgrade = UIManager::m_Instance()->UI_Intensify;
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(upgrade->Visiable() && upgrade->PanelIsShow(), c.upgradeView);
        // The Home tab leads back from the upgrade view, with the home's own row.
        if (c.upgradeView) KUI_CompoundPanel::Current()->OnClickHomeBtn();
        // The cases share one running game, so each has to end on a settled home screen from which
        // the next Finish can start a battle.
        RunSeconds(1.0);
    }
}

TEST_F(ResultsScenario, NoInterstitialFollowsTheResultsAfterARewardedVideoOfTheRun) {
    // The counter is static and may already have grown in earlier tests, so only the difference
    // from here counts.
    const int32_t before = InsertVideo::played;
    Finish(4, true);
    Tap(std::string(kEnd) + "SucceedBox/RewardCommon/BtnCloseCommon");
    ASSERT_TRUE(BackHome());
    // This first round shows that an interstitial does play after results. Without it, the
    // unchanged counter at the end would prove little.
    EXPECT_EQ(InsertVideo::played, before + 1) << "level 5 after a victory";
    RunSeconds(1.0);
    Finish(5, true);
    Tap(std::string(kEnd) + Chest(0));
    RunSeconds(0.3);
    Tap(std::string(kEnd) + Chest(1));
    RunSeconds(0.3);
    Tap(std::string(kEnd) + Chest(2));
    RunSeconds(1.5);
    TakeVideo("SucceedBox/Btn_Key");
    // Collects with the three new keys unspent; what matters for this round is that a rewarded
    // video was watched.
    Tap(std::string(kEnd) + "SucceedBox/Btn_Normal");
    RunSeconds(1.3);
    Tap(std::string(kEnd) + "DoubleAward/Btn_Close");
    ASSERT_TRUE(BackHome());
    EXPECT_EQ(InsertVideo::played, before + 1);
}

// ---- The sessions, played in the game's own process.

namespace {

// Reuses the helpers of ResultsScenario but starts the game from a script's save instead of
// playing a battle through Finish.
class ResultsSessionTest : public ResultsScenario {
protected:
    // Calls the base of ResultsScenario directly and so skips its StartGame: Play must first store
    // the save and only then load the scene.
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameMain::debugShortcuts = true;
    }
    // Runs one session file: parse it, store the save it names, seed the random numbers, load
    // scene 0, then step frame by frame. Save and seed come before the scene so that the starting
    // game finds them. The ASSERTs need a void function, so the pictures taken are handed back
    // through taken_.
    void Play(const std::string& file, const std::function<void(const std::string&)>& expect) {
        const std::string path = ContentRoot::Path() + "/sessions/" + file;
        std::ifstream in(path);
        ASSERT_TRUE(in.good()) << path;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const InputScript session = InputScript::Parse(text, path);
        std::string why;
        const std::optional<StartSave> save = StartSave::Read(session.SaveFile(), why);
        ASSERT_TRUE(save.has_value()) << why;
        save->WriteTo(PlayerPrefs::Store());
        Random::InitState(1);
        World& world = World::Current();
        world.Scenes().LoadScene(0);
        InputScriptPlayer player(&session);
        for (int32_t frame = 0; frame < session.Length(); ++frame) {
            // Comes before Step, so the checks see the scene as the previous step left it.
            for (const std::string& shot : player.BeforeFrame().shots) {
                SCOPED_TRACE(shot);
                // An ASSERT that fails inside expect leaves only the callback; the shot is still
                // recorded and the session continues.
                expect(shot);
                taken_.push_back(shot);
            }
            world.Step();
        }
        EXPECT_TRUE(player.Finished());
    }
    std::vector<std::string> taken_;
};

}  // namespace

TEST_F(ResultsSessionTest, ResultsCommonShowsTheRewardAndCollectsIt) {
    Play("results-common.txt", [&](const std::string& shot) {
        if (shot == "results-common.png") {
            ASSERT_TRUE(Open("KUI_EndPanel"));
            panel_ = KUI_EndPanel::Current();
            EXPECT_TRUE(panel_->isSucceed);
            EXPECT_TRUE(Shown("SucceedBox/RewardCommon"));
            EXPECT_TRUE(Shown("SucceedBox/RewardCommon/BtnCloseCommon"));
        } else if (shot == "results-common-home.png") {
            EXPECT_TRUE(Open("KUI_CompoundPanel"));
            EXPECT_FALSE(Open("KUI_EndPanel"));
        }
    });
    // Names without a branch pass through the callback unchecked, so this comparison is what ties
    // the session's pictures, and their order, to the checks.
    EXPECT_EQ(taken_, (std::vector<std::string>{"results-common.png", "results-common-home.png"}));
}

TEST_F(ResultsSessionTest, ResultsChestsShowsTheClosedOpenedAndDoubleViews) {
    Play("results-chests.txt", [&](const std::string& shot) {
        if (shot == "chests-closed.png") {
            ASSERT_TRUE(Open("KUI_EndPanel"));
            // Kept for later pictures: chests-open.png reads panel_ without fetching it, so this
            // one must come first in the session.
            panel_ = KUI_EndPanel::Current();
            EXPECT_EQ(panel_->mCurKeyCount, 3);
            EXPECT_TRUE(Shown("SucceedBox/BoxList"));
        } else if (shot == "chests-open.png") {
            EXPECT_EQ(panel_->mCurKeyCount, 0);
            EXPECT_EQ(GameManager::m_Instance()->onclickEndboxList.size(), 3u);
            EXPECT_TRUE(Shown("SucceedBox/Btn_Key"));
        } else if (shot == "chests-double.png") {
            EXPECT_TRUE(Shown("DoubleAward"));
        } else if (shot == "chests-home.png") {
            EXPECT_TRUE(Open("KUI_CompoundPanel"));
            EXPECT_TRUE(GameManager::m_Instance()->onclickEndboxList.empty());
        }
    });
    EXPECT_EQ(taken_.size(), 4u);
}

// ---- What a results screen pays is still there when the game starts again.

namespace {

// The result of one run of the executable: its output with the error stream mixed in, and its exit
// code. A status of -1 means that it could not be started or did not exit normally.
struct GameRun {
    std::string output;
    int status = -1;
};

GameRun RunGame(const fs::path& session, const fs::path& dir) {
    GameRun run;
    // The single quotes allow spaces in the paths, but a path must not contain a single quote
    // itself. The data folder lies below dir, so two runs given the same dir share their stored
    // data.
    const std::string command = std::string("'") + LANEKEEP_EXE + "' --headless --seed 1 --debug --input '" +
                                session.string() + "' --screenshot '" + (dir / "last.png").string() +
                                "' --data-dir '" + (dir / "data").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t read = 0;
    // Reads to the end of the stream before pclose; closing earlier could cut off a game that is
    // still writing.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    // pclose gives a wait status and not the exit code: on Linux, exit code 3 arrives as 768. A
    // process ended by a signal has no exit code and becomes -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The stored values a results screen pays, read from the game's database.
std::vector<std::string> Stored(const fs::path& dir) {
    // The same folder that RunGame passes as --data-dir. It is read after RunGame has returned,
    // when the game's process has ended.
    const std::unique_ptr<PrefsStore> store = PrefsStore::OpenFile((dir / "data" / "prefs.db").string());
    std::vector<std::string> values;
    // Each key is read both as text and as a number, so the caller need not know how it is stored.
    // An absent key gives "coinData=/-1", so a key that is lost or added changes the line too.
    for (const char* key : {"coinData", "DiamondData", "mExtenSaveData", "currentVit", "playLevelData"})
        values.push_back(key + std::string("=") + store->GetString(key, "") + "/" +
                         std::to_string(store->GetInt(key, -1)));
    for (const char* key : {"SuperBuff", "ArcherBuff", "SoldierBuff", "MageBuff"})
        values.push_back(key + std::string("=") + std::to_string(store->GetInt(key, -1)));
    return values;
}

}  // namespace

TEST(ResultsRestartTest, BalancesBonusKeysAndFragmentsAreTheSameAfterARestart) {
    const char* content = std::getenv("LANEKEEP_CONTENT");
    ASSERT_NE(content, nullptr);
    TempFolder dir("lanekeep-results");
    const GameRun first = RunGame(fs::path(content) / "sessions" / "results-chests.txt", dir.Path());
    ASSERT_EQ(first.status, 0) << first.output;
    // Without a payment in the first run, the comparison after the second would have nothing new
    // to confirm.
    ASSERT_NE(first.output.find("reward coins credited"), std::string::npos) << first.output;
    const std::vector<std::string> paid = Stored(dir.Path());
    // The game started again from the same data folder, at home, and closed.
    const fs::path idle = dir.Path() / "idle.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(idle) << "wait 120\n";
    const GameRun second = RunGame(idle, dir.Path());
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(Stored(dir.Path()), paid);
    // paid[0] is the coinData line. That key does not contain "coins", so the match has to come
    // from the stored text.
    EXPECT_NE(paid[0].find("coins"), std::string::npos) << paid[0];
}

TEST_F(ResultsScenario, TheChestPointerGuidesThreeOpeningsUntilNineInAllAndStaysBelowLevelTen) {
    struct Case {
        const char* label;
        int32_t level;        // the level won
        int32_t guidedSoFar;  // guided openings before this screen
        bool pointerAtStart;
        int32_t guidedAfter;   // after three openings
        bool pointerAfterOne;  // on a closed chest after the first opening
    };
    // Three openings raise the counter only up to nine: 0 becomes 3, 8 becomes 9 and 9 stays. The
    // third row shows that the pointer can appear without being counted, and the fourth differs
    // from it only in the level.
    const std::vector<Case> cases = {
        {"a new player", 5, 0, true, 3, true},
        {"one guided opening left", 5, 8, true, 9, true},
        {"all nine made, below level 10 the pointer stays", 5, 9, true, 9, true},
        {"all nine made, from level 10 it is gone", 10, 9, false, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Overwritten for each case, since the openings of the case before have changed it.
        PlayerDate::mCurEndBoxTutorialCount = c.guidedSoFar;
        Finish(c.level, true);
        // Counts the active pointers over all nine chests, so the comparisons with 1 also catch a
        // second pointer left on another chest.
        const auto pointers = [&] {
            int32_t shown = 0;
            for (int32_t i = 0; i < 9; ++i)
                shown += Widget(Chest(i) + "/TutorialTips")->ActiveSelf() ? 1 : 0;
            return shown;
        };
        EXPECT_EQ(pointers(), c.pointerAtStart ? 1 : 0);
        Tap(kEnd + Chest(0));
        RunSeconds(0.3);
        EXPECT_EQ(pointers(), c.pointerAfterOne ? 1 : 0);
        if (c.pointerAfterOne) {
            // Chest 0 has just been opened, so the pointer moves to the lowest chest still closed.
            EXPECT_TRUE(Widget(Chest(1) + "/TutorialTips")->ActiveSelf()) << "the next closed one";
        }
        Tap(kEnd + Chest(1));
        RunSeconds(0.3);
        Tap(kEnd + Chest(2));
        RunSeconds(0.3);
        EXPECT_EQ(PlayerDate::mCurEndBoxTutorialCount, c.guidedAfter);
        EXPECT_EQ(pointers(), 0) << "no key left";
        RunSeconds(1.3);
        Tap(std::string(kEnd) + "SucceedBox/Btn_Normal");
        RunSeconds(1.3);
        Tap(std::string(kEnd) + "DoubleAward/Btn_Close");
        ASSERT_TRUE(BackHome());
        RunSeconds(1.0);
    }
}

TEST_F(ResultsScenario, AChestWithoutAPartOfItsLookIsLoggedOnceAndStillPays) {
    Finish(5, true);
    GameManager* game = GameManager::m_Instance();
    // Chest 3 has lost its text; chest 4 holds next-battle archers in a skin the atlas has no picture of.
    GameObject* des = Widget(Chest(3) + "/Award/Des");
    ASSERT_NE(des, nullptr);
    // Detaching the text takes it out of the chest's children, so the path "Award/Des" is no
    // longer found when the chest opens.
    des->GetTransform()->SetParent(nullptr);
    // The list is changed while the chests are closed, so opening them picks up the new contents.
    game->EndBoxList[3] = EndBoxType::OneGoid;
    game->EndBoxList[4] = EndBoxType::openingTenGongjian;
    // Entry 1 belongs to the archers here: with skin 42 the picture asked for is army2_42sp, as
    // the logged warning shows.
    SkinManager::m_Instance()->mCurChooseSkin[1] = 42;
    for (int32_t i : {3, 4}) {
        Tap(kEnd + Chest(i));
        RunSeconds(0.3);
    }
    // Closed again and opened with the last key: the missing text is not logged a second time.
    ChestItem(3)->OnEnter();
    Tap(kEnd + Chest(3));
    RunSeconds(0.3);
    // Counts the warnings that contain the text, because the test needs exactly one and a plain
    // search could not show a repeat.
    const auto lines = [&](const std::string& what) {
        int32_t count = 0;
        for (const LogRecord& record : Log().Records())
            count += record.level == LogLevel::Warning && record.text.find(what) != std::string::npos ? 1 : 0;
        return count;
    };
    EXPECT_EQ(lines("EndBoxItem 3 ('EndBoxItem3'): missing child 'Award/Des'"), 1);
    EXPECT_EQ(lines("EndBoxItem 4 ('EndBoxItem4'): missing sprite 'army2_42sp'"), 1);
    // Chest 3 was opened twice and is listed twice, around the archers of chest 4: a missing part
    // does not keep a chest out of the payment.
    EXPECT_EQ(
        game->onclickEndboxList,
        (std::vector<EndBoxType>{EndBoxType::OneGoid, EndBoxType::openingTenGongjian, EndBoxType::OneGoid}));
    const std::string coins = PlayerDate::mCoinCount;
    RunSeconds(1.3);
    Tap(std::string(kEnd) + "SucceedBox/Btn_Normal");
    RunSeconds(1.3);
    Tap(std::string(kEnd) + "DoubleAward/Btn_Close");
    ASSERT_TRUE(BackHome());
    // One and not two, because the double view was closed without the video.
    EXPECT_EQ(PlayerPrefs::GetInt("ArcherBuff"), 1) << "the archers are paid";
    EXPECT_NE(PlayerDate::mCoinCount, coins) << "the gold is paid";
}
