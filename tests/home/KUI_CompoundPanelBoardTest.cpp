// The home panel's board controls on the real home panel: the spawn button's refusals and purchase,
// the free-card roll, the sale in a bin, the drag-to-bin hint, the army info card and the cell points.
#include <gtest/gtest.h>

#include <memory>

#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "board/SliderJudge.h"
#include "board/UIStringCounter.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "support/HeadlessWorld.h"
#include "support/ScriptedRandom.h"

using namespace engine;

namespace {

// Every draw gives the same raw value: 0 makes Value() 0 (a roll selects), the maximum makes it 1.
class ConstantSource final : public RandomSource {
public:
    explicit ConstantSource(uint64_t raw) : raw_(raw) {}
    uint64_t Next() override { return raw_; }

private:
    uint64_t raw_;
};

// Named for the free-card roll, which takes a click at a low draw and passes it at a high one. The
// second value has all 64 bits set.
constexpr uint64_t kSelects = 0;
constexpr uint64_t kPasses = ~uint64_t{0};

// Puts a started game into a known state for each test: the home panel is up, the tutorial is off
// and there are coins enough for a purchase. Tests then set the cells themselves, because the
// cards the game starts with are not fixed here.
class HomeBoardTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        // Gives the started game time to bring up the home panel, which is looked up next.
        RunSeconds(0.5);
        home_ = KUI_CompoundPanel::Current();
        // A fatal failure here skips the test body, which uses the panel without checking it.
        ASSERT_NE(home_, nullptr);
        TutorialManager::m_Instance()->isTutorial = false;
        PlayerDate::mCoinCount = "100000000";
    }
    NewCompositeManager& Board() { return *NewCompositeManager::m_Instance(); }
    int32_t Cards() {
        int32_t count = 0;
        for (NewCompositeItem* cell : Board().Cells())
            if (cell != nullptr && !cell->ItemIsIdle()) ++count;
        return count;
    }
    // Sixteen cards no two of which merge.
    void FillWithoutPairs() {
        // Levels run from 1 to 16, so no two cards share one, whatever their type.
        for (int32_t i = 0; i < NewCompositeManager::kCellCount; ++i)
            Board().itemLists[static_cast<size_t>(i)]->Init(static_cast<NewCompositeType>(i % 2), i + 1,
                                                            false);
    }
    void EmptyBoard() {
        for (NewCompositeItem* cell : Board().Cells())
            cell->Init(NewCompositeType::None, 0, false);
    }
    std::string HintText() {
        GameObject* text = Find("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint");
        // A missing text object gives an empty string, so the comparison fails with a readable
        // message.
        return text != nullptr ? text->GetComponent<Text>()->GetText() : std::string();
    }
    KUI_CompoundPanel* home_ = nullptr;
};

}  // namespace

TEST(KUI_CompoundPanelPoints, LayTheCellsRowByRowFromTheTopLeft) {
    // Cell i lies in row i / 4 and column i % 4, 130 apart both ways. Cell 5 is row 1, column 1:
    // -190 + 130 = -60 and 110 - 130 = -20.
    const std::vector<Vector3> points = KUI_CompoundPanel::CellPoints();
    ASSERT_EQ(points.size(), 16u);
    EXPECT_EQ(points[0], (Vector3{-190, 110, 0}));
    EXPECT_EQ(points[3], (Vector3{200, 110, 0}));
    EXPECT_EQ(points[5], (Vector3{-60, -20, 0}));
    EXPECT_EQ(points[12], (Vector3{-190, -280, 0}));
    EXPECT_EQ(points[15], (Vector3{200, -280, 0}));
    EXPECT_EQ(KUI_CompoundPanel::BinPoint(), (Vector3{-290, -400, 0}));
}

TEST(KUI_CompoundPanelSale, PaysFourFifthsOfThePriceTruncated) {
    struct Case {
        const char* price;
        const char* paid;
    };
    // 1 * 0.8 is below one coin and pays 0. The last price is beyond 32 bits and still exact:
    // 98765431209.6 loses only its fraction.
    for (const Case c :
         {Case{"100", "80"}, Case{"155", "124"}, Case{"1", "0"}, Case{"123456789012", "98765431209"}}) {
        EXPECT_EQ(KUI_CompoundPanel::GetRecycleCoins(c.price), c.paid) << c.price;
    }
}

TEST(KUI_CompoundPanelRoll, NeverSelectsAClickBelowStageSix) {
    // The script is empty: below stage six a click has to be turned down without a draw.
    Random::SetSource(std::make_unique<StrictScriptedSource>(std::vector<uint64_t>{}));
    PlayerDate::mPlayLevel = 5;
    KUI_CompoundPanel home;
    for (int32_t click = 0; click < 20; ++click)
        EXPECT_FALSE(home.JudgeShowADFree("10")) << "click " << click;
    // The clicks are counted all the same, although none of them can be selected at this stage.
    EXPECT_EQ(home.clickSpawnCount, 20);
}

TEST(KUI_CompoundPanelRoll, RollsTheClickAfterIndexCoinsClicksFromStageSix) {
    PlayerDate::mPlayLevel = 6;
    KUI_CompoundPanel home;
    // The first five clicks draw nothing; the sixth draws the roll (0 selects) and the next gap (5).
    Random::SetSource(std::make_unique<StrictScriptedSource>(std::vector<uint64_t>{kSelects, kSelects}));
    for (int32_t click = 0; click < 5; ++click)
        EXPECT_FALSE(home.JudgeShowADFree("10"));
    EXPECT_TRUE(home.JudgeShowADFree("10"));
    // A roll starts the count again whichever way it goes; only a selected click also draws a new
    // gap.
    EXPECT_EQ(home.clickSpawnCount, 0);
    EXPECT_EQ(home.IndexCoins, 5);
    // A roll above 0.3 passes the click and keeps the gap.
    Random::SetSource(std::make_unique<StrictScriptedSource>(std::vector<uint64_t>{kPasses}));
    for (int32_t click = 0; click < 5; ++click)
        EXPECT_FALSE(home.JudgeShowADFree("10"));
    EXPECT_FALSE(home.JudgeShowADFree("10"));
    EXPECT_EQ(home.clickSpawnCount, 0);
    EXPECT_EQ(home.IndexCoins, 5);
}

TEST_F(HomeBoardTest, TheSpawnButtonBuysACardAndTakesItsPriceAtOnce) {
    EmptyBoard();
    const int32_t bought = Board().buyCompositeAllCount;
    // Price and balance are taken before the click, because the purchase changes the balance and
    // the bought count.
    const DigitAmount price = home_->GetSpawnCoins();
    const DigitAmount before = PlayerDate::mCoinCount;
    home_->OnClickBtn_spawn(true);
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(Board().buyCompositeAllCount, bought + 1);
    // No frame runs between the click and this check, so the price must be taken within the click
    // itself.
    EXPECT_EQ(PlayerDate::mCoinCount, *CoinUnit::GetStringSub(before, price));
}

TEST_F(HomeBoardTest, TheSpawnButtonIsRefusedWhileABattleIsBeingStarted) {
    EmptyBoard();
    const DigitAmount before = PlayerDate::mCoinCount;
    // Each flag is set alone, to show that either one is enough. The board is empty, so a lack of
    // room cannot be what refuses the click.
    for (auto [startGame, endless] : {std::pair{false, true}, std::pair{true, false}}) {
        home_->IsStartGame = startGame;
        home_->IsEndlessGame = endless;
        home_->OnClickBtn_spawn(true);
        EXPECT_EQ(Cards(), 0);
        EXPECT_EQ(PlayerDate::mCoinCount, before);
    }
}

TEST_F(HomeBoardTest, AFullBoardOpensTheHintPanelWithoutTheBinHintAfterTheTutorial) {
    FillWithoutPairs();
    const DigitAmount before = PlayerDate::mCoinCount;
    home_->OnClickBtn_spawn(true);
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_HintPanel"));
    // MoveDotween keeps its call count under this key, so a missing key means that the bin hint
    // was not even counted.
    EXPECT_FALSE(PlayerPrefs::HasKey("ThreeMoveDotween"));
    EXPECT_EQ(PlayerDate::mCoinCount, before);
}

TEST_F(HomeBoardTest, ASecondSpawnDuringTheFirstIsRefused) {
    EmptyBoard();
    // Set by hand to stand for a spawn still under way. The board has room and the coins suffice,
    // so only this flag can refuse the click.
    home_->isSpawning = true;
    home_->OnClickBtn_spawn(true);
    EXPECT_TRUE(Log().Has("正在生产中。。。"));
    EXPECT_EQ(Cards(), 0);
}

TEST_F(HomeBoardTest, AClickTheFreeCardRollSelectsBuysNothingAndIsNotCounted) {
    EmptyBoard();
    PlayerDate::mPlayLevel = 6;
    // Brings the count up to the gap, so that the very next click is rolled instead of the sixth
    // from now.
    home_->clickSpawnCount = home_->IndexCoins;
    const int32_t bought = Board().buyCompositeAllCount;
    const DigitAmount before = PlayerDate::mCoinCount;
    // A constant source suits the running game, where a script would have to match the exact
    // number of draws.
    Random::SetSource(std::make_unique<ConstantSource>(kSelects));
    home_->OnClickBtn_spawn(true);
    EXPECT_EQ(Cards(), 0);
    EXPECT_EQ(Board().buyCompositeAllCount, bought);
    EXPECT_EQ(PlayerDate::mCoinCount, before);
    // The next roll passes its click, which buys and counts.
    home_->clickSpawnCount = home_->IndexCoins;
    Random::SetSource(std::make_unique<ConstantSource>(kPasses));
    home_->OnClickBtn_spawn(true);
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(Board().buyCompositeAllCount, bought + 1);
}

TEST_F(HomeBoardTest, ASoldCardPaysFourFifthsOfItsPriceAndSaysSo) {
    EmptyBoard();
    NewCompositeItem* cell = Board().itemLists[0].Get();
    cell->Init(NewCompositeType::Civilian, 3, false);
    // With an empty purse the balance after the sale is the payment itself.
    PlayerDate::mCoinCount = "0";
    const DigitAmount price = UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(
        PlayerDate::CompositeCoins[1], 3, true, FormulaPurpose::UseConsumeByLevel, 1);
    const DigitAmount paid = KUI_CompoundPanel::GetRecycleCoins(price);
    home_->RecycleItem(cell);
    EXPECT_EQ(PlayerDate::mCoinCount, paid);
    // The hint needs a moment after the sale before its text can be read.
    RunSeconds(0.4);
    EXPECT_EQ(HintText(), "+" + CoinUnit::UnitConversion(paid, true));
}

TEST_F(HomeBoardTest, TheBinHintShowsFromItsFifthCallOnInThePlayersLanguage) {
    ASSERT_NE(UIManager::m_Instance()->UI_ShrinkPanel, nullptr);
    // A folded board would silence the hint and leave the calls uncounted.
    UIManager::m_Instance()->UI_ShrinkPanel->isShrink = false;
    for (int32_t call = 1; call <= 4; ++call) {
        home_->MoveDotween();
        KUI_HintPanel* hint = KUI_HintPanel::Current();
        // The panel may not exist yet during the silent calls, which is as good as showing
        // nothing.
        EXPECT_TRUE(hint == nullptr || !hint->IsHintShowing()) << "call " << call;
    }
    const std::pair<UseLanguage, const char*> shown[] = {
        {UseLanguage::Chinese, "将低等级卡拖入垃圾桶！"},
        {UseLanguage::English, "Drag low-level cards into the bin!"}};
    // Four calls are behind it, so the two languages use calls 5 and 6. The count is kept in the
    // preferences and goes on rising while hints show.
    int32_t call = 4;
    for (const auto& [language, text] : shown) {
        // Has to be set before the call, so that the hint is made in this language.
        LocalizationManager::m_Instance()->useLanguage = language;
        home_->MoveDotween();
        EXPECT_EQ(PlayerPrefs::GetInt("ThreeMoveDotween"), ++call);
        ASSERT_NE(KUI_HintPanel::Current(), nullptr);
        EXPECT_TRUE(KUI_HintPanel::Current()->IsHintShowing());
        RunSeconds(0.4);
        EXPECT_EQ(HintText(), text);
        // A hint that shows takes no other until it is gone.
        for (int32_t frame = 0; frame < 600 && KUI_HintPanel::Current()->IsHintShowing(); ++frame)
            RunFrames(1);
    }
}

TEST_F(HomeBoardTest, TheBinHintStaysSilentWhileTheBoardIsFolded) {
    ASSERT_NE(UIManager::m_Instance()->UI_ShrinkPanel, nullptr);
    UIManager::m_Instance()->UI_ShrinkPanel->isShrink = true;
    home_->MoveDotween();
    // The call returns before counting, so folded calls do not use up the four silent ones.
    EXPECT_FALSE(PlayerPrefs::HasKey("ThreeMoveDotween"));
}

TEST_F(HomeBoardTest, TheArmyInfoCardStaysWhileHeldAndFadesAfterRelease) {
    ASSERT_TRUE(home_->Root_ArmyInfo);
    home_->OnDownItemArmyInfo(static_cast<int32_t>(NewCompositeType::Civilian), 10);
    EXPECT_TRUE(home_->Root_ArmyInfo->ActiveSelf());
    EXPECT_EQ(home_->Txt_ArmyLevel->GetText(), "10");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the label.
    EXPECT_EQ(home_->Txt_ArmyInfo0->GetText().rfind("ATK:", 0), 0u);
    // Twice as long as the card lasts after a release, so holding it is what keeps it up.
    RunSeconds(3.0);
    EXPECT_TRUE(home_->Root_ArmyInfo->ActiveSelf());
    home_->OnUpItemArmyInfo();
    // The card is still there 1 second after the release and gone after 1.5, which puts its end
    // between the two.
    RunSeconds(1.0);
    EXPECT_TRUE(home_->Root_ArmyInfo->ActiveSelf());
    RunSeconds(0.5);
    EXPECT_FALSE(home_->Root_ArmyInfo->ActiveSelf());
}

TEST_F(HomeBoardTest, PressingTheHeartAgainKeepsTheCardUp) {
    ASSERT_TRUE(home_->Root_ArmyInfo);
    home_->OnDownItemArmyInfo(0, 5);
    home_->OnUpItemArmyInfo();
    RunSeconds(1.25);
    // Pressed 1.25 seconds after the release, before the 1.5 by which the card would be gone.
    home_->OnDownItemArmyInfo(0, 5);
    RunSeconds(1.0);
    // By now 2.25 seconds have passed since the release, so the second press must have called off
    // the pending end.
    EXPECT_TRUE(home_->Root_ArmyInfo->ActiveSelf());
    // Type 0 shows a capacity where the Civilian card shows an attack value.
    EXPECT_EQ(home_->Txt_ArmyInfo0->GetText().rfind("Capacity:", 0), 0u);
}
