/*
 * Starts a headless battle for the tests derived from it and fills its field by hand. SetUp
 * initialises the battle manager and makes one mode current; Mode() goes through that current
 * mode, and the two Add helpers append to its lists. A unit therefore can be added only after
 * SetUp, and the order of the calls is the list order a test sees.
 */
#pragma once

#include <memory>
#include <string>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/Monter.h"
#include "battle/enemies/MonterType.h"
#include "battle/enemies/MonterType1.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
#include "engine/scene/GameObject.h"
#include "support/HeadlessWorld.h"

// A headless world with the battle controller initialised and its one mode current, as after a battle
// start, with helpers that put units of either side on the field at a depth.
class BattleFixture : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        battle_ = ModeLogicManager::m_Instance();
        battle_->Init({});
        // Init has to run first: at() throws if the mode map has no entry for this type.
        battle_->mCurMode = battle_->mModeMap.at(ModeType::nomalType);
    }

    ModeLogicManager& Battle() { return *battle_; }
    ModeLogicBase& Mode() { return *battle_->mCurMode; }

    std::shared_ptr<PlayBase> AddPlayer(ArmyType type, float z = 20.0f, int32_t weight = 1) {
        engine::GameObject* obj = engine::GameObject::Create("unit");
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto unit = std::make_shared<PlayBase>(obj);
        unit->type = type;
        unit->mCreatHaveCount = weight;
        unit->playtype = std::make_shared<PlayType>();
        // The link back to the unit is set by hand, before the unit enters the list.
        unit->playtype->playBase = unit;
        Mode().playBaseList.push_back(unit);
        return unit;
    }

    std::shared_ptr<Monter> AddMonster(MonterArmyType type, float z = 68.0f, int32_t weight = 1) {
        engine::GameObject* obj = engine::GameObject::Create("monster");
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto monter = std::make_shared<Monter>(0, type, obj, std::make_shared<MonterType1>(), 1.0f, false);
        monter->CreatHaveCount = weight;
        monter->monterType->monterBase = monter;
        Mode().monterBaseList.push_back(monter);
        return monter;
    }

private:
    ModeLogicManager* battle_ = nullptr;
};
