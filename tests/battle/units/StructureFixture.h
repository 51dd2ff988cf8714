#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleFixture.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/TriggerEnter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PoolManager.h"

// A battle under way with the HUD open, for the structures of the lane: arrow towers on pooled tower
// models made here and barricades on fence objects made here, each with what the structure looks up.
class StructureFixture : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        StartGame();
        Battle().mCurMode = Battle().mModeMap.at(ModeType::nomalType);
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        hud_ = KUI_GamePanel::Current();
        ASSERT_NE(hud_, nullptr);
        // The HUD starts battles sped up; the times here are of an unhurried battle.
        engine::Time::SetTimeScale(1.0f);
        audio_ = &engine::RecordingAudioDevice::Install();
        PoolManager::Instance()->Clear();
        Battle().isGaming = true;
        Battle().IsEnd = true;
        Battle().playjian.clear();
        Battle().monterjian.clear();
        Mode().resistBaseList.clear();
        towerModel_ = MakeTower("tower_test", "Shout");
        enemyTowerModel_ = MakeTower("tower_enemy_test", "ShoutMonter");
        // The arrows are followed in flight here, past their aim; the ground that ends an arrow falling
        // onto it is the hit routing's concern.
        while (engine::GameObject* ground = engine::GameObject::Find("TriggerBow"))
            ground->SetActive(false);
    }
    void TearDown() override {
        PoolManager::Instance()->Clear();
        Battle().isGaming = false;
        Battle().IsEnd = false;
        Battle().mPrepareTower = false;
        Battle().mStartPrepareTower = false;
        Battle().playjian.clear();
        Battle().monterjian.clear();
        Mode().resistBaseList.clear();
        BattleFixture::TearDown();
    }

    // A bow that loops its attack while "Attack" is set, with the shot event a quarter into the clip.
    static std::shared_ptr<engine::AnimatorController> BowController(const std::string& event) {
        nlohmann::json doc = {{"parameters", {{{"name", "Attack"}, {"type", "bool"}, {"default", false}}}},
                              {"states",
                               {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
                                {{"name", "Attack"},
                                 {"length", 0.8},
                                 {"loop", true},
                                 {"events", {{{"time", 0.2}, {"function", event}}}}}}},
                              {"transitions",
                               {{{"from", "Idle"},
                                 {"to", "Attack"},
                                 {"conditions", {{{"parameter", "Attack"}, {"mode", "If"}}}}},
                                {{"from", "Attack"},
                                 {"to", "Idle"},
                                 {"conditions", {{{"parameter", "Attack"}, {"mode", "IfNot"}}}}}}}};
        return engine::AnimatorController::FromJson("bow_" + event, doc, "bow.json");
    }
    static std::shared_ptr<engine::AnimatorController> RiseController() {
        nlohmann::json doc = {{"states",
                               {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
                                {{"name", "eff_jianta_chuxian"}, {"length", 0.5}}}}};
        return engine::AnimatorController::FromJson("tower_rise", doc, "rise.json");
    }

    static engine::GameObject* AddChild(engine::GameObject& parent, const std::string& name) {
        auto child = engine::GameObject::CreateDetached(name);
        engine::GameObject* made = child.get();
        parent.AdoptChild(std::move(child));
        return made;
    }
    // "HpShow" with its progress sprite `width` wide.
    static void AddBar(engine::GameObject& parent, float width) {
        engine::GameObject* bar = AddChild(parent, "HpShow");
        AddChild(*bar, "hpProgress")->AddComponent<engine::SpriteRenderer>()->SetSize({width, 0.3f});
    }

    // A tower model: the rise animator, hit box, box collider and obstacle on the root; the children
    // "effdead", "HpShow/hpProgress", "jianta", "eff_hudun" and the bow "gongjian" 2.5 up, whose clip
    // sends `event`.
    static std::unique_ptr<engine::GameObject> MakeTower(const std::string& name, const std::string& event) {
        auto root = engine::GameObject::CreateDetached(name);
        root->AddComponent<engine::Animator>()->SetController(RiseController());
        root->AddComponent<TriggerEnter>();
        root->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        root->AddComponent<engine::NavMeshObstacle>();
        AddChild(*root, "effdead");
        AddBar(*root, 2.0f);
        AddChild(*root, "jianta");
        AddChild(*root, "eff_hudun");
        engine::GameObject* bow = AddChild(*root, "gongjian");
        bow->GetTransform()->SetLocalPosition({0.0f, 2.5f, 0.0f});
        bow->AddComponent<engine::Animator>()->SetController(BowController(event));
        bow->AddComponent<AnimationEvent>();
        return root;
    }

    // A fence at (x, 0.45, z) with its hit box and bar, inactive as a battle start leaves it.
    engine::GameObject* MakeFence(float z, float x = 0.0f) {
        engine::GameObject* fence = engine::GameObject::Create("zhalan");
        fence->GetTransform()->SetPosition({x, 0.45f, z});
        fence->SetTag("jidi");
        fence->AddComponent<TriggerEnter>();
        fence->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        AddBar(*fence, 1.0f);
        fence->SetActive(false);
        return fence;
    }

    static engine::GameObject* ChildOf(const engine::GameObject* obj, const std::string& path) {
        engine::Transform* found = obj->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }

    // How often the sound `name` was asked for: what the audio device started, or while the sound player
    // only logs, what it logged.
    int32_t Heard(const std::string& name) const {
        int32_t count = 0;
        for (const engine::RecordingAudioDevice::Call& call : audio_->Calls()) {
            if (call.kind == engine::RecordingAudioDevice::CallKind::Start &&
                call.clip.find(name) != std::string::npos)
                ++count;
        }
        for (const engine::LogRecord& r : const_cast<StructureFixture*>(this)->Log().Records()) {
            if (r.text.find("sound '" + name + "'") != std::string::npos) ++count;
        }
        return count;
    }

    KUI_GamePanel* hud_ = nullptr;
    engine::RecordingAudioDevice* audio_ = nullptr;
    std::unique_ptr<engine::GameObject> towerModel_;
    std::unique_ptr<engine::GameObject> enemyTowerModel_;
};
