#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleFixture.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/Play.h"
#include "battle/units/PlayType.h"
#include "battle/units/TriggerEnter.h"
#include "data/BattleConfig.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "framework/PoolManager.h"
#include "framework/Utils.h"

// A behaviour that counts what its unit and the clip events call on it.
class RecordingBehaviour : public PlayType {
public:
    void Start() override { ++starts; }
    void Run(float SecTime) override {
        ++runs;
        PlayType::Run(SecTime);
    }
    void SetEvent() override { ++setEvents; }
    void Blood(bool& /*Is_blood*/) override { ++hits; }
    void EventGamePlay() override { ++hitMoments; }
    void EventEnd() override { ++attackEnds; }

    int starts = 0;
    int runs = 0;
    int setEvents = 0;
    int hits = 0;
    int hitMoments = 0;
    int attackEnds = 0;
};

// A battle with player units built on a pooled model made here: an animator with the 21 flags and the
// states the units use, an agent, an audio source, a hit box, the clip-event receiver and every child the
// unit looks up. Battle running (isGaming) and undecided (IsEnd), player level 5, no counter rates.
class UnitFixture : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        PoolManager::Instance()->Clear();
        EnsureSceneServices();
        NoCounterRates();
        model_ = MakeModel("play_test");
        Battle().isGaming = true;
        Battle().IsEnd = true;
        PlayerDate::mPlayLevel = 5;
        GameManager::m_Instance()->coroutineDic.clear();
    }
    void TearDown() override {
        PoolManager::Instance()->Clear();
        Battle().isGaming = false;
        Battle().IsEnd = false;
        Battle().IsGoballistic = false;
        Battle().mPrepareHp = false;
        Battle().mPrepareAttack = false;
        Battle().armyStateType = ArmyStateType::eGuard;
        Battle().monterStateType = MonterStateType::eGuard;
        Battle().Is_Surround = false;
        Battle().monterjian.clear();
        EnemyAttacked::m_Instance()->Is_LimtTime = false;
        LevelMessage::m_Instance()->EnemyIsTower = false;
        LevelMessage::m_Instance()->mAttacktype = LevelAttackType::None;
        GameManager::m_Instance()->formationType = FormationType::FormationThree;
        GameManager::m_Instance()->monterFormationType = FormationType::FormationThree;
        GameManager::m_Instance()->coroutineDic.clear();
        PlayerDate::mPlayLevel = 1;
        BattleFixture::TearDown();
    }

    // The routine host and the balance constants, made when the scene lacks them.
    void EnsureSceneServices() {
        if (Utils::Instance() == nullptr) engine::GameObject::Create("Utils")->AddComponent<Utils>();
        if (BattleConfig::Instance() == nullptr)
            engine::GameObject::Create("BattleConfig")->AddComponent<BattleConfig>();
    }
    // The counter rates between the three fighting kinds at 0, so that a hit lands on either side with
    // the damage its attacker dealt (tests of a hit's route and size, not of the rates).
    static void NoCounterRates() {
        BattleConfig* c = BattleConfig::Instance();
        for (float* rate :
             {&c->mHarmRate_Army1ToArmy1, &c->mHarmRate_Army1ToArmy2, &c->mHarmRate_Army1ToArmy3,
              &c->mHarmRate_Army2ToArmy1, &c->mHarmRate_Army2ToArmy2, &c->mHarmRate_Army2ToArmy3,
              &c->mHarmRate_Army3ToArmy1, &c->mHarmRate_Army3ToArmy2, &c->mHarmRate_Army3ToArmy3})
            *rate = 0.0f;
    }

    static std::shared_ptr<engine::AnimatorController> Controller() {
        nlohmann::json doc;
        for (const std::string& flag : GameManager::m_Instance()->AnimatorName)
            doc["parameters"].push_back({{"name", flag}, {"type", "bool"}, {"default", false}});
        for (const char* state : {"Idle", "Move", "Move1", "Attack", "Attack1", "Dead", "Dead1", "Dead2",
                                  "Dead3", "Win", "Win1", "Win2"})
            doc["states"].push_back({{"name", state}, {"length", 1.0}, {"loop", true}});
        return engine::AnimatorController::FromJson("unit_test", doc, "unit_test.json");
    }

    static void AddChild(engine::GameObject& parent, const std::string& name, bool active) {
        auto child = engine::GameObject::CreateDetached(name);
        child->SetActive(active);
        parent.AdoptChild(std::move(child));
    }

    static std::unique_ptr<engine::GameObject> MakeModel(const std::string& name) {
        auto root = engine::GameObject::CreateDetached(name);
        root->AddComponent<engine::Animator>()->SetController(Controller());
        root->AddComponent<engine::NavMeshAgent>();
        root->AddComponent<engine::AudioSource>();
        root->AddComponent<TriggerEnter>();
        root->AddComponent<AnimationEvent>();
        auto body = engine::GameObject::CreateDetached("mode");
        body->AddComponent<engine::SpriteRenderer>();
        root->AdoptChild(std::move(body));
        for (const char* child :
             {"effdiaoxue", "eff_dead", "eff_jingyingguai", "eff_kezhi_zhong", "eff_kezhi_ying"})
            AddChild(*root, child, false);
        for (const char* child : {"Bip001", "Role_zhdan"})
            AddChild(*root, child, true);
        auto bip = engine::GameObject::CreateDetached("Bip01");
        auto prop = engine::GameObject::CreateDetached("Bip01 Prop1");
        auto weapon = engine::GameObject::CreateDetached("R_weapon");
        weapon->GetTransform()->SetLocalPosition({0.0f, 1.0f, 0.5f});
        prop->AdoptChild(std::move(weapon));
        bip->AdoptChild(std::move(prop));
        root->AdoptChild(std::move(bip));
        return root;
    }

    // A unit of `type` at depth z on a pooled copy of the model, with plain stats (100 HP, attack 10,
    // sight 6, range 1.5), listed last in playBaseList; not yet bound.
    std::shared_ptr<Play> NewUnit(
        ArmyType type, float z = 20.0f,
        std::shared_ptr<PlayType> behaviour = std::make_shared<RecordingBehaviour>()) {
        engine::GameObject* obj = PoolManager::Instance()->Spawn(model_.get());
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        std::shared_ptr<Play> unit = Play::Create(nextId_++, type, obj, std::move(behaviour), 1.0f);
        unit->SetMessage(5.0f, 1.0f, 10.0f, 1.5f, 6.0f, 100.0f, 1, 0, 0.0f, 0.0f, false);
        Mode().playBaseList.push_back(unit);
        return unit;
    }
    // The same, bound: 0.15 s of the world have passed.
    std::shared_ptr<Play> Unit(ArmyType type, float z = 20.0f,
                               std::shared_ptr<PlayType> behaviour = std::make_shared<RecordingBehaviour>()) {
        std::shared_ptr<Play> unit = NewUnit(type, z, std::move(behaviour));
        RunSeconds(0.15);
        return unit;
    }

    // A live monster (100 HP) of `type` at depth z, listed last in monterBaseList.
    std::shared_ptr<Monter> Foe(MonterArmyType type, float z) {
        std::shared_ptr<Monter> monter = AddMonster(type, z);
        monter->Hp = monter->mMaxHp = 100.0f;
        return monter;
    }

    static RecordingBehaviour& Recorder(const PlayBase& unit) {
        return *dynamic_cast<RecordingBehaviour*>(unit.GetPlayType());
    }
    static float DieOff(const Play& unit) {
        return unit.mMaterial ? unit.mMaterial->GetFloat("_Die_off") : -1.0f;
    }
    static engine::GameObject* Child(const PlayBase& unit, const char* path) {
        engine::Transform* found = unit.GetObj()->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }

    std::unique_ptr<engine::GameObject> model_;
    int32_t nextId_ = 1;
};
