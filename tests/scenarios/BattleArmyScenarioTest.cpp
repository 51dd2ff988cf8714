// The army session played the way the executable plays it (its seed, save, fixed step and input): each
// screenshot of battle-army.txt shows what its name promises. The army stands in its slots between the
// headquarters and the barricade row, runs round the row and down the lane after the attack order, fights
// at the enemy's barricade row with swords, arrows and a mage's spell, while the miners work the ore
// fields by the headquarters and pay in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/FieldBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/PlayType3.h"
#include "battle/units/ResistBase.h"
#include "data/PlayerDate.h"
#include "engine/scene/GameObject.h"
#include "framework/PoolManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

constexpr uint64_t kSeed = 12345;
// Where the player's barricade row stands.
constexpr float kPlayerRowZ = 27.1f;

float Ground(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool Fighter(const PlayBase& unit) {
    return unit.type == ArmyType::eArmySword_1 || unit.type == ArmyType::eArmyShooter_2 ||
           unit.type == ArmyType::eArmyMaster_3;
}

class BattleArmySession : public HeadlessWorld {
protected:
    // Plays the session; `expect` is given each screenshot's name at the frame it is taken.
    void Play(const std::string& file, const std::function<void(const std::string&)>& expect) {
        taken_ = PlaySession(file, kSeed, expect);
    }

    static ModeLogicBase& Mode() { return *ModeLogicManager::m_Instance()->mCurMode; }
    static std::vector<std::shared_ptr<PlayBase>> Units(const std::function<bool(const PlayBase&)>& which) {
        std::vector<std::shared_ptr<PlayBase>> out;
        for (const std::shared_ptr<PlayBase>& unit : Mode().playBaseList)
            if (which(*unit)) out.push_back(unit);
        return out;
    }
    static size_t Count(ArmyType type) {
        return Units([type](const PlayBase& unit) { return unit.type == type; }).size();
    }
    static float CameraZ() {
        GameObject* camera = GameObject::FindWithTag("MainCamera");
        return camera != nullptr ? camera->GetTransform()->Position().z : 0.0f;
    }
    // The active copies of the mage's spell effects, "effskill_0" to "effskill_8".
    static std::vector<Vector3> SpellsOnTheField() {
        std::vector<Vector3> at;
        for (int32_t skin = 0; skin <= 8; ++skin) {
            const TemplatePool* pool = PoolManager::Instance()->FindPool("effskill_" + std::to_string(skin));
            if (pool == nullptr) continue;
            for (const Ref<GameObject>& copy : pool->m_objecs)
                if (copy && copy->ActiveSelf()) at.push_back(copy->GetTransform()->Position());
        }
        return at;
    }

    // A mage's spell lands on what it was cast at: a live monster or a standing enemy barricade.
    static bool SpellOnALiveEnemy(const Vector3& spell) {
        const auto& monsters = Mode().monterBaseList;
        const auto& barricades = Mode().resistBaseList;
        return std::any_of(monsters.begin(), monsters.end(),
                           [&spell](const auto& monster) {
                               return monster->Hp > 0.0f && Ground(monster->GetPos(), spell) < 0.5f;
                           }) ||
               std::any_of(barricades.begin(), barricades.end(), [&spell](const auto& barricade) {
                   return barricade->GetTypeInt() == 0 && barricade->GetHp() > 0.0f &&
                          Ground(barricade->GetPos(), spell) < 0.5f;
               });
    }

    std::vector<std::string> taken_;
};

TEST_F(BattleArmySession, TheArmyFormsChargesFightsAtTheEnemyRowAndTheMinersWorkTheFields) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    int32_t goldAtFormation = 0;
    Play("battle-army.txt", [&](const std::string& shot) {
        ASSERT_NE(battle->mCurMode, nullptr);
        ASSERT_TRUE(battle->isGaming && battle->IsEnd) << "the fight is on";
        if (shot == "battle-formation.png") {
            EXPECT_EQ(battle->armyStateType, ArmyStateType::eGuard);
            for (const ArmyType type : {ArmyType::eArmySword_1, ArmyType::eArmyShooter_2,
                                        ArmyType::eArmyMaster_3, ArmyType::eArmyMill_4})
                EXPECT_GE(Count(type), 2u) << "army type " << static_cast<int32_t>(type);
            const float home = Mode().playTower->GetPos().z;
            for (const std::shared_ptr<PlayBase>& unit : Units(Fighter)) {
                EXPECT_EQ(unit->stateType, PlayStateType::sit);
                EXPECT_LT(Ground(unit->GetPos(), unit->mEndPos), 0.05f) << "in its slot";
                EXPECT_GT(unit->mEndPos.z, home) << "ahead of the headquarters";
                EXPECT_LT(unit->mEndPos.z, kPlayerRowZ) << "behind the barricade row";
            }
            goldAtFormation = battle->goldNum;
        } else if (shot == "battle-charge.png") {
            EXPECT_EQ(battle->armyStateType, ArmyStateType::eAttack);
            for (const std::shared_ptr<PlayBase>& unit : Units(Fighter)) {
                EXPECT_EQ(unit->stateType, PlayStateType::charge) << "running";
                EXPECT_GT(unit->GetPos().z, kPlayerRowZ)
                    << "round the barricade row: army type " << static_cast<int32_t>(unit->type) << " at x "
                    << unit->GetPos().x;
            }
        } else if (shot == "battle-fight.png") {
            const float enemyRow = battle->monterzhalanV3List.at(0).z;
            EXPECT_GT(CameraZ(), battle->camera_StartPosZ() + 20.0f) << "the camera went with the army";
            const auto atTheRow = Units([enemyRow](const PlayBase& unit) {
                return unit.type == ArmyType::eArmySword_1 && std::abs(unit.GetPos().z - enemyRow) < 1.5f;
            });
            EXPECT_GE(atTheRow.size(), 3u) << "swords at the enemy's barricade row";
            EXPECT_FALSE(GameObject::FindGameObjectsWithTag("playBow").empty()) << "arrows in flight";
            const std::vector<Vector3> spells = SpellsOnTheField();
            EXPECT_TRUE(std::any_of(spells.begin(), spells.end(), SpellOnALiveEnemy))
                << spells.size() << " spells on the field";
        } else if (shot == "battle-miners.png") {
            EXPECT_NEAR(CameraZ(), battle->camera_StartPosZ(), 0.5f) << "back at the headquarters";
            for (const std::shared_ptr<FieldBase>& field : Mode().fieldList) {
                if (field->GetfieldType() == 0) {
                    EXPECT_GE(field->GetModeNum(), 1) << "every field worked";
                }
            }
            const auto mining = Units([](const PlayBase& unit) {
                const std::shared_ptr<FieldBase> field = unit.mField.lock();
                return unit.type == ArmyType::eArmyMill_4 && unit.stateType == PlayStateType::attack &&
                       field && Ground(unit.GetPos(), field->GetPos()) < 1.5f;
            });
            EXPECT_FALSE(mining.empty()) << "a miner swings at its field";
            EXPECT_GT(battle->goldNum, goldAtFormation) << "the miners paid in";
        }
    });
    EXPECT_EQ(taken_, (std::vector<std::string>{"battle-formation.png", "battle-charge.png",
                                                "battle-fight.png", "battle-miners.png"}));
}

// The way home of a miner with a full load ends on the line 1 ahead of the headquarters, where the load
// is paid in: the headquarters' obstacle, switched on as the miner comes close, leaves it room to reach
// that line from straight ahead.
TEST_F(BattleArmySession, AMinerWithAFullLoadWalksUpToTheHeadquartersAndPaysIn) {
    StartGame();
    TutorialManager::m_Instance()->isTutorial = false;
    PlayerDate::mPlayLevel = 1;
    RunSeconds(0.5);
    StartBattleFromHome();
    RunSeconds(4.0);  // the opening miners come and take their fields
    const auto miners = Units([](const PlayBase& unit) {
        return unit.type == ArmyType::eArmyMill_4 && !unit.mField.expired() && !unit.Is_zao;
    });
    ASSERT_FALSE(miners.empty());
    PlayBase& miner = *miners.front();
    auto* behaviour = dynamic_cast<PlayType3*>(miner.GetPlayType());
    ASSERT_NE(behaviour, nullptr);
    behaviour->GoldNum = static_cast<int32_t>(behaviour->OnfildNum) + 1;
    miner.stateType = PlayStateType::charge;
    const float line = Mode().playTower->GetPos().z + 1.0f;
    float nearest = 100.0f;
    bool paid = false;
    for (int32_t frame = 0; frame < 60 * 8 && !paid; ++frame) {
        RunFrames(1);
        nearest = std::min(nearest, miner.GetPos().z);
        paid = behaviour->GoldNum == 0;
    }
    EXPECT_TRUE(paid) << "nearest z " << nearest << ", the line at " << line;
    EXPECT_LE(nearest, line);
}

}  // namespace
