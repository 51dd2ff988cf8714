// The preparation before a battle and the fade into it: the rules of its texts and icons, and the panel
// in the started game from the home's start button: the draw with the free card first, the first
// opening's guide, the free card's video, the coin cards, the buffs' effects, the crystals' count-up,
// and the black fade into the battle, which then reads the buffs taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "battle/interface/KUI_PreparePanel.h"
#include "battle/interface/PrepareBuffItem.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "services/ATManager.h"
#include "services/RewardedVideo.h"
#include "support/HeadlessWorld.h"
#include "support/PlatformRecorder.h"

using namespace engine;

namespace {

// Checks the panel's static rules from tables, with no game running, and then its behaviour by
// tapping through a started headless game. The fixture starts the game, OpenPreparation taps the
// home's start button and fills panel_, and Draw replaces the pool so that a test knows which buff
// lies on which card. A card that is taken leaves its mark in three places: on the card, in its
// slot of PlayerDate::mTakeBuffs, and in ModeLogicManager's flags or crystals. panel_ is null
// until the panel has been opened, so the order is start, open, draw, take.
constexpr const char* kPanel = "Canvas/UI/KUI_PreparePanel/";
constexpr const char* kCards = "Canvas/UI/KUI_PreparePanel/Root_Super/BGPanel/Root_Buff/Content/";
constexpr const char* kCopy = "Canvas/UI/KUI_PreparePanel/Root_Tutorial/Root_Buff/Content/Item0/";

// The level times 0.8 is rounded, a tie going to the even number, and held at 150. 63.125 gives
// 50.5 and so 50, 64.375 gives 51.5 and so 52, and 200 gives 160, cut to 150. Rounding ties
// upwards would break the first case.
TEST(KUI_PreparePanelRules, TheRecommendedLevelIsFourFifthsOfTheBattleLevelRoundedHalfToEvenAtMost150) {
    struct Case {
        float battleLevel;
        int32_t recommended;
    };
    for (const Case& c : {Case{63.125f, 50}, Case{64.375f, 52}, Case{200.0f, 150}, Case{185.625f, 148},
                          Case{186.875f, 150}, Case{5.0f, 4}, Case{0.0f, 0}, Case{1.875f, 2}}) {
        EXPECT_EQ(KUI_PreparePanel::RecommendedLevel(c.battleLevel), c.recommended) << c.battleLevel;
    }
}

// The lower of army and tower decides, and only a value strictly below the recommendation is red:
// 10 against 10 stays plain, while a 9 on either side is red even when the other has 12.
TEST(KUI_PreparePanelRules, TheRecommendationReadsInBothLanguagesAndIsRedWhenAnArmyOrTheTowerIsBelowIt) {
    EXPECT_EQ(KUI_PreparePanel::RecommendedText(50, true), "推荐兵种等级LV.50");
    EXPECT_EQ(KUI_PreparePanel::RecommendedText(150, false), "Recommended  level：LV.150");
    struct Case {
        int32_t level;
        int32_t minArmy;
        int32_t tower;
        bool red;
    };
    for (const Case& c : {Case{10, 10, 10, false}, Case{10, 9, 12, true}, Case{10, 12, 9, true},
                          Case{10, 30, 30, false}, Case{0, 1, 1, false}}) {
        EXPECT_EQ(KUI_PreparePanel::RecommendedIsRed(c.level, c.minArmy, c.tower), c.red)
            << c.level << " " << c.minArmy << " " << c.tower;
    }
}

TEST(KUI_PreparePanelRules, TheBuffsAreDescribedInBothLanguagesAndNothingOutsideTheSix) {
    struct Case {
        int32_t id;
        const char* chinese;
        const char* english;
    };
    for (const Case& c :
         {Case{0, "增援", "Reinforce"}, Case{1, "防御塔\n10秒无敌", "Defense Tower\n10s immune sttack"},
          Case{2, "攻击+50%", "ATK+50%"}, Case{3, "开局送\n1000矿", "Get free\n1000 ore in game begining"},
          Case{4, "加速生产", "Speed up production"}, Case{5, "血量+50%", "HP+50%"}, Case{-1, "", ""},
          Case{6, "", ""}}) {
        EXPECT_EQ(PrepareBuffItem::GetDes(c.id, true), c.chinese) << c.id;
        EXPECT_EQ(PrepareBuffItem::GetDes(c.id, false), c.english) << c.id;
    }
}

// The first three icons follow the first three entries of the row, the fourth is the boss. An
// entry counts only when it is exactly 1, so the 2 at level 13 shows nothing, and a fourth entry
// is ignored, as level 7 shows. Boss levels do not look at the row, which may be empty.
TEST(KUI_PreparePanelRules, EveryTenthLevelShowsOnlyTheBossAndOthersTheEnemiesOfTheirRow) {
    struct Case {
        int32_t level;
        std::vector<int32_t> tips;
        std::array<bool, 4> shown;
    };
    const std::vector<Case> cases{
        {4, {1, 0, 1, 0}, {true, false, true, false}},
        {7, {1, 1, 1, 1}, {true, true, true, false}},
        {11, {0, 0, 0, 0}, {false, false, false, false}},
        {13, {2, 1, 0, 0}, {false, true, false, false}},
        {10, {1, 1, 1, 1}, {false, false, false, true}},
        {30, {}, {false, false, false, true}},
        // A row with fewer than three entries shows no enemy.
        {5, {1, 1}, {false, false, false, false}},
        {6, {}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KUI_PreparePanel::EnemyIcons(c.level, c.tips), c.shown) << c.level;
    }
}

// From a rate of 1 upwards nothing moves. Below it the shift grows in a straight line through 46
// at 0.821: 0.9105 is half as far from 1 and gives 23, and 0.7 gives 0.3 / 0.179 * 46, about
// 77.09, so the line is not cut off at 46.
TEST(KUI_PreparePanelRules, ANarrowScreenMovesTheTopBarDown) {
    for (const auto& [rate, shift] : {std::pair{1.0f, 0.0f}, std::pair{1.3f, 0.0f}, std::pair{0.821f, 46.0f},
                                      std::pair{0.9105f, 23.0f}, std::pair{0.7f, 77.09f}}) {
        EXPECT_NEAR(KUI_PreparePanel::TopBarShift(rate), shift, 0.05f) << rate;
    }
}

// The started game on level 4 past the tutorial, its home screen settled.
class KUI_PreparePanelTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        RewardedVideo::ResetRequestClock();
        LocalizationManager::m_Instance()->useLanguage = UseLanguage::English;
        PlayerDate::mPlayLevel = 4;
        battle_ = ModeLogicManager::m_Instance();
        RunSeconds(0.5);
    }

    // The home's start button; runs until the preparation has come in (1 s after the press from stage 4
    // on) and counted its crystals up.
    void OpenPreparation() {
        // The 1.7 s cover the 1 s before the panel comes in and the 0.4 s of the count-up. A
        // failed ASSERT below leaves only this helper, and the calling test runs on.
        Tap(kHomeStart);
        RunSeconds(1.7);
        panel_ = KUI_PreparePanel::Current();
        ASSERT_NE(panel_, nullptr);
        ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive(KUI_PreparePanel::kName));
    }
    // A fresh draw of exactly these three buffs (a pool of three is drawn unshuffled).
    void Draw(std::vector<int32_t> buffs) {
        // The pool stays replaced, so a later bare virtualEnter draws the same three buffs in the
        // same order. The first lands on the free card 0, the others on the coin cards 1 and 2.
        panel_->mTotalBuffList = std::move(buffs);
        panel_->virtualEnter({});
        RunSeconds(0.7);
    }
    void TakeCard(int32_t slot) { Tap(std::string(kCards) + "Item" + std::to_string(slot) + "/BG/Btn"); }
    std::string CardText(int32_t slot, const std::string& part) {
        return TextAt(std::string(kCards) + "Item" + std::to_string(slot) + "/" + part);
    }
    bool CardPartShown(int32_t slot, const std::string& part) {
        const GameObject* go = FindAny(std::string(kCards) + "Item" + std::to_string(slot) + "/" + part);
        return go != nullptr && go->ActiveInHierarchy();
    }
    int32_t LogLines(const std::string& text) {
        return static_cast<int32_t>(
            std::count_if(Log().Records().begin(), Log().Records().end(),
                          [&](const LogRecord& r) { return r.text.find(text) != std::string::npos; }));
    }
    // With both keys at 1 the panel acts as on a later opening: no guide, and a video for the free
    // card. Set them before the panel is entered, because the entry decides whether the guide
    // shows.
    static void BothKeysSet() {
        PlayerPrefs::SetInt(KUI_PreparePanel::kFirstOpenPanelKey, 1);
        PlayerPrefs::SetInt(KUI_PreparePanel::kFirstOpenBuffKey, 1);
    }
    // Asks a coin card, so the panel must be open. CoinBuy(false) is the amount used in sums,
    // CoinBuy(true) the text on the button.
    std::string Price() const { return panel_->Card(1)->CoinBuy(false); }

    // Installed before the game starts: what the game reports to the platform.
    PlatformRecorder platform_;
    ModeLogicManager* battle_ = nullptr;
    KUI_PreparePanel* panel_ = nullptr;
};

// The first round checks the draw made by the start button itself, the other seven re-enter the
// open panel. The pool is left alone, so only what must hold for every draw is checked, not
// particular buffs.
TEST_F(KUI_PreparePanelTest, EveryOpeningDrawsThreeDistinctBuffsWithTheFreeCardFirst) {
    OpenPreparation();
    for (int32_t opening = 0; opening < 8; ++opening) {
        SCOPED_TRACE(opening);
        if (opening > 0) panel_->virtualEnter({});
        const std::array<int32_t, 3>& drawn = panel_->Drawn();
        EXPECT_EQ(std::set<int32_t>(drawn.begin(), drawn.end()).size(), 3u);
        for (int32_t slot = 0; slot < 3; ++slot) {
            const PrepareBuffItem* card = panel_->Card(slot);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->mBuffId, drawn[static_cast<size_t>(slot)]);
            EXPECT_GE(card->mBuffId, 0);
            EXPECT_LT(card->mBuffId, 6);
            EXPECT_EQ(card->mIsVideo, slot == 0);
            EXPECT_FALSE(card->mIsSelect);
        }
        // A slot of 0 means no buff taken. A taken buff is therefore stored as its id plus 1, or
        // buff 0 would look like an empty slot.
        EXPECT_EQ(PlayerDate::mTakeBuffs, (std::array<int32_t, 3>{0, 0, 0}));
    }
    // The coin cards show the price of the player's level; the free card none.
    EXPECT_NE(Price(), "0");
    for (int32_t slot : {1, 2}) {
        EXPECT_TRUE(CardPartShown(slot, "BG/Btn/CoinText"));
        EXPECT_EQ(CardText(slot, "BG/Btn/CoinText"), panel_->Card(slot)->CoinBuy(true));
        EXPECT_EQ(CardText(slot, "BG/Btn/Text"), "");
    }
    EXPECT_FALSE(CardPartShown(0, "BG/Btn/CoinText"));
}

// Repeats the first opening for each buff in one game by deleting both keys and drawing again. The
// tap on the guide's copy also selects card 0, so two cards take the buff; the crystals show that
// it is added once. From 350, buff 0 makes 525 and not 700, buff 3 makes 1350 and not 2350.
TEST_F(KUI_PreparePanelTest, TheFirstOpeningGivesTheFreeBuffWithoutAVideoOnceAndEndsItsGuide) {
    // Per free buff: what the battle holds once the guide's copy and card 0 have both taken it.
    struct Case {
        int32_t buff;
        int32_t extraGold;
    };
    for (const Case& c : {Case{0, 175}, Case{1, 0}, Case{2, 0}, Case{3, 1000}, Case{4, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.buff);
        PlayerPrefs::DeleteKey(KUI_PreparePanel::kFirstOpenPanelKey);
        PlayerPrefs::DeleteKey(KUI_PreparePanel::kFirstOpenBuffKey);
        // The recorder keeps the reports of earlier rounds, so the check is on the difference. The
        // first round enters the panel twice, through the button and through Draw, and must still
        // end with one report more.
        const int32_t guides = platform_.CountSent("\"step\": 201");
        if (panel_ == nullptr) OpenPreparation();
        std::vector<int32_t> pool{c.buff, (c.buff + 1) % 6, (c.buff + 2) % 6};
        Draw(pool);
        GameObject* overlay = FindAny(std::string(kPanel) + "Root_Tutorial");
        ASSERT_TRUE(overlay->ActiveSelf()) << "the guide shows on the first opening";
        EXPECT_FLOAT_EQ(overlay->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
        EXPECT_EQ(TextAt(std::string(kCopy) + "BG/Btn/Text"), "Free");
        EXPECT_EQ(CardText(0, "BG/Btn/Text"), "Free");
        EXPECT_FALSE(CardPartShown(0, "BG/Btn/Video"));
        const int32_t base = battle_->mBaseGoldCount;
        ASSERT_EQ(base, 350);
        ATManager::m_Instance()->HasPlayedRewardedVideoAd = false;

        Tap(std::string(kCopy) + "BG/Btn");
        // Half a second outlasts the 0.4 s count-up, so the text read below has reached its final
        // amount.
        RunSeconds(0.5);
        EXPECT_FALSE(ATManager::m_Instance()->HasPlayedRewardedVideoAd) << "no video the first time";
        EXPECT_EQ(PlayerPrefs::GetInt(KUI_PreparePanel::kFirstOpenPanelKey, 0), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(KUI_PreparePanel::kFirstOpenBuffKey, 0), 1);
        EXPECT_EQ(platform_.CountSent("\"step\": 201"), guides + 1);
        EXPECT_TRUE(panel_->TutorialCard()->mIsSelect);
        EXPECT_TRUE(panel_->Card(0)->mIsSelect) << "card 0 takes the same buff";
        EXPECT_EQ(CardText(0, "BG/Btn/Text"), "Selected");
        EXPECT_TRUE(CardPartShown(0, "Select"));
        EXPECT_FALSE(overlay->ActiveSelf()) << "the guide fades out";
        EXPECT_TRUE(FindAny(std::string(kPanel) + "Root_Super/BGPanel/Btn_StartGame/Tutorial_StartGame")
                        ->ActiveSelf());
        EXPECT_EQ(PlayerDate::mTakeBuffs[0], c.buff + 1);
        EXPECT_EQ(battle_->goldNum, base + c.extraGold) << "a guarded buff applies once";
        EXPECT_EQ(TextAt(std::string(kPanel) + "Root_Top/Top/Root_Gold/Txt_Gold"),
                  std::to_string(base + c.extraGold));
        // Each flag is compared with whether its own buff was drawn, which also shows that a new
        // draw has cleared the flags of the rounds before.
        EXPECT_EQ(battle_->IsGoballistic, c.buff == 0);
        EXPECT_EQ(battle_->mPrepareTower, c.buff == 1);
        EXPECT_FALSE(battle_->mStartPrepareTower);
        EXPECT_EQ(battle_->mPrepareAttack, c.buff == 2);
        EXPECT_EQ(battle_->mPrepareAddGold, c.buff == 3);
        EXPECT_EQ(battle_->mPrepareSpeed, c.buff == 4);
        EXPECT_EQ(battle_->mPrepareHp, c.buff == 5);
    }
}

// Follows one video from request to payment. The tap only makes the card pending; the reward comes
// within the next two frames, and then the card, the battle's flag and slot 0 have all changed.
// Buff 2 is stored as 3.
TEST_F(KUI_PreparePanelTest, LaterTheFreeBuffNeedsAVideoWhoseRewardPaysOnceForThatCardOnly) {
    BothKeysSet();
    OpenPreparation();
    Draw({2, 5, 4});
    EXPECT_FALSE(FindAny(std::string(kPanel) + "Root_Tutorial")->ActiveSelf());
    EXPECT_TRUE(CardPartShown(0, "BG/Btn/Video"));
    EXPECT_EQ(CardText(0, "BG/Btn/Text"), "");
    EXPECT_GE(platform_.CountSent("ad_button_expose"), 1) << "the free card's video offer is reported";

    // A reward nobody asked for pays nothing.
    panel_->Card(0)->OnVideoReward("rv-foreign");
    EXPECT_FALSE(panel_->Card(0)->mIsSelect);

    TakeCard(0);
    EXPECT_TRUE(panel_->Card(0)->VideoPending());
    EXPECT_FALSE(panel_->Card(0)->mIsSelect) << "taken only when the video has paid";
    RunFrames(2);
    EXPECT_TRUE(panel_->Card(0)->mIsSelect);
    EXPECT_TRUE(battle_->mPrepareAttack);
    EXPECT_EQ(PlayerDate::mTakeBuffs[0], 3);
    EXPECT_FALSE(CardPartShown(0, "BG/Btn/Video"));
    EXPECT_EQ(CardText(0, "BG/Btn/Text"), "Selected");

    // Taken, the card asks for no second video.
    RewardedVideo::ResetRequestClock();
    ATManager::m_Instance()->HasPlayedRewardedVideoAd = false;
    TakeCard(0);
    RunFrames(2);
    EXPECT_FALSE(ATManager::m_Instance()->HasPlayedRewardedVideoAd);
}

// A pending reward is tied to the display that asked for it. Both rounds request a video for buff
// 5 and end that display before the reward comes, first by a new draw, then by closing the panel.
TEST_F(KUI_PreparePanelTest, AVideoRewardArrivingAfterThePanelClosedOrAfterANewDrawIsDropped) {
    BothKeysSet();
    OpenPreparation();
    Draw({5, 0, 1});
    TakeCard(0);
    ASSERT_TRUE(panel_->Card(0)->VideoPending());
    // A new draw before the reward: the reward belongs to the old display.
    panel_->virtualEnter({});
    RunFrames(2);
    EXPECT_FALSE(panel_->Card(0)->mIsSelect);
    EXPECT_FALSE(battle_->mPrepareHp);

    RewardedVideo::ResetRequestClock();
    Draw({5, 0, 1});
    TakeCard(0);
    ASSERT_TRUE(panel_->Card(0)->VideoPending());
    ABUIManagerDepend::m_Instance()->CloseUI(KUI_PreparePanel::kName, true, false, nullptr, 1.0f, {});
    RunFrames(2);
    EXPECT_FALSE(panel_->Card(0)->mIsSelect);
    EXPECT_FALSE(battle_->mPrepareHp);
    EXPECT_GE(LogLines("dropped"), 1);
}

// The balance must be strictly above the price. Card 1 holds buff 3, so mPrepareAddGold tells
// whether it was bought. Balances are strings, so the sums go through CoinUnit; price plus 5
// leaves 5.
TEST_F(KUI_PreparePanelTest, ACoinCardPaysItsPriceAndRefusesABalanceEqualToIt) {
    BothKeysSet();
    OpenPreparation();
    Draw({4, 3, 1});
    const std::string price = Price();
    PlayerDate::mCoinCount = price;
    TakeCard(1);
    RunFrames(2);
    EXPECT_FALSE(panel_->Card(1)->mIsSelect);
    EXPECT_EQ(PlayerDate::mCoinCount, price) << "an equal balance is refused";
    EXPECT_FALSE(battle_->mPrepareAddGold);
    EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"), "Gold shortage");

    PlayerDate::mCoinCount = CoinUnit::GetStringAdd(std::vector<std::string>{price, "5"});
    TakeCard(1);
    RunFrames(2);
    EXPECT_TRUE(panel_->Card(1)->mIsSelect);
    EXPECT_EQ(PlayerDate::mCoinCount, "5");
    EXPECT_EQ(TextAt(std::string(kPanel) + "Root_Top/Top/Root_coins/Txt_coins"), "5");
    EXPECT_TRUE(battle_->mPrepareAddGold);
    EXPECT_EQ(PlayerDate::mTakeBuffs, (std::array<int32_t, 3>{0, 4, 0}));
    // Taken, a second tap pays nothing.
    PlayerDate::mCoinCount = CoinUnit::GetStringAdd(std::vector<std::string>{price, "5"});
    TakeCard(1);
    RunFrames(2);
    // A second payment would bring the balance down to 5 again.
    EXPECT_NE(PlayerDate::mCoinCount, "5");
}

// StartBuff is called directly, without video or coins, and returns whether it applied the buff.
// Buffs 0, 1 and 3 refuse a second call, which for 0 and 3 keeps the crystals from being added
// twice.
TEST_F(KUI_PreparePanelTest, TheGuardedBuffsApplyOnceAndTheOthersAgain) {
    BothKeysSet();
    OpenPreparation();
    for (int32_t buff = 0; buff < 6; ++buff) {
        SCOPED_TRACE(buff);
        Draw({buff, (buff + 1) % 6, (buff + 2) % 6});
        PrepareBuffItem* card = panel_->Card(0);
        const bool guarded = buff == 0 || buff == 1 || buff == 3;
        EXPECT_TRUE(card->StartBuff());
        const int32_t gold = battle_->goldNum;
        EXPECT_EQ(card->StartBuff(), !guarded);
        EXPECT_EQ(battle_->goldNum, gold);
    }
}

// The odd start amount shows what becomes of the fraction: half of 301 is 150.5, 150 is added, and
// the sum is 451. goldNum takes the sum at once while the text climbs to it, so the two are
// checked separately.
TEST_F(KUI_PreparePanelTest, ReinforceAddsHalfTheStartCrystalsCountedUpInFourTenthsOfASecond) {
    BothKeysSet();
    // Levels count from 1 and rows from 0, and levels past the end of the list start over at its
    // first row, hence the minus 1 before the modulo.
    const int32_t row = (PlayerDate::mPlayLevel - 1) %
                        static_cast<int32_t>(LevelMessage::m_Instance()->mLevelCountList.size());
    LevelMessage::m_Instance()->mLevelCountList[static_cast<size_t>(row)]->armyGoldCount = 301;
    OpenPreparation();
    Draw({0, 1, 2});
    const std::string gold = std::string(kPanel) + "Root_Top/Top/Root_Gold/Txt_Gold";
    ASSERT_EQ(TextAt(gold), "301");
    TakeCard(0);
    RunFrames(2);
    ASSERT_TRUE(panel_->Card(0)->mIsSelect);
    EXPECT_EQ(battle_->goldNum, 451);
    EXPECT_TRUE(panel_->CountingUp());
    // With the 0.25 s further down the waits add up to the full 0.4 s, so the reading between them
    // falls inside the climb.
    RunSeconds(0.15);
    const int32_t midway = std::stoi(TextAt(gold));
    EXPECT_GT(midway, 301);
    EXPECT_LT(midway, 451);
    RunSeconds(0.25);
    EXPECT_EQ(TextAt(gold), "451");
    EXPECT_FALSE(panel_->CountingUp());
}

// Steps through the switch frame by frame and notes the frame of each stage: black, new scene,
// HUD. Halving the time scale separates the two clocks, since a fade run in game time would take
// twice as many frames.
TEST_F(KUI_PreparePanelTest,
       TheStartFadesToBlackInUnscaledTimeSwitchesTheSceneWhileBlackAndStartsTheBattleWithTheBuffs) {
    BothKeysSet();
    PlayerDate::mCoinCount = "100000000";
    OpenPreparation();
    Draw({4, 2, 3});
    TakeCard(1);
    TakeCard(2);
    RunFrames(2);
    ASSERT_TRUE(battle_->mPrepareAttack);
    ASSERT_TRUE(battle_->mPrepareAddGold);
    const int32_t gold = battle_->goldNum;
    EXPECT_EQ(gold, 1350);

    SceneModeManager* scenes = SceneModeManager::m_Instance();
    // An id other than the level's own, so that the loop notices the change even if that scene was
    // already showing.
    scenes->mCurShowSceneID = -1;
    const int32_t levelSet = scenes->GetSceneId(PlayerDate::mPlayLevel);
    // The opposite of what the switch sets, so the Failed below can only come from the tap.
    battle_->gameResult = ModeLogicManager::GameResult::Success;
    // A slowed game: the fades run in unscaled time, the black wait in game time.
    Time::SetTimeScale(0.5f);
    Tap(kPrepareStart);
    EXPECT_EQ(battle_->gameResult, ModeLogicManager::GameResult::Failed)
        << "from the first frame of the switch";
    KUI_InterimPanel* interim = KUI_InterimPanel::Current();
    ASSERT_NE(interim, nullptr);
    Image* cover = interim->img_interim.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->GetGameObject()->ActiveSelf());

    int32_t frame = 0;
    int32_t blackAt = -1;
    int32_t switchedAt = -1;
    int32_t hudAt = -1;
    for (; frame < 120 && hudAt < 0; ++frame) {
        // The switch and the fade-out's first step fall in one frame: the cover was whole before it.
        const float alphaBefore = cover->GetColor().a;
        RunFrames(1);
        if (blackAt < 0 && interim->CurrentPhase() == KUI_InterimPanel::Phase::Black) blackAt = frame;
        if (switchedAt < 0 && scenes->mCurShowSceneID == levelSet) {
            switchedAt = frame;
            EXPECT_NEAR(alphaBefore, 1.0f, 1e-4f) << "the scene set changes while the screen is black";
            EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_GamePanel"));
        }
        if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_GamePanel")) hudAt = frame;
        if (hudAt < 0) {
            EXPECT_EQ(battle_->gameResult, ModeLogicManager::GameResult::Failed);
        }
    }
    // 0.2 s in (12 frames, whatever the time scale), 0.1 s of game time black (12 frames at half speed),
    // 0.2 s out.
    EXPECT_NEAR(blackAt, 11, 2);
    EXPECT_NEAR(switchedAt - blackAt, 12, 2);
    EXPECT_NEAR(hudAt - switchedAt, 12, 2);
    EXPECT_FALSE(cover->GetGameObject()->ActiveSelf()) << "the battle starts once the cover has gone";
    EXPECT_EQ(interim->CurrentPhase(), KUI_InterimPanel::Phase::Idle);
    EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive(KUI_PreparePanel::kName));

    // The battle reads the buffs taken.
    EXPECT_TRUE(battle_->isGaming);
    EXPECT_TRUE(battle_->mPrepareAttack);
    EXPECT_TRUE(battle_->mPrepareAddGold);
    EXPECT_EQ(battle_->goldNum, gold);
    // Slot 0 stays 0 because the free card was not taken; the others hold 2 + 1 and 3 + 1.
    EXPECT_EQ(PlayerDate::mTakeBuffs, (std::array<int32_t, 3>{0, 3, 4}));
}

}  // namespace
