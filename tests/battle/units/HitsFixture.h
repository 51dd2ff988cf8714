#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/MonterGuardTower.h"
#include "battle/units/JianMove.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "battle/units/UnitFixture.h"
#include "engine/physics/Collider.h"

// Bases that record the damage they take.
class RecordingHq : public PlayGuardTower {
public:
    RecordingHq(engine::GameObject* go, float hp, float time) : PlayGuardTower(Key{}, go, hp, time) {}
    void Blool(float num) override { hits.push_back(num); }
    std::vector<float> hits;
};
class RecordingEnemyBase : public MonterGuardTower {
public:
    RecordingEnemyBase(engine::GameObject* go, float hp, float time)
        : MonterGuardTower(Key{}, go, hp, time) {}
    void Blool(float num) override { hits.push_back(num); }
    std::vector<float> hits;
};

// A battle with hit boxes on both sides and pooled shots: the shot templates are trigger-free balls with
// a kinematic body and a Radar, tagged per kind; monsters and structures get trigger boxes bound to them.
class HitsFixture : public UnitFixture {
protected:
    void SetUp() override { UnitFixture::SetUp(); }
    void TearDown() override {
        templates_.clear();
        UnitFixture::TearDown();
    }

    // A trigger box of size 1 on obj with a hit box.
    static TriggerEnter* AddHitBox(engine::GameObject* obj, const std::string& tag = "") {
        if (!tag.empty()) obj->SetTag(tag);
        auto* box = obj->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        return obj->AddComponent<TriggerEnter>();
    }

    // A shot of the template tagged `tag` (one template per tag), taken from its pool at pos.
    engine::GameObject* Shot(const std::string& tag, engine::Vector3 pos = {0.0f, 1.0f, 0.0f},
                             bool withRadar = true) {
        const std::string name = "shot_" + tag + (withRadar ? "" : "_bare");
        engine::GameObject* original = nullptr;
        for (const auto& t : templates_) {
            if (t->Name() == name) original = t.get();
        }
        if (original == nullptr) {
            auto made = engine::GameObject::CreateDetached(name);
            made->SetTag(tag);
            made->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
            made->AddComponent<engine::Rigidbody>();
            if (withRadar) made->AddComponent<Radar>();
            // Tower arrows carry their attack on their mover (not launched here, so they stay put).
            if (tag == "playjianta" || tag == "monterjianta")
                made->AddComponent<JianMove>()->Attack = kArrowAttack;
            original = made.get();
            templates_.push_back(std::move(made));
        }
        engine::GameObject* shot = PoolManager::Instance()->Spawn(original);
        shot->GetTransform()->SetPosition(pos);
        return shot;
    }
    static Radar* RadarOf(engine::GameObject* shot) { return shot->GetComponent<Radar>(); }
    static engine::Collider* ColliderOf(engine::GameObject* obj) {
        return obj->GetComponent<engine::SphereCollider>();
    }

    // A monster of `type` at depth z with 100 HP and attack 7, its hit box bound.
    std::shared_ptr<Monter> BoxedMonster(MonterArmyType type, float z, float x = 0.0f) {
        engine::GameObject* obj = engine::GameObject::Create("monster");
        obj->GetTransform()->SetPosition({x, 0.0f, z});
        AddHitBox(obj);
        auto monter = std::make_shared<Monter>(0, type, obj, std::make_shared<MonterType1>(), 1.0f, false);
        monter->monterType->monterBase = monter;
        monter->SetMonsterAttribute(3.0f, 1.0f, kMonsterAttack, 1.0f, 6.0f, 100.0f, 0, 1);
        Mode().monterBaseList.push_back(monter);
        return monter;
    }
    // A bound miner (plain damage: no type factor) at depth z with 100 HP and attack 10.
    std::shared_ptr<Play> BoxedUnit(float z, float x = 0.0f) {
        std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, z);
        unit->GetObj()->GetTransform()->SetPosition({x, 0.0f, z});
        auto* box = unit->GetObj()->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        return unit;
    }
    std::shared_ptr<RecordingHq> Hq(float z = 15.8f) {
        engine::GameObject* obj = engine::GameObject::Create("hq");
        AddHitBox(obj, "playGuard");
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto hq = std::make_shared<RecordingHq>(obj, 1000.0f, 5.0f);
        obj->GetComponent<TriggerEnter>()->GuardSetMessage(hq);
        Mode().playTower = hq;
        return hq;
    }
    std::shared_ptr<RecordingEnemyBase> EnemyBase() {
        engine::GameObject* obj = engine::GameObject::Create("enemy_base");
        AddHitBox(obj, "monterGuard");
        auto base = std::make_shared<RecordingEnemyBase>(obj, 1000.0f, 5.0f);
        obj->GetComponent<TriggerEnter>()->GuardSetMessage(base);
        Mode().monsterTower = base;
        return base;
    }
    // A barricade at depth z (below 50 the player's) with its box bound.
    std::shared_ptr<ResistBase> Barricade(float z) {
        engine::GameObject* obj = engine::GameObject::Create("zhalan");
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        AddHitBox(obj, "jidi");
        auto resist = std::make_shared<ResistBase>(obj, 100.0f, nullptr);
        obj->GetComponent<TriggerEnter>()->ResistBaseMessage(resist);
        Mode().resistBaseList.push_back(resist);
        return resist;
    }
    // An arrow tower of side `type` (0 the player's) with its box bound.
    std::shared_ptr<JianTaBase> Tower(int32_t type, float z) {
        engine::GameObject* obj = engine::GameObject::Create("jianta");
        AddHitBox(obj);
        auto tower = std::make_shared<JianTaBase>(obj, type, 100.0f, 100.0f, 1.0f, 5.0f,
                                                  engine::Vector3{0.0f, 0.0f, z}, 0);
        obj->GetComponent<TriggerEnter>()->jianTaBaseMessage(tower);
        return tower;
    }

    static constexpr float kArrowAttack = 9.0f;
    static constexpr float kMonsterAttack = 7.0f;
    std::vector<std::unique_ptr<engine::GameObject>> templates_;
};
