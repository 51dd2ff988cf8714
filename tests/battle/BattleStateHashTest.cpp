// The state hash of a battle's end: a fingerprint that moves with every part of the state it covers
// and only with them, and the result line it is logged in.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/BattleStateHash.h"
#include "battle/EnemyAttacked.h"

namespace {

// Sets up two player units and one monster with known HP and gold, so a test can change one value
// and put the exact number back. The members share ownership with the mode's lists, so a unit
// stays alive after its list is cleared.
class BattleStateHashTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        sword_ = AddPlayer(ArmyType::eArmySword_1, 20.0f);
        sword_->mHP = 300.0f;
        archer_ = AddPlayer(ArmyType::eArmyShooter_2, 18.0f);
        monster_ = AddMonster(MonterArmyType::eArmySword_1, 60.0f);
        monster_->Hp = 250.0f;
        Battle().goldNum = 120;
        Battle().monterGoldNum = 35;
    }
    // Reads both the battle manager and the EnemyAttacked instance, so a change in either has to
    // show.
    uint64_t Hash() { return BattleStateHash(Battle(), *EnemyAttacked::m_Instance()); }

    std::shared_ptr<PlayBase> sword_;
    std::shared_ptr<PlayBase> archer_;
    std::shared_ptr<Monter> monster_;
};

TEST_F(BattleStateHashTest, EveryCoveredPartOfTheStateMovesTheHashAndPuttingItBackRestoresIt) {
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // Each undo must restore the exact value, because the next row compares with the same hash.
    // For the archer this means that charge has to be the state a new unit starts in.
    const Case cases[] = {
        {"player gold", [&] { ++Battle().goldNum; }, [&] { --Battle().goldNum; }},
        {"enemy gold", [&] { Battle().monterGoldNum = 0; }, [&] { Battle().monterGoldNum = 35; }},
        {"a unit's HP", [&] { sword_->mHP = 299.5f; }, [&] { sword_->mHP = 300.0f; }},
        {"a unit's state", [&] { archer_->stateType = PlayStateType::win; },
         [&] { archer_->stateType = PlayStateType::charge; }},
        {"a unit's place",
         [&] {
             // A quarter of a unit is enough to move the hash, and 20.25 is exact in a float.
             sword_->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 20.25f});
         },
         [&] {
             sword_->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 20.0f});
         }},
        {"a monster's HP", [&] { monster_->Hp = 0.0f; }, [&] { monster_->Hp = 250.0f; }},
        {"the unit order", [&] { std::swap(Mode().playBaseList[0], Mode().playBaseList[1]); },
         [&] { std::swap(Mode().playBaseList[0], Mode().playBaseList[1]); }},
        {"a director count", [&] { ++director->CurrentHarassNumber; },
         [&] { --director->CurrentHarassNumber; }},
        {"a director flag", [&] { director->IsOpenShield = !director->IsOpenShield; },
         [&] { director->IsOpenShield = !director->IsOpenShield; }},
        {"a director timer", [&] { director->AttavkTime += 0.001f; },
         [&] { director->AttavkTime -= 0.001f; }},
    };
    const uint64_t before = Hash();
    EXPECT_EQ(Hash(), before) << "the same state, the same hash";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_NE(Hash(), before);
        c.undo();
        EXPECT_EQ(Hash(), before);
    }
    // A monster gone from the list counts, whatever its numbers.
    Mode().monterBaseList.clear();
    // Comes last because the monster is not put back, so the earlier hash no longer applies
    // afterwards.
    EXPECT_NE(Hash(), before);
}

TEST_F(BattleStateHashTest, TheResultLineNamesTheResultBothSidesAndTheHash) {
    // Sixteen hex digits for 64 bits plus the terminator. The format pads with zeros, so a hash of
    // 0xab is written as 00000000000000ab.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Hash()));
    // The hash text is made before the result is set and must still match the line, so setting the
    // result must leave the hash as it was.
    Battle().gameResult = ModeLogicManager::GameResult::Success;
    EXPECT_EQ(
        BattleEndLine(Battle(), *EnemyAttacked::m_Instance()),
        std::string("battle: victory; 2 units against 1 monsters, gold 120 against 35; state hash ") + hash);
    Battle().gameResult = ModeLogicManager::GameResult::Failed;
    // A match at position 0 checks the start of the line, so the counts and the hash after it do
    // not matter here.
    EXPECT_EQ(BattleEndLine(Battle(), *EnemyAttacked::m_Instance()).rfind("battle: defeat; ", 0), 0u);
    Battle().gameResult = ModeLogicManager::GameResult::BackHome;
    EXPECT_EQ(BattleEndLine(Battle(), *EnemyAttacked::m_Instance()).rfind("battle: back home; ", 0), 0u);
    // Without a battle mode both lists count as empty.
    Battle().mCurMode = nullptr;
    // Mode() must not be called from here on, as it dereferences mCurMode. The next SetUp makes
    // the mode current again.
    EXPECT_NE(BattleEndLine(Battle(), *EnemyAttacked::m_Instance()).find("0 units against 0 monsters"),
              std::string::npos);
}

}  // namespace
