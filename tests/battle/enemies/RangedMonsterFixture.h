#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/MonsterFixture.h"
#include "battle/units/PlayGuardTower.h"
#include "data/LevelIncreNumManager.h"
#include "engine/scene/GameObject.h"
#include "framework/PoolManager.h"

// Shooter and mage monsters made as the spawners make them (range 5, attack 10, attack speed 1, which is
// the mage's cooldown in seconds), beside player units with full damage (player level 20) and, on call,
// the player headquarters.
class RangedMonsterFixture : public MonsterFixture {
protected:
    void SetUp() override {
        MonsterFixture::SetUp();
        PlayerDate::mPlayLevel = 20;
        LevelIncreNumManager::m_Instance()->MonsterGrade = 0.0f;
        // The headquarters takes hits (as before a first defeat).
        Battle().IsRelive = true;
        // The shooter's fan-strike flash.
        AddChild(*monsterModel_, "eff_super_2", false);
    }

    // A bound monster of behaviour T at depth z.
    template <class T>
    std::shared_ptr<Monter> Ranged(MonterArmyType type, float z, float scale = 1.3f) {
        engine::GameObject* obj = PoolManager::Instance()->Spawn(monsterModel_.get());
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto monter = std::make_shared<Monter>(7, type, obj, std::make_shared<T>(), scale, false);
        Mode().monterBaseList.push_back(monter);
        if (monter->Is_big) Mode().jinyingList.push_back(monter);
        monter->SetMonsterAttribute(3.0f, 1.0f, 10.0f, 5.0f, 8.0f, 100.0f, 0, 1);
        RunSeconds(0.12);
        return monter;
    }
    template <class T>
    static T& As(const MonterBase& monter) {
        return *dynamic_cast<T*>(monter.GetMonterType());
    }

    // The player headquarters at depth z, the monster's base to attack.
    std::shared_ptr<PlayGuardTower> Headquarters(float z) {
        return PlayGuardTower::Create(engine::GameObject::Create("hq"), 1000.0f, 100.0f, {0.0f, 0.0f, z});
    }
    // The active copies of the pool of `name`.
    static std::vector<engine::GameObject*> Out(const std::string& name) {
        std::vector<engine::GameObject*> out;
        if (const TemplatePool* pool = PoolManager::Instance()->FindPool(name)) {
            for (const engine::Ref<engine::GameObject>& copy : pool->m_objecs)
                if (copy && copy->ActiveSelf()) out.push_back(copy.Get());
        }
        return out;
    }
    bool FlagOn(const MonterBase& monter, const char* flag) const {
        return monter.GetAnimator()->GetBool(flag);
    }
};
