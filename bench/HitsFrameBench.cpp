// One battle frame of the hits: 50 units and 50 monsters with hit boxes, 20 damage zones ticking among
// them and 200 shots in flight (arrows on their arcs, sword colliders sliding, super shots sweeping),
// each shot set up again as soon as a hit, the ground or its age returns it. The frame runs the shots'
// moves, the trigger step with its routing to the damage operations and the zone ticks; beside it the
// same field without shots.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonsterTag.h"
#include "battle/enemies/Monter.h"
#include "battle/enemies/MonterType.h"
#include "battle/enemies/MonterType1.h"
#include "battle/units/Play.h"
#include "battle/units/PlayType.h"
#include "battle/units/Radar.h"
#include "battle/units/SkillMessage.h"
#include "battle/units/TriggerBow.h"
#include "battle/units/TriggerEnter.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/PoolManager.h"
#include "game/GameInstall.h"

namespace {

using namespace engine;

// Relaunch splits the slots by index into 100 arrows, 60 sword slides and 40 super shots. Its
// limits of 100 and 160 are fixed numbers, so a change here alters only the share of super shots
// until the count falls below 160.
constexpr int32_t kShots = 200;
constexpr float kHp = 1e9f;  // nobody falls during a run

// A fixed sequence in [0, 1), so every run lays out the same field.
struct Lcg {
    uint32_t state = 12345u;
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The shift keeps the
    // upper 24 bits, which a float holds exactly, so dividing by 2^24 stays below 1: a state of
    // 0x80000000 gives 8388608 / 16777216 = 0.5.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// Builds a detached model that the caller owns and the pool spawns from. The tag matters as much
// as the components, because TemplateIndex finds the model by it.
std::unique_ptr<GameObject> Template(const std::string& name, const std::string& tag) {
    auto made = GameObject::CreateDetached(name);
    made->SetTag(tag);
    made->AddComponent<SphereCollider>()->SetRadius(0.1f);
    made->AddComponent<Rigidbody>();
    made->AddComponent<Radar>();
    return made;
}

class Field {
public:
    // Order matters here: device services, preferences, seed and clock are set before InstallGame,
    // the mode is chosen before its lists are filled, and the zones come after both lists because
    // they index into them.
    Field() {
        ContentRoot::Locate();
        Application::Use(std::make_unique<ScriptedDeviceServices>());
        PlayerPrefs::Use(PrefsStore::OpenInMemory());
        Random::InitState(12345);
        Time::Reset();
        InstallGame();
        World& world = World::Current();
        SceneFiles::Install(world.Scenes());
        world.Scenes().CreateScene("Bench");
        battle_ = ModeLogicManager::m_Instance();
        battle_->Init({});
        // at() throws if the map has no entry for this mode, so Init has to run before the lookup.
        battle_->mCurMode = battle_->mModeMap.at(ModeType::nomalType);
        battle_->isGaming = true;
        battle_->IsEnd = true;
        ModeLogicBase& mode = *battle_->mCurMode;

        unitModel_ = GameObject::CreateDetached("unit");
        unitModel_->AddComponent<TriggerEnter>();
        auto* box = unitModel_->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({0.6f, 1.6f, 0.6f});
        // One generator places units, monsters and zones in turn, x before z for each. An extra
        // draw in one loop shifts everything placed after it and makes results incomparable with
        // earlier runs.
        Lcg random;
        for (int32_t i = 0; i < 50; ++i) {
            GameObject* obj = PoolManager::Instance()->Spawn(unitModel_.get());
            // Units start at z 20 to 35 and monsters at 35 to 50, so the two sides meet at 35. A
            // draw of 0.5 for both axes puts a unit at x 0, z 27.5.
            obj->GetTransform()->SetPosition(
                {-3.0f + 6.0f * random.Next(), 0.8f, 20.0f + 15.0f * random.Next()});
            auto unit = Play::Create(i, ArmyType::eArmySword_1, obj, std::make_shared<PlayType>(), 1.0f);
            unit->SetMessage(5.0f, 1.0f, 10.0f, 1.5f, 6.0f, kHp, 1, 0, 0.0f, 0.0f, false);
            mode.playBaseList.push_back(unit);
        }
        for (int32_t i = 0; i < 50; ++i) {
            GameObject* obj = GameObject::Create("monster");
            obj->GetTransform()->SetPosition(
                {-3.0f + 6.0f * random.Next(), 0.8f, 35.0f + 15.0f * random.Next()});
            obj->AddComponent<TriggerEnter>();
            auto* monsterBox = obj->AddComponent<BoxCollider>();
            monsterBox->SetTrigger(true);
            monsterBox->SetSize({0.6f, 1.6f, 0.6f});
            auto monter = std::make_shared<Monter>(i, MonterArmyType::eArmyShooter_2, obj,
                                                   std::make_shared<MonterType1>(), 1.0f, false);
            // The type needs the shared pointer to its own monster, which exists only once
            // make_shared has returned, so it cannot be passed to the constructor.
            monter->monterType->monterBase = monter;
            monter->SetMonsterAttribute(3.0f, 1.0f, 7.0f, 1.0f, 6.0f, kHp, 0, 1);
            mode.monterBaseList.push_back(monter);
        }
        zoneModel_ = GameObject::CreateDetached("zone");
        zoneModel_->AddComponent<SkillMessage>()->time = 1e9f;
        for (int32_t i = 0; i < 20; ++i) {
            GameObject* obj = PoolManager::Instance()->Spawn(zoneModel_.get());
            obj->GetTransform()->SetPosition(
                {-3.0f + 6.0f * random.Next(), 0.0f, 25.0f + 20.0f * random.Next()});
            auto* zone = obj->GetComponent<SkillMessage>();
            // Even zones belong to units and odd ones to monsters, ten each. The zone index is
            // also the owner's index, so each list must hold at least as many entries as there are
            // zones.
            if (i % 2 == 0) {
                zone->SetPlayBase(mode.playBaseList[i], SkillMessage::kFighters);
            } else {
                zone->SetMonterBase(mode.monterBaseList[i], SkillMessage::kBase);
            }
        }
        GameObject* ground = GameObject::Create("TriggerBow");
        ground->GetTransform()->SetPosition({0.0f, -0.09f, 35.0f});
        auto* groundBox = ground->AddComponent<BoxCollider>();
        groundBox->SetTrigger(true);
        groundBox->SetSize({24.0f, 0.22f, 120.0f});
        ground->AddComponent<TriggerBow>();

        // Every tag that Relaunch can choose must be listed here, since TemplateIndex answers an
        // unknown tag with entry 0, the player's arrow.
        for (const char* tag : {"playBow", "monterBow", "playJian", "monterJian", "super"})
            templates_.push_back(Template(std::string("shot_") + tag, tag));
        shots_.resize(kShots);
        World::Current().RunFrames(12);  // the units bind and everyone starts
    }

    // Sends every shot out; without shots the field runs alone.
    void SetShots(bool on) {
        shotsOn_ = on;
        for (Ref<GameObject>& shot : shots_) {
            // Only active shots are handed back, as an inactive one is already in the pool.
            // Clearing the slot afterwards makes Relaunch set up all of them afresh instead of
            // carrying flights over from the previous run.
            if (shot && shot->ActiveSelf()) PoolManager::Instance()->Unspawn(shot.Get());
            shot = nullptr;
        }
        Relaunch();
    }

    void Frame() {
        World::Current().Step();
        // Relaunching after the step refills the slots freed in it, so the next step starts with a
        // full field. This cost is part of the measured frame.
        Relaunch();
    }

    size_t Contacts() const { return PhysicsSystem::Instance().ContactCount(); }

private:
    // Sets up again every shot slot whose shot has gone back to its pool.
    void Relaunch() {
        if (!shotsOn_) return;
        ModeLogicBase& mode = *battle_->mCurMode;
        for (int32_t i = 0; i < kShots; ++i) {
            // An empty slot and one whose object is inactive both count as free.
            if (shots_[i] && shots_[i]->ActiveSelf()) continue;
            const bool player = i % 2 == 0;
            const int32_t kind = i < 100 ? 0 : i < 160 ? 1 : 2;  // arrow, sword slide, super shot
            const char* tag = kind == 0   ? (player ? "playBow" : "monterBow")
                              : kind == 1 ? (player ? "playJian" : "monterJian")
                                          : "super";
            GameObject* shot = PoolManager::Instance()->Spawn(templates_[TemplateIndex(tag)].get());
            shots_[i] = Ref<GameObject>(shot);
            Radar* radar = shot->GetComponent<Radar>();
            // Both lists must hold 50 entries. Since 7 and 50 share no factor, 50 successive slots
            // reach every monster once; slot 8 pairs unit 8 with monster 56 % 50 = 6.
            const std::shared_ptr<PlayBase>& unit = mode.playBaseList[i % 50];
            const std::shared_ptr<MonterBase>& monster = mode.monterBaseList[(i * 7) % 50];
            // Positions are read at each launch, so a shot starts from where its owner stands now.
            const Vector3 from = player ? unit->GetPos() : monster->GetPos();
            const Vector3 to = player ? monster->GetPos() : unit->GetPos();
            shot->GetTransform()->SetPosition(from);
            const Vector3 along = (to - from).Normalized();
            // Arrows get a start and an end point, with null for the side that did not shoot; the
            // other kinds get only their owner and a unit direction.
            if (kind == 0) {
                radar->setMessage(from, to, 5.0f, player ? nullptr : monster, player ? unit : nullptr,
                                  player);
            } else {
                radar->IsCollider = true;
                if (player) {
                    radar->SetCollider(unit, along);
                } else {
                    radar->SetMonterCollider(monster, along);
                }
                // A super shot is first set up like a slide, then given its super state on top.
                if (kind == 2) radar->SetShooterSuperState(101, 1.0f, !player);
            }
        }
    }

    size_t TemplateIndex(const std::string& tag) const {
        for (size_t i = 0; i < templates_.size(); ++i) {
            if (templates_[i]->Tag() == tag) return i;
        }
        return 0;
    }

    ModeLogicManager* battle_ = nullptr;
    std::unique_ptr<GameObject> unitModel_;
    std::unique_ptr<GameObject> zoneModel_;
    // Growing this vector moves only the owning pointers, so the models keep their addresses.
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Ref<GameObject>> shots_;
    bool shotsOn_ = false;
};

// Built on the first call and shared by both benchmarks, so units and monsters carry their state
// from one run to the next.
Field& TheField() {
    static Field field;
    return field;
}

void Run(benchmark::State& state, bool shots) {
    Field& field = TheField();
    // The library may call a benchmark several times with different iteration counts, so each call
    // resets the shots and settles again before timing starts.
    field.SetShots(shots);
    for (int32_t i = 0; i < 60; ++i)  // settle: arrows in the air, contacts open
        field.Frame();
    for (auto _ : state)
        field.Frame();
    // This is the count after the last frame, not an average over the run.
    state.counters["contacts"] = static_cast<double>(field.Contacts());
}

void BM_HitsFrameWithShots(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_HitsFrameWithShots)->Unit(benchmark::kMicrosecond);

void BM_HitsFrameWithoutShots(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_HitsFrameWithoutShots)->Unit(benchmark::kMicrosecond);

}  // namespace
