#pragma once

#include <memory>
#include <vector>

#include "battle/GameManager.h"
#include "battle/enemies/Monter.h"
#include "battle/enemies/MonterType1.h"
#include "battle/units/UnitFixture.h"
#include "data/LevelMessage.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "framework/PoolManager.h"
#include "support/ScriptedRandom.h"

// A battle with monsters made as the spawners make them: a pooled copy of a monster model (the unit
// model with the coin effect and the award flash besides), the unit, its numbers, and its sword behaviour
// bound 0.1 s later. The monsters' side is the far end of the lane; the counter rates are 0 unless a test
// sets them.
class MonsterFixture : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        monsterModel_ = MakeModel("monter_test");
        for (const char* child : {"eff_jinbi", "eff_shouji"})
            AddChild(*monsterModel_, child, false);
        LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelAttack;
    }
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelAttack;
        UnitFixture::TearDown();
    }

    // A sword monster (unbound until 0.1 s have run) at depth z with 100 HP, attack 10 and range 1.
    std::shared_ptr<Monter> NewSword(float z, float scale = 1.3f,
                                     MonterArmyType type = MonterArmyType::eArmySword_1) {
        engine::GameObject* obj = PoolManager::Instance()->Spawn(monsterModel_.get());
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto monter = std::make_shared<Monter>(7, type, obj, std::make_shared<MonterType1>(), scale, false);
        Mode().monterBaseList.push_back(monter);
        if (monter->Is_big) Mode().jinyingList.push_back(monter);
        monter->SetMonsterAttribute(3.0f, 1.0f, 10.0f, 1.0f, 8.0f, 100.0f, 0, 1);
        return monter;
    }
    // The same, bound.
    std::shared_ptr<Monter> Sword(float z, float scale = 1.3f,
                                  MonterArmyType type = MonterArmyType::eArmySword_1) {
        std::shared_ptr<Monter> monter = NewSword(z, scale, type);
        RunSeconds(0.12);
        return monter;
    }
    static MonterType1& Behaviour(const MonterBase& monter) {
        return *dynamic_cast<MonterType1*>(monter.GetMonterType());
    }
    static void Script(std::vector<uint64_t> raws) {
        engine::Random::SetSource(std::make_unique<StrictScriptedSource>(std::move(raws)));
    }
    static float DieOff(const MonterBase& monter) {
        return monter.mMaterial ? monter.mMaterial->GetFloat("_Die_off") : -1.0f;
    }

    std::unique_ptr<engine::GameObject> monsterModel_;
};
