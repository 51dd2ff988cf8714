// The recruit bar in a battle of level 4 started from the home screen: recruits by taps and holds, the
// refusals (crystals, the hero cap, both miner limits) with their toasts, cancels with exact refunds, the
// revive's refund of the whole queue; the card art by state and skin, the unlocks by the highest level
// reached, the early-miner window and the army icon table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameCreateArmyItem.h"
#include "battle/interface/GameCreateArmyManager.h"
#include "battle/interface/GameIconArmyManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "meta/TaskManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr const char* kHud = "Canvas/UI/KUI_GamePanel/";
constexpr const char* kToast = "Canvas/UI/KUI_HintPanel/Game_CreateHint";

TEST(RecruitCardArt, FollowsTheCardsStateAndTheChosenSkin) {
    struct Case {
        int32_t card, skin;
        bool clickable, atCap, gold, limit;
        const char* icon;
        const char* bg;
    };
    const Case cases[] = {
        {0, 0, true, false, true, false, "army0_0sp", "GameCreateArmyBG0sp"},
        {0, 0, true, false, true, true, "army0_0_Locksp", "GameCreateArmyBG4sp"},
        {0, 0, true, false, false, false, "army0_0_Locksp", "GameCreateArmyBG4sp"},
        {0, 0, true, true, true, false, "army0_0_Locksp", "GameCreateArmyBG4sp"},
        {0, 0, false, false, true, false, "army0_0sp", "GameCreateArmyBGLocksp"},
        // Skins 0-1 are rarity 0, 2-3 rarity 1, ..., 8 and above rarity 3.
        {1, 0, true, false, true, false, "army1_0sp", "GameCreateArmyBG0sp"},
        {1, 3, true, false, true, false, "army1_3sp", "GameCreateArmyBG1sp"},
        {2, 5, true, false, true, false, "army2_5sp", "GameCreateArmyBG2sp"},
        {3, 8, true, false, true, false, "army3_8sp", "GameCreateArmyBG3sp"},
        {1, 3, true, false, false, false, "army1_3_Locksp", "GameCreateArmyBG4sp"},
        {2, 5, true, true, true, false, "army2_5_Locksp", "GameCreateArmyBG4sp"},
        {1, 2, false, false, true, false, "army1_2_Locksp", "GameCreateArmyBGLocksp"},
        {2, 5, false, false, true, false, "gamecreateun2lv1sp", "GameCreateArmyBGLocksp"},
        {3, 0, false, false, false, false, "gamecreateun3lv1sp", "GameCreateArmyBGLocksp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card) + " skin " + std::to_string(c.skin));
        EXPECT_EQ(GameCreateArmyItem::CardArt(c.card, c.skin, c.clickable, c.atCap, c.gold, c.limit),
                  (GameCreateArmyItem::Art{c.icon, c.bg}));
    }
}

TEST(ArmyIconTable, ReadsThreePairsALineAndSkipsShortLines) {
    LogCapture log;
    const std::string text =
        "row|a|b|c|d|e|f\r\n"
        "0|atk|1|hp|2|spd|3\r\n"
        "\r\n"
        "1|atk|4|hp|5|spd|6|extra\r\n"
        "2|atk|7|hp\r\n"
        "3|atk|9|hp|10|spd|11\r\n";
    const std::vector<GameIconArmyInfo> rows = GameIconArmyManager::ParseRows(text, "GameIconArmyConfig");
    ASSERT_EQ(rows.size(), 3u);
    struct Case {
        ArmyType type;
        int32_t level;
        const char* des0;
        const char* des2;
    };
    const Case expected[] = {{ArmyType::eArmySword_1, 0, "atk:1", "spd:3"},
                             {ArmyType::eArmyShooter_2, 0, "atk:4", "spd:6"},
                             {ArmyType::eArmySword_1, 1, "atk:9", "spd:11"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].ArmyType(), expected[i].type);
        EXPECT_EQ(rows[i].LevelId(), expected[i].level);
        EXPECT_EQ(rows[i].Des0(), expected[i].des0);
        EXPECT_EQ(rows[i].Des2(), expected[i].des2);
    }
    EXPECT_TRUE(log.Has(LogLevel::Warning, "GameIconArmyConfig: line 3 has 4 fields, fewer than 7; skipped"));
    EXPECT_TRUE(GameIconArmyManager::ParseRows("", "GameIconArmyConfig").empty());
}

TEST(ArmyIconTable, ALookupFindsItsRowFallsBackToTheFirstAndGivesNoneWhenEmpty) {
    GameIconArmyManager icons;
    EXPECT_EQ(icons.GetGameIconArmyInfo(ArmyType::eArmySword_1, 0), nullptr);
    icons.mGameIconArmyInfoList =
        GameIconArmyManager::ParseRows("h\r\n0|a|1|b|2|c|3\r\n1|a|4|b|5|c|6\r\n", "GameIconArmyConfig");
    ASSERT_NE(icons.GetGameIconArmyInfo(ArmyType::eArmyShooter_2, 0), nullptr);
    EXPECT_EQ(icons.GetGameIconArmyInfo(ArmyType::eArmyShooter_2, 0)->Des0(), "a:4");
    EXPECT_EQ(icons.GetGameIconArmyInfo(ArmyType::eArmyMaster_3, 5)->Des0(), "a:1");
}

class RecruitBarTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        battle_ = ModeLogicManager::m_Instance();
        queue_ = GameCreateArmyManager::m_Instance();
    }

    void StartBattle(int32_t level, int32_t highest) {
        PlayerDate::mPlayLevel = level;
        PlayerDate::mEventValueMaxLevel = highest;
        RunSeconds(0.5);
        // Pressed as on stage 3, whose preparation opens at once (from stage 4 on it opens a second
        // later and the home's fight show draws on meanwhile): the battles these cases were measured in.
        PlayerDate::mPlayLevel = 3;
        Tap(kHomeStart);
        PlayerDate::mPlayLevel = level;
        StartFromPreparation();
        for (int32_t frame = 0; frame < 600 && !(battle_->isGaming && battle_->IsEnd); ++frame)
            RunFrames(1);
        ASSERT_TRUE(battle_->isGaming && battle_->IsEnd);
        hud_ = KUI_GamePanel::Current();
        ASSERT_NE(hud_, nullptr);
        ASSERT_EQ(hud_->mArmyList.size(), 4u);
    }
    GameCreateArmyItem& Card(int32_t i) { return *hud_->mArmyList[static_cast<size_t>(i)]; }
    std::string CardPath(int32_t i) {
        return std::string(kHud) + KUI_GamePanel::kCardPath + std::to_string(i);
    }
    bool ToastShows() {
        const GameObject* toast = FindAny(kToast);
        return toast != nullptr && toast->ActiveInHierarchy();
    }
    // Waits out a toast so that the next one is shown.
    void ClearToast() {
        for (int32_t frame = 0; frame < 600 && ToastShows(); ++frame)
            RunFrames(1);
    }
    // Holds the finger on card i for `frames` frames, then lifts it.
    void Hold(int32_t i, int32_t frames) {
        const Vector2 at = ScreenCentre(CardPath(i));
        Input::Queue(InputEvent{InputEvent::Kind::PointerDown, KeyCode::None, at});
        RunFrames(frames);
        Input::Queue(InputEvent{InputEvent::Kind::PointerUp, KeyCode::None, at});
        RunFrames(1);
    }

    ModeLogicManager* battle_ = nullptr;
    GameCreateArmyManager* queue_ = nullptr;
    KUI_GamePanel* hud_ = nullptr;
};

TEST_F(RecruitBarTest, TheCardsOpenByTheHighestLevelReached) {
    struct Case {
        int32_t highest;
        bool archer, mage;
    };
    for (const Case& c :
         {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}, Case{9, true, true}}) {
        SCOPED_TRACE(c.highest);
        PlayerDate::mEventValueMaxLevel = c.highest;
        if (hud_ == nullptr) StartBattle(4, c.highest);
        hud_->ReSetGame();
        EXPECT_TRUE(Card(0).isClick);
        EXPECT_TRUE(Card(1).isClick);
        EXPECT_EQ(Card(2).isClick, c.archer);
        EXPECT_EQ(Card(3).isClick, c.mage);
        EXPECT_EQ(Card(2).ShownArt().icon, c.archer ? "army2_0sp" : "gamecreateun2lv1sp");
        // A locked card takes no crystals.
        const int32_t gold = battle_->goldNum;
        Card(3).OnClickCreateBtn();
        EXPECT_EQ(battle_->goldNum, c.mage ? gold - Card(3).Row()->Price : gold);
    }
}

TEST_F(RecruitBarTest, TheEarlyMinerWindowAndTheFieldLimitRefuseMinersWithTheToast) {
    StartBattle(4, 4);
    struct Case {
        bool window;
        int32_t opening, recruited, miners;
        bool accepted;
    };
    const Case cases[] = {
        {true, 2, 3, 4, true},   // the fourth of four
        {true, 2, 4, 5, false},  // the fifth in the window
        {true, 3, 3, 4, false},  // three placed at the start leave three
        {true, 7, 0, 1, false},  // more than six placed: none
        {true, 2, 0, 6, false},  // six on the field and in the queue
        {false, 2, 9, 5, true},  // after the window only the field counts
        {false, 2, 0, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opening) + " placed, " + std::to_string(c.miners) + " miners");
        ClearToast();
        queue_->StartGame();
        queue_->isFreeCreateMill = !c.window;
        queue_->mCreateMillCount = c.recruited;
        battle_->mCurMode->InstansKuanBingNum = c.opening;
        battle_->goldNum = 10000;
        const std::shared_ptr<ArmyInfo> miner = Card(0).Row();
        const int32_t fielded = queue_->mCurMillCount();
        ASSERT_LE(fielded, c.miners);
        // Queued miners make up the count; the queue's head is in training, so none completes here.
        queue_->isCreate = true;
        for (int32_t k = fielded; k < c.miners; ++k)
            queue_->mCreateArmyList.push_back(miner);
        const size_t before = queue_->mCreateArmyList.size();
        Card(0).OnClickCreateBtn();
        EXPECT_EQ(queue_->mCreateArmyList.size(), before + (c.accepted ? 1 : 0));
        EXPECT_EQ(battle_->goldNum, c.accepted ? 10000 - miner->Price : 10000);
        if (!c.accepted) {
            EXPECT_TRUE(ToastShows());
            EXPECT_TRUE(Card(0).IsLimitShown());
        }
        if (c.window) {
            EXPECT_EQ(queue_->mCreateMillCount, c.recruited + (c.accepted ? 1 : 0));
        }
        queue_->mCreateArmyList.clear();
        Card(0).StartGame(true, hud_->mCurArmyLevel);
    }
}

TEST_F(RecruitBarTest, TapsAndHoldsRecruitWhileCrystalsLastAndRefusalsLeaveTheBattleAsItWas) {
    StartBattle(4, 4);
    const int32_t sword = Card(1).Row()->Price;
    const int32_t swordPop = Card(1).Row()->CreatHaveCount;
    const int32_t tasks = TaskManager::m_Instance()->mGameCreateArmyCount;
    const size_t fielded = battle_->mCurMode->playBaseList.size();
    // A tap recruits one; the unit is spawned on the next tick.
    battle_->goldNum = sword;
    Tap(CardPath(1));
    EXPECT_EQ(battle_->goldNum, 0) << "exactly the price leaves 0";
    RunFrames(2);
    EXPECT_EQ(battle_->mCurMode->playBaseList.size(), fielded + 1);
    EXPECT_EQ(TaskManager::m_Instance()->mGameCreateArmyCount, tasks + swordPop);
    // Short of crystals: the crystal toast, nothing spent or queued.
    Tap(CardPath(1));
    EXPECT_TRUE(ToastShows());
    EXPECT_TRUE(queue_->Queue().empty());
    EXPECT_NE(std::find(hud_->calls.begin(), hud_->calls.end(), "ShowEffMaxGold"), hud_->calls.end());
    ClearToast();
    // Holding one second of game time recruits at the press and at 0.3, 0.6 and 0.9 s.
    battle_->goldNum = 10 * sword;
    Hold(1, 56);
    EXPECT_EQ(battle_->goldNum, 6 * sword);
    // While the crystals last: a hold with the price of two recruits twice.
    battle_->goldNum = 2 * sword;
    Hold(1, 56);
    EXPECT_EQ(battle_->goldNum, 0);
    ClearToast();
    // The hero cap: fielded plus queued plus the unit must stay within the cap.
    battle_->goldNum = 10000;
    RunFrames(2);
    const int32_t population = battle_->CreateListHaveCount();
    PlayerDate::mCurGameHeroCount = population + swordPop - 1;
    Tap(CardPath(1));
    EXPECT_EQ(battle_->goldNum, 10000);
    EXPECT_TRUE(ToastShows());
    EXPECT_NE(std::find(hud_->calls.begin(), hud_->calls.end(), "ShowEffMaxHero"), hud_->calls.end());
    PlayerDate::mCurGameHeroCount = population + swordPop;
    Card(1).OnClickCreateBtn();
    EXPECT_EQ(battle_->goldNum, 10000 - sword) << "the cap itself is allowed";
    PlayerDate::mCurGameHeroCount = 50;
}

TEST_F(RecruitBarTest, CancelsRefundExactlyAndARevivesRefundsTheWholeQueue) {
    StartBattle(4, 4);
    battle_->goldNum = 10000;
    const int32_t sword = Card(1).Row()->Price;
    const int32_t archer = Card(2).Row()->Price;
    const int32_t mage = Card(3).Row()->Price;
    const int32_t tasks = TaskManager::m_Instance()->mGameCreateArmyCount;
    // Queued without a tick in between: the sword in training, then an archer, a mage and another sword.
    for (int32_t card : {1, 2, 3, 1})
        Card(card).OnClickCreateBtn();
    ASSERT_EQ(queue_->Queue().size(), 4u);
    EXPECT_EQ(queue_->mCurCreateId, Card(1).mId);
    EXPECT_EQ(battle_->goldNum, 10000 - 2 * sword - archer - mage);
    // The sword card's cancel takes its last sword (the tail), the one in training stays.
    Card(1).OnClickCancelBtn();
    EXPECT_EQ(battle_->goldNum, 10000 - sword - archer - mage);
    ASSERT_EQ(queue_->Queue().size(), 3u);
    EXPECT_EQ(queue_->Queue().front()->ID, Card(1).mId);
    // Cancelling the unit in training starts the next head, the archer.
    Card(1).OnClickCancelBtn();
    EXPECT_EQ(battle_->goldNum, 10000 - archer - mage);
    EXPECT_EQ(queue_->mCurCreateId, Card(2).mId);
    EXPECT_TRUE(Card(2).isMaskAnim);
    EXPECT_EQ(TaskManager::m_Instance()->mGameCreateArmyCount,
              tasks + Card(2).Row()->CreatHaveCount + Card(3).Row()->CreatHaveCount);
    // A cancel with nothing queued refunds nothing.
    Card(1).OnClickCancelBtn();
    EXPECT_EQ(battle_->goldNum, 10000 - archer - mage);
    // A revive refunds every queued unit, the one in training included, and empties the queue.
    Card(1).OnClickCreateBtn();
    queue_->ReliveGame();
    EXPECT_EQ(battle_->goldNum, 10000);
    EXPECT_TRUE(queue_->Queue().empty());
    EXPECT_FALSE(queue_->isCreate);
    for (int32_t card = 0; card < 4; ++card)
        EXPECT_EQ(Card(card).mCreateCount, 0) << card;
}

}  // namespace
