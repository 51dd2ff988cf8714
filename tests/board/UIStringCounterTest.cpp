/*
 * Pins price, reward and glyph calculations to worked values. Amounts go in and mostly come out as
 * decimal text, so a test compares either the text itself or the number parsed from it. A formula
 * price starts from a base amount, is scaled by a factor of the level, is rounded down and may get
 * a fixed part added. Other inputs are process-wide statics, such as the channel, army levels,
 * stage and purchase counts, so a test sets them before it calls the shared counter.
 */
#include "board/UIStringCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "framework/GameMain.h"

namespace {

// Resets the channel, purchase steps, army levels and random seed. The stage and the unlocked
// types are not reset, so a test that depends on those sets them itself or accepts what it finds.
class Prices : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(7);
        GameMain::_android = Android_TYPE::mailiang;
        NewCompositeManager::m_Instance()->UpCoinsPriceCount = 0;
        NewCompositeManager::m_Instance()->itemMaxLevelAry = {1, 1, 1, 1};
    }
    void TearDown() override { GameMain::_android = Android_TYPE::mailiang; }

    static void ArmyLevels(int32_t level) {
        NewCompositeManager::m_Instance()->itemMaxLevelAry = {level, level, level, level};
    }
    // Text that is no number becomes -1, which no expected value here equals.
    static int64_t Number(const std::string& amount) { return engine::ParseLong(amount).value_or(-1); }

    UIStringCounter* counter_ = UIStringCounter::m_Instance();
};

TEST_F(Prices, CardAndUpgradeMultipliersFollowTheChannelsExponents) {
    struct MultiplierCase {
        float level;
        int64_t cardMailiang;
        int64_t cardTaptap;
        int64_t upgradeMailiang;
        int64_t upgradeTaptap;
    };
    // The columns are hundredths: 621 means 6.21 times the base. On mailiang cards and upgrades
    // share one curve; on taptap upgrades follow a lower one, 408 against 657 at level 10.
    const MultiplierCase cases[] = {{1, 36, 36, 36, 17}, {3, 90, 90, 90, 85}, {10, 621, 657, 621, 408}};
    for (const MultiplierCase& c : cases) {
        SCOPED_TRACE(c.level);
        // A base of 100 shows the multiplier text itself.
        GameMain::_android = Android_TYPE::mailiang;
        EXPECT_EQ(Number(counter_->GetCoinsByFormulaPurpose("100", c.level, false,
                                                            FormulaPurpose::UseConsumeByLevel, 1)),
                  c.cardMailiang);
        EXPECT_EQ(Number(counter_->GetCoinsByFormulaPurpose("100", c.level, false,
                                                            FormulaPurpose::UseShopUpAgain, 1)),
                  c.upgradeMailiang);
        GameMain::_android = Android_TYPE::taptap;
        EXPECT_EQ(Number(counter_->GetCoinsByFormulaPurpose("100", c.level, false,
                                                            FormulaPurpose::UseConsumeByLevel, 1)),
                  c.cardTaptap);
        EXPECT_EQ(Number(counter_->GetCoinsByFormulaPurpose("100", c.level, false,
                                                            FormulaPurpose::UseShopUpAgain, 1)),
                  c.upgradeTaptap);
    }
}

TEST_F(Prices, TheCardPriceScalesTheBaseOnItsDigitsAndAddsTheFixedHundred) {
    // 187 * 0.36 = 67.32, rounded down to 67; the flag then adds the fixed 100.
    EXPECT_EQ(counter_->GetCoinsByFormulaPurpose("187", 1, true, FormulaPurpose::UseConsumeByLevel, 1),
              "167");
    const std::vector<DigitAmount> bases = {"150", "180", "200", "218"};
    EXPECT_EQ(counter_->GetAverageStrAry(bases), "187");
    // A base far beyond any number type stays exact: 36 percent of 10^30.
    EXPECT_EQ(counter_->GetCoinsByFormulaPurpose("1000000000000000000000000000000", 1, false,
                                                 FormulaPurpose::UseConsumeByLevel, 1),
              "360000000000000000000000000000");
    EXPECT_EQ(counter_->GetCoinsByFormulaPurpose("1", 1, false, FormulaPurpose::UseConsumeByLevel, 1), "0");
}

TEST_F(Prices, TheIncomeMultiplierIsTheLevelToThePowerPointEight) {
    struct IncomeCase {
        float level;
        int64_t multiplier;
    };
    // The power is rounded to one decimal before it is used: 2^0.8 = 1.741 becomes 1.7, so a base
    // of 100 gives 170 and not 174.
    for (const IncomeCase c :
         {IncomeCase{1, 100}, IncomeCase{2, 170}, IncomeCase{10, 630}, IncomeCase{150, 5510}}) {
        EXPECT_EQ(Number(counter_->GetCoinsByFormulaPurpose("100", c.level, false,
                                                            FormulaPurpose::UseEarningByLevel, 1)),
                  c.multiplier)
            << c.level;
        EXPECT_EQ(Number(counter_->GetCoinsByFormulaPurpose("100", c.level, true,
                                                            FormulaPurpose::UseEarningByLevel, 1)),
                  c.multiplier + 100)
            << c.level;
    }
}

TEST_F(Prices, TheSpawnLevelUpgradeAddsSevenHundredToTheUpgradePrice) {
    // 4000 * 0.36 = 1440, then the fixed 100 and another 700 on top.
    EXPECT_EQ(counter_->GetCoinsByFormulaPurpose("4000", 1, true, FormulaPurpose::ShopUpLvCoins, 1), "2240");
}

TEST_F(Prices, PurchaseStepsDoNotRaiseThePrice) {
    // The step count is handed over in two ways, as an argument and through the manager, and
    // neither may change the result.
    for (int32_t steps : {0, 1, 3, 5}) {
        EXPECT_EQ(counter_->GetValue("4567", steps), "4567") << steps;
        NewCompositeManager::m_Instance()->UpCoinsPriceCount = steps;
        EXPECT_EQ(counter_->GetCoinsByFormulaPurpose("187", 1, true, FormulaPurpose::UseConsumeByLevel, 1),
                  "167");
    }
}

TEST_F(Prices, TheUpgradeTableRisesWithinEachBandOfTenAndStartsOverAtTheNext) {
    struct UpgradeCase {
        float level;
        const char* amount;
    };
    // Zero and negative levels give 0, and 140 and 150 share one amount. The level can be a mean
    // of the army, so a fraction such as 99.5 has to work as well.
    const UpgradeCase cases[] = {{0, "0"},        {-3, "0"},      {1, "2160"},       {9, "3120"},
                                 {10, "3360"},    {20, "4380"},   {40, "6626"},      {50, "10640"},
                                 {60, "33181"},   {75, "134863"}, {99.5f, "457335"}, {140, "1723316"},
                                 {150, "1723316"}};
    for (const UpgradeCase& c : cases)
        EXPECT_EQ(counter_->GetStrCoinsUpgrades(c.level), c.amount) << c.level;
}

TEST_F(Prices, BattleEndCoinsAndBuffPricesFollowTheStage) {
    struct StageCase {
        int32_t stage;
        const char* endCoin;
        const char* buffPrice;
    };
    const StageCase cases[] = {{1, "1080", "0"},        {2, "1100", "2040"},  {4, "1140", "2040"},
                               {30, "1706", "2400"},    {31, "1720", "3600"}, {100, "2970", "5670"},
                               {211, "55378", "108328"}};
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(counter_->EndCoin(c.stage), c.endCoin);
        EXPECT_EQ(counter_->PrepareBuffCion(c.stage), c.buffPrice);
    }
}

TEST_F(Prices, RewardsOfTheMeanArmyLevelAreHalvedUntilTheSkinStage) {
    ArmyLevels(10);  // an upgrade amount of 3360
    // One stage below the limit pays half; the limit itself already pays in full.
    PlayerDate::mPlayLevel = PlayerDate::mUnLockSkinLevel - 1;
    EXPECT_EQ(counter_->CoinAD(false), "1680");
    EXPECT_FLOAT_EQ(counter_->ShopDiamondforCoin(), 840.0f);
    PlayerDate::mPlayLevel = PlayerDate::mUnLockSkinLevel;
    EXPECT_EQ(counter_->CoinAD(false), "3360");
    EXPECT_EQ(counter_->CoinAD(true), CoinUnit::UnitConversion("3360", true));
    // All from 3360: offline pays 1.4 times it, an hour online 0.6 times it, and 12 seconds give
    // 2016 * 12 / 3600 = 6.72, cut to 6.
    EXPECT_EQ(counter_->CoinOffLine(false), "4704");
    EXPECT_EQ(counter_->OnlineRewards(3600, false), "2016");
    EXPECT_EQ(counter_->OnlineRewards(12, false), "6");
    EXPECT_FLOAT_EQ(counter_->ShopDiamondforCoin(), 1680.0f);
}

TEST_F(Prices, TheStageTablesOfTheGiftAndTheAirdrop) {
    struct StageCase {
        int32_t stage;
        int64_t gift;     // not-enough-coins: the table times 3
        int64_t airdrop;  // mailiang airdrop: the table times 1.25
    };
    // Fractions are cut after the factor is applied: at stage 5 an entry of 350 gives 1050 for the
    // gift and 437.5, cut to 437, for the airdrop. At stage 1 the two differ in their entry, 400
    // against 300.
    const StageCase cases[] = {{1, 1200, 375},       {3, 900, 375},        {5, 1050, 437},
                               {10, 2213, 922},      {30, 9928, 4136},     {70, 57311, 31196},
                               {100, 121708, 50711}, {300, 424372, 176821}};
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.stage);
        PlayerDate::mPlayLevel = c.stage;
        EXPECT_EQ(Number(counter_->GetCoinsByFormulaPurpose("0", 99, false, FormulaPurpose::NoEnoughCoin, 1)),
                  c.gift);
        EXPECT_EQ(
            Number(counter_->GetCoinsByFormulaPurpose("0", 99, false, FormulaPurpose::ExpressShopCoins, 1)),
            c.airdrop);
    }
}

TEST_F(Prices, RandomRewardsStayInsideTheirRange) {
    for (int i = 0; i < 50; ++i) {
        const int64_t salary =
            Number(counter_->GetCoinsByFormulaPurpose("1", 1, false, FormulaPurpose::SalaryCoins, 1));
        EXPECT_GE(salary, 700);
        EXPECT_LE(salary, 770);
        const int64_t offline =
            Number(counter_->GetCoinsByFormulaPurpose("1", 2, false, FormulaPurpose::OutLineCoins, 1000));
        EXPECT_GE(offline, 1000);
        EXPECT_LE(offline, 1100);
        const int64_t jittered = Number(counter_->GetStrFloat("1000"));
        EXPECT_GE(jittered, 800);
        EXPECT_LE(jittered, 1200);
        // The factor moves in whole hundredths, and a hundredth of 1000 is 10.
        EXPECT_EQ(jittered % 10, 0);
    }
}

TEST_F(Prices, APurposeOutsideTheEnumerationGivesZero) {
    // The flag is set, so merely adding the fixed part to nothing would give 100 rather than 0.
    EXPECT_EQ(counter_->GetCoinsByFormulaPurpose("100", 5, true, static_cast<FormulaPurpose>(8), 1), "0");
    EXPECT_EQ(counter_->GetCoinsByFormulaPurpose("100", 5, true, static_cast<FormulaPurpose>(-1), 1), "0");
}

TEST_F(Prices, AveragesScaleBySharesRoundedToTwoPlaces) {
    struct AverageCase {
        const char* sum;
        int32_t count;
        const char* mean;
    };
    // The mean is the sum times a rounded share, not a true division: 1/3 becomes 0.33 and 300
    // gives 99, 1/7 becomes 0.14 and 700 gives 98. A count of 0 gives 0 instead of dividing.
    const AverageCase cases[] = {{"1000", 4, "250"}, {"300", 3, "99"}, {"300", 2, "150"}, {"300", 1, "300"},
                                 {"700", 7, "98"},   {"300", 0, "0"},  {"3", 4, "0"}};
    for (const AverageCase& c : cases)
        EXPECT_EQ(counter_->GetAverageStr(c.sum, c.count), c.mean) << c.count;
    EXPECT_EQ(counter_->GetAverageStrAry({}), "0");
}

TEST_F(Prices, FixedTablesOfSkinsBlindBoxesAndUnlocks) {
    // Skin 4 has no coin price but costs 540 diamonds. A number outside a table gives 0 and no
    // error.
    EXPECT_EQ(counter_->SkinCoin(1), "64800");
    EXPECT_EQ(counter_->SkinCoin(3), "256000");
    EXPECT_EQ(counter_->SkinCoin(4), "0");
    EXPECT_EQ(counter_->SkinDiamond(4), "540");
    EXPECT_EQ(counter_->SkinDiamond(0), "0");
    EXPECT_EQ(counter_->GetStrCoinsUnLock(1), "1500");
    EXPECT_EQ(counter_->GetStrCoinsUnLock(18), "2500000");
    EXPECT_EQ(counter_->GetStrCoinsUnLock(19), "0");
    struct BoxCase {
        int64_t bought;
        double price;
    };
    // A new price starts exactly at its count: after 24 purchases a box still costs 4500, after 25
    // it costs 7000.
    const BoxCase cases[] = {{-1, 0},     {0, 4500},   {24, 4500}, {25, 7000},
                             {35, 10000}, {50, 14000}, {60, 17000}};
    for (const BoxCase& c : cases) {
        PlayerDate::extenSaveData.TotalShopCount = c.bought;
        EXPECT_EQ(counter_->BuyBlindBox(), c.price) << c.bought;
    }
}

TEST_F(Prices, TheEnemyFenceAndCrystalGrowWithTheMeanArmyLevel) {
    ArmyLevels(10);
    EXPECT_EQ(counter_->GetZhalanHP(), 5398);
    EXPECT_EQ(counter_->GetShuijingHP(), 31000);
    NewCompositeManager::m_Instance()->itemMaxLevelAry = {10, 5, 1, 1};
    // 17 / 4 keeps its fraction; whole-number division would give 4.
    EXPECT_FLOAT_EQ(UIStringCounter::AverageArmyLevel(), 4.25f);
}

TEST_F(Prices, GlyphTextsMapEachDigit) {
    EXPECT_EQ(counter_->GetBitMapStrForDownHp("120"), "ZQRP");
    EXPECT_EQ(counter_->GetBitMapStrForUpCoin("305"), "daf");
    EXPECT_EQ(counter_->GetBitMapStrByStage("305", 0), "DAF");
    EXPECT_EQ(counter_->GetBitMapStrByStage("305", 7), "spu");
    EXPECT_EQ(counter_->GetBitMapStrByStage("305", -1), "");
    EXPECT_EQ(counter_->GetBitMapStrForLevels("190"), "190");
    engine::LogCapture log;
    // The minus sign and the point have no glyph and are dropped, leaving 1 and 5. The capture has
    // to exist before this call to count the one warning logged for the whole text.
    EXPECT_EQ(counter_->GetBitMapStrForUpCoin("-1.5"), "bf");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(Prices, TheOfferedEarningsSumTheUnlockedTypes) {
    ArmyLevels(2);
    // Filled in by the call. The unlock state is whatever was set before this test, so the number
    // is checked to lie from 2 to 4 before it indexes the table below.
    int32_t unlocked = 0;
    const DigitAmount earnings = counter_->GetEarnings(unlocked);
    ASSERT_GE(unlocked, 2);
    ASSERT_LE(unlocked, 4);
    EXPECT_EQ(Number(earnings), 17 * unlocked);  // 10 × 1.7 per unlocked type
    // The mean (a share rounded to two places) times 6 at 17 percent, the share of one 6 s tick.
    const char* perTick[] = {"", "", "17", "16", "17"};
    // With three types 51 * 0.33 = 16.83 gives a mean of 16, and 16 * 6 * 0.17 = 16.32 gives 16.
    // With two or four types the mean is exactly 17, and 17 * 6 * 0.17 = 17.34 gives 17.
    EXPECT_EQ(counter_->GetCountByEarnings("6", false), perTick[unlocked]);
}

}  // namespace
