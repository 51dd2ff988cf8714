/*
 * Puts barricades through set-up, hits, death, a battle start and the counting of the fighters
 * tied to them. Most tests raise one through the fixture's helper, which also lists it in the
 * battle mode, then call Blood and read back its HP and bar, the floating numbers in the HUD, the
 * sounds heard and the mode's counters. Mode, HUD and sound tallies are shared within one test, so
 * looping tests reset them or take a baseline before each hit.
 */
#include "battle/units/ResistBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/SceneModeManager.h"
#include "battle/enemies/Monter.h"
#include "battle/units/PlayBase.h"
#include "battle/units/StructureFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Offset from the barricade's position at which its effect is expected when it falls.
constexpr Vector3 kEffectLift{0.0f, 0.02f, 0.0f};

class ResistBaseTest : public StructureFixture {
protected:
    // A barricade of 100 HP at depth z, raised and listed as the battle mode lists it; its effect is a
    // separate object as the row's effects are.
    std::shared_ptr<ResistBase> Barricade(float z, float hp = 100.0f) {
        GameObject* fence = MakeFence(z);
        GameObject* effect = GameObject::Create("eff_left");
        // Create binds fence and effect before the fence is raised. Listing comes last, so that a
        // later fall has an entry to remove.
        std::shared_ptr<ResistBase> resist = ResistBase::Create(fence, hp, effect);
        fence->SetActive(true);
        Mode().resistBaseList.push_back(resist);
        return resist;
    }
    static GameObject* Bar(const ResistBase& resist) { return ChildOf(resist.GetObj(), "HpShow"); }
    static engine::Color FillColour(const ResistBase& resist) {
        return ChildOf(resist.GetObj(), "HpShow/hpProgress")
            ->GetComponent<engine::SpriteRenderer>()
            ->GetColor();
    }
    int32_t Numbers() const { return static_cast<int32_t>(hud_->flyTxts.size()); }
    // Compares shared pointers, so it looks for this very barricade and not for one with equal
    // values.
    bool Listed(const std::shared_ptr<ResistBase>& resist) {
        const auto& list = Mode().resistBaseList;
        return std::find(list.begin(), list.end(), resist) != list.end();
    }
};

TEST_F(ResistBaseTest, ItsSideFollowsItsDepthAndItsBarTheSidesColour) {
    struct Case {
        float z;
        int32_t side;
    };
    // The sides meet at depth 50, which already belongs to the enemy: 49.99 gives 1 and 50.0 gives
    // 0.
    for (const Case c : {Case{27.1f, 1}, Case{49.99f, 1}, Case{50.0f, 0}, Case{62.1f, 0}}) {
        SCOPED_TRACE(c.z);
        std::shared_ptr<ResistBase> resist = Barricade(c.z);
        EXPECT_EQ(resist->GetTypeInt(), c.side);
        const engine::Color fill = FillColour(*resist);
        // Only the stronger channel is compared, so the exact shade of the bar may change without
        // breaking the test.
        EXPECT_EQ(fill.g > fill.r, c.side == 1) << "green for the player's side, red for the enemy's";
        EXPECT_FALSE(Bar(*resist)->ActiveSelf());
        EXPECT_FALSE(resist->GetEff()->ActiveSelf());
        EXPECT_FLOAT_EQ(resist->GetHp(), 100.0f);
        // The trigger's link has to be locked before it can be compared; an expired link would
        // yield null and fail here.
        EXPECT_EQ(resist->GetObj()->GetComponent<TriggerEnter>()->resistBase.lock(), resist);
        EXPECT_EQ(resist->GetTrigger(), resist->GetObj()->GetComponent<TriggerEnter>());
    }
}

TEST_F(ResistBaseTest, AHitShowsTheBarTheFloatingNumberAndMarksItsSidesFirstBlood) {
    struct Case {
        const char* name;
        float z;
        float hit;
        float fill;
        int32_t numbers;
        bool playerBlood;
        bool monsterBlood;
    };
    // The fill is the share of HP left: (100 - 30) / 100 = 0.7. A hit of 0 still counts as a hit
    // for the bar, the sound and the side's flag, and only the floating number is left out.
    const std::vector<Case> cases = {
        {"a player barricade", 27.0f, 30.0f, 0.7f, 1, true, false},
        {"an enemy barricade", 62.0f, 30.0f, 0.7f, 1, false, true},
        {"a hit of nothing shows the bar only", 27.0f, 0.0f, 1.0f, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags and the HUD list would carry over from the previous case and hide a hit that
        // sets the wrong side's flag.
        Mode().Isplay_bloofd = false;
        Mode().Ismonter_blood = false;
        hud_->flyTxts.clear();
        std::shared_ptr<ResistBase> resist = Barricade(c.z);
        // Sounds add up over the cases, so each case compares with the tally just before its own
        // hit.
        const int32_t hitSounds = Heard("soure_jizhong");
        resist->Blood(c.hit);
        EXPECT_FLOAT_EQ(resist->GetHp(), 100.0f - c.hit);
        EXPECT_TRUE(Bar(*resist)->ActiveSelf());
        EXPECT_FLOAT_EQ(resist->HpShow()->Fill(), c.fill);
        // Stops the test on a mismatch, because the first entry is read below.
        ASSERT_EQ(Numbers(), c.numbers);
        if (c.numbers > 0) {
            EXPECT_EQ(hud_->flyTxts[0].num, static_cast<int32_t>(c.hit));
            EXPECT_EQ(hud_->flyTxts[0].position, resist->GetPos());
            EXPECT_EQ(hud_->flyTxts[0].type, FlyTxtType::eMinusHp);
        }
        EXPECT_EQ(Mode().Isplay_bloofd, c.playerBlood);
        EXPECT_EQ(Mode().Ismonter_blood, c.monsterBlood);
        EXPECT_EQ(Heard("soure_jizhong"), hitSounds + 1);
        EXPECT_TRUE(resist->GetObj()->ActiveSelf());
    }
    // The bar hides itself 3 s after the last hit, as the battle tick advances it.
    std::shared_ptr<ResistBase> resist = Mode().resistBaseList.back();
    // 2.9 s is still short of the limit, and 0.2 s more makes 3.1 s and passes it.
    resist->HpShow()->Run(2.9f);
    EXPECT_TRUE(Bar(*resist)->ActiveSelf());
    resist->HpShow()->Run(0.2f);
    EXPECT_FALSE(Bar(*resist)->ActiveSelf());
}

TEST_F(ResistBaseTest, AKillingHitFromFullHpFellsItOnceWithItsEffectAndSounds) {
    std::shared_ptr<ResistBase> resist = Barricade(27.0f);
    // Read before the blow, so that the effect is compared with the place where the barricade
    // stood.
    const Vector3 at = resist->GetPos();
    resist->Blood(150.0f);
    // HP is not clamped: 100 - 150 = -50. The bar's fill stops at 0, and the floating number shows
    // the whole hit of 150, not the 100 HP that were left.
    EXPECT_FLOAT_EQ(resist->GetHp(), -50.0f);
    EXPECT_TRUE(resist->IsDead());
    EXPECT_FALSE(resist->GetObj()->ActiveSelf());
    EXPECT_FLOAT_EQ(resist->HpShow()->Fill(), 0.0f);
    ASSERT_EQ(Numbers(), 1);
    EXPECT_EQ(hud_->flyTxts[0].num, 150);
    EXPECT_TRUE(resist->GetEff()->ActiveSelf());
    EXPECT_EQ(resist->GetEff()->GetTransform()->Position(), at + kEffectLift);
    EXPECT_FALSE(Listed(resist));
    EXPECT_EQ(Heard("soure_jizhong"), 1);
    EXPECT_EQ(Heard("soure_qiaojishuijing"), 1);
    EXPECT_EQ(Heard("soure_zhangaiwubaozha"), 1);
}

TEST_F(ResistBaseTest, HitsOnAFallenBarricadeDoNothing) {
    std::shared_ptr<ResistBase> resist = Barricade(27.0f);
    // An arbitrary count: the one fall takes it from 5 to 4, and a fall counted twice would show
    // as 3.
    Mode().zhaLanNum = 5;
    resist->Blood(100.0f);
    ASSERT_TRUE(resist->IsDead());
    // Taken after the fall, so that any sound from the later hits makes the sums differ.
    const int32_t sounds =
        Heard("soure_jizhong") + Heard("soure_zhangaiwubaozha") + Heard("soure_qiaojishuijing");
    // The effect has finished and been hidden, as the row's effects are, before more hits arrive.
    resist->GetEff()->SetActive(false);
    // An ordinary hit, an empty one and one above full HP; none may change the HP, the count or
    // the effect.
    for (const float hit : {10.0f, 0.0f, 200.0f})
        resist->Blood(hit);
    EXPECT_FLOAT_EQ(resist->GetHp(), 0.0f);
    EXPECT_EQ(Mode().zhaLanNum, 4);
    EXPECT_EQ(Numbers(), 1);
    EXPECT_FALSE(resist->GetEff()->ActiveSelf());
    EXPECT_EQ(Heard("soure_jizhong") + Heard("soure_zhangaiwubaozha") + Heard("soure_qiaojishuijing"),
              sounds);
}

TEST_F(ResistBaseTest, OnlyFallenPlayerBarricadesLowerTheCountOfStandingOnes) {
    struct Case {
        const char* name;
        std::vector<float> depths;  // barricades felled in turn
        int32_t count;              // left of 7
    };
    // A hit of 100 leaves exactly 0 HP, which already counts as fallen. With two of each side the
    // count goes 7 - 2 = 5.
    const std::vector<Case> cases = {
        {"one of the player's", {27.0f}, 6},
        {"one of the enemy's", {62.0f}, 7},
        {"two of each", {27.0f, 62.0f, 27.0f, 62.0f}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().zhaLanNum = 7;
        for (const float z : c.depths)
            Barricade(z)->Blood(100.0f);
        EXPECT_EQ(Mode().zhaLanNum, c.count);
    }
}

TEST_F(ResistBaseTest, ABattleStartCountsThePlayersRowAndBindsEveryBarricade) {
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    scenes->LoadOnceMode(0);
    scenes->ChangeGameScene(0);
    // A stale count. The expected 7 shows that the start sets the count anew; adding the row to it
    // would give 10.
    Mode().zhaLanNum = 3;
    Mode().CreateEnemyFence();
    ASSERT_EQ(Mode().resistBaseList.size(), 14u);
    EXPECT_EQ(Mode().zhaLanNum, 7);
    int32_t players = 0;
    for (const std::shared_ptr<ResistBase>& resist : Mode().resistBaseList) {
        // The type is 1 for the player's side and 0 for the enemy's, so the sum is the number of
        // player barricades.
        players += resist->GetTypeInt();
        ASSERT_NE(resist->GetTrigger(), nullptr);
        EXPECT_EQ(resist->GetTrigger()->resistBase.lock(), resist);
        EXPECT_TRUE(resist->GetObj()->CompareTag("jidi"));
    }
    EXPECT_EQ(players, 7);
    // Every barricade of both rows falls: the player's seven count down to none.
    const std::vector<std::shared_ptr<ResistBase>> all = Mode().resistBaseList;
    // Walks a copy of the list, because each fall removes its barricade from the mode's own list
    // and would disturb a loop over that.
    for (const std::shared_ptr<ResistBase>& resist : all)
        resist->Blood(resist->GetHp());
    EXPECT_EQ(Mode().zhaLanNum, 0);
    EXPECT_TRUE(Mode().resistBaseList.empty());
}

TEST_F(ResistBaseTest, GetCountCountsOneSideAndGetNumBoth) {
    std::shared_ptr<ResistBase> resist = Barricade(27.0f);
    std::shared_ptr<ResistBase> other = Barricade(27.0f);
    // Fighters count for the barricade their playResist points to: two soldiers and three monsters
    // here make 5, while the third soldier belongs to the other one.
    for (int32_t i = 0; i < 2; ++i)
        AddPlayer(ArmyType::eArmySword_1)->playResist = resist;
    AddPlayer(ArmyType::eArmySword_1)->playResist = other;
    for (int32_t i = 0; i < 3; ++i)
        AddMonster(MonterArmyType::eArmySword_1)->playResist = resist;
    EXPECT_FLOAT_EQ(resist->GetCount(true), 2.0f);
    EXPECT_FLOAT_EQ(resist->GetCount(false), 3.0f);
    EXPECT_EQ(resist->GetNum(), 5);
    // Read after GetNum, playNum holds the same total.
    EXPECT_EQ(resist->playNum, 5);
    EXPECT_EQ(other->GetNum(), 1);
}

TEST_F(ResistBaseTest, AHitThatIsNoNumberIsIgnored) {
    std::shared_ptr<ResistBase> resist = Barricade(27.0f);
    // Subtracting infinity would leave an HP of minus infinity, so the hit has to be dropped
    // whole, with a warning.
    resist->Blood(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(resist->GetHp(), 100.0f);
    EXPECT_FALSE(resist->IsDead());
    EXPECT_TRUE(Log().Has(engine::LogLevel::Warning, "is ignored"));
}

}  // namespace
