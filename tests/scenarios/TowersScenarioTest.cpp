// The lane's structures from the shipped content: a battle start on the first scene set raises both
// player towers beside the player's barricade row at the guard order, the towers shoot the content's
// arrows at a monster in reach, and the picture of it is written through the engine's screen capture.
// Also what the tower, fence and arrow templates must carry for the battle to find them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/SceneModeManager.h"
#include "battle/enemies/Monter.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/JianMove.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/ResistBase.h"
#include "battle/units/TriggerEnter.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PoolManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The player's arrows, the enemy's, with the tags the hit routing reads.
struct ArrowTemplate {
    const char* name;
    const char* tag;
};
constexpr ArrowTemplate kArrows[] = {{"fangyutagongjianplay", "playjianta"},
                                     {"fangyutagongjianmonter", "monterjianta"}};

class TowersScenarioTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        StartGame();
        Battle().mCurMode = Battle().mModeMap.at(ModeType::nomalType);
    }
    void TearDown() override {
        Battle().isGaming = false;
        Battle().IsEnd = false;
        Battle().playjian.clear();
        Battle().monterjian.clear();
        BattleFixture::TearDown();
    }

    // A battle start's structures on scene set 0, the player's barricades raised as its miner raises
    // them, the fight on.
    void EnterBattle() {
        SceneModeManager* scenes = SceneModeManager::m_Instance();
        scenes->LoadOnceMode(0);
        scenes->ChangeGameScene(0);
        Mode().InitName();
        Mode().CreateEnemyCrystal();
        Mode().CreateEnemyFence();
        Mode().startPlayJianTa();
        PlayerDate::mPlayLevel = 5;
        Mode().startMonterJianTa();
        for (const std::shared_ptr<ResistBase>& resist : Mode().resistBaseList) {
            if (resist->GetTypeInt() == 1) resist->GetObj()->SetActive(true);
        }
        Battle().isGaming = true;
        Battle().IsEnd = true;
        // The enemy director's forced attack on an army without units is held, so the monsters keep
        // the guard stance under which the towers stand raised.
        Battle().Is_monerReliveAttack = true;
    }
    // The frames of the battle tick's tower turn for `seconds`.
    void RunTowers(double seconds) {
        const double until = Time::ElapsedPrecise() + seconds;
        for (int32_t guard = 0; Time::ElapsedPrecise() < until && guard < 100000; ++guard) {
            const std::vector<std::shared_ptr<JianTaBase>> towers = Battle().playjian;
            for (const std::shared_ptr<JianTaBase>& tower : towers)
                tower->Run(Time::DeltaTime());
            RunFrames(1);
        }
    }
    static GameObject* ChildOf(const GameObject* obj, const std::string& path) {
        Transform* found = obj->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }
};

TEST_F(TowersScenarioTest, TheGuardOrderRaisesBothPlayerTowersBesideTheBarricadeRow) {
    EnterBattle();
    ASSERT_EQ(Battle().playjian.size(), 2u);
    ASSERT_EQ(Battle().monterjian.size(), 2u);
    Battle().ChangeArmyState(ArmyStateType::eGuard);
    RunTowers(1.2);
    for (const std::shared_ptr<JianTaBase>& tower : Battle().playjian) {
        GameObject* obj = tower->GetObj();
        EXPECT_TRUE(obj->ActiveInHierarchy());
        EXPECT_TRUE(ChildOf(obj, "jianta")->ActiveSelf());
        EXPECT_TRUE(ChildOf(obj, "HpShow")->ActiveSelf());
        EXPECT_TRUE(ChildOf(obj, "gongjian")->ActiveSelf()) << "the bow is back";
        EXPECT_TRUE(obj->GetComponent<BoxCollider>()->Enabled());
        EXPECT_TRUE(obj->GetComponent<NavMeshObstacle>()->Enabled());
        EXPECT_EQ(obj->GetComponent<TriggerEnter>()->_JiantaBase.lock(), tower);
        EXPECT_NEAR(tower->GetPos().z, 26.0f, 1e-4f);
    }
    // One barricade of the row has been hit: its green bar shows.
    std::shared_ptr<ResistBase> hit;
    for (const std::shared_ptr<ResistBase>& resist : Mode().resistBaseList) {
        if (resist->GetTypeInt() == 1 && !hit) hit = resist;
    }
    ASSERT_NE(hit, nullptr);
    hit->Blood(hit->GetHp() * 0.4f);
    // And the left tower: its bar shrinks toward its left end.
    const std::shared_ptr<JianTaBase> left = Battle().playjian[1];
    left->Blood(left->mMaxHp * 0.3f);
    EXPECT_FLOAT_EQ(left->mhp, left->mMaxHp * 0.7f);
    RunFrames(2);

    // The battle's view: the home screen's panels away, the battle HUD open, the battle camera over the
    // player's end of the lane looking down at the row.
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
    GameObject* panels = Find("Canvas/UI");
    ASSERT_NE(panels, nullptr);
    for (int32_t i = 0; i < panels->GetTransform()->ChildCount(); ++i) {
        GameObject* panel = panels->GetTransform()->GetChild(i)->GetGameObject();
        if (panel->Name() != "KUI_GamePanel") panel->SetActive(false);
    }
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->GetTransform()->SetPosition({0.0f, 12.0f, 9.0f});
    camera->GetTransform()->SetEulerAngles({36.0f, 0.0f, 0.0f});
    camera->SetFieldOfView(34.0f);
    RunFrames(1);
    const std::string path = (fs::path(DataDir()) / "battle-towers.png").string();
    ASSERT_TRUE(ScreenCapture::WritePng(path));
    EXPECT_GT(fs::file_size(path), 1000u);
    // Kept for a look when asked for.
    if (const char* keep = std::getenv("LANEKEEP_KEEP_SHOTS"))
        fs::copy_file(path, fs::path(keep) / "battle-towers.png", fs::copy_options::overwrite_existing);
}

TEST_F(TowersScenarioTest, ARaisedTowerShootsTheContentsArrowsAtAMonsterInReach) {
    EnterBattle();
    Battle().ChangeArmyState(ArmyStateType::eGuard);
    std::shared_ptr<Monter> monter = AddMonster(MonterArmyType::eArmySword_1, 33.0f);
    GameObject* body = monter->GetObj();
    body->GetTransform()->SetPosition({2.2f, 0.0f, 33.0f});
    monter->Hp = monter->mMaxHp = 1.0e6f;
    // A hit box as the monster models carry, so the arrows that reach it are routed to it.
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize({0.7f, 1.4f, 0.7f});
    box->SetCenter({0.0f, 0.7f, 0.0f});
    box->SetTrigger(true);
    body->AddComponent<TriggerEnter>()->monterSetMessage(monter);
    // The battle tick runs the towers.
    RunSeconds(2.5);
    TemplatePool* pool = PoolManager::Instance()->FindPool("fangyutagongjianplay");
    ASSERT_NE(pool, nullptr) << "no arrow was fired";
    EXPECT_LT(monter->Hp, monter->mMaxHp) << "the arrows hit the monster";
}

TEST_F(TowersScenarioTest, TheTowerFenceAndArrowTemplatesCarryWhatTheBattleReads) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    const auto load = [&](const std::string& name) {
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    };
    for (const char* row : {"new_zhalan_army", "new_zhalan_monster"}) {
        SCOPED_TRACE(row);
        const GameObject* fences = load(row);
        ASSERT_NE(fences, nullptr);
        const Transform* t = fences->GetTransform();
        for (int32_t i = 0; i + 2 < t->ChildCount(); ++i) {
            const GameObject* fence = t->GetChild(i)->GetGameObject();
            EXPECT_TRUE(fence->CompareTag("jidi")) << fence->Name();
            EXPECT_NE(fence->GetComponent<TriggerEnter>(), nullptr) << fence->Name();
            const BoxCollider* box = fence->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << fence->Name();
            EXPECT_TRUE(box->IsTrigger());
            EXPECT_NE(fence->GetComponent<NavMeshObstacle>(), nullptr) << fence->Name();
            EXPECT_NE(ChildOf(fence, "HpShow/hpProgress"), nullptr) << fence->Name();
        }
    }
    for (const char* side : {"army", "monster"}) {
        for (int32_t skin = 0; skin <= 8; ++skin) {
            const std::string name = std::string("eff_jianta_") + side + "_" + std::to_string(skin);
            SCOPED_TRACE(name);
            const GameObject* tower = load(name);
            ASSERT_NE(tower, nullptr);
            EXPECT_NE(tower->GetComponent<TriggerEnter>(), nullptr);
            EXPECT_NE(tower->GetComponent<BoxCollider>(), nullptr);
            EXPECT_NE(tower->GetComponent<NavMeshObstacle>(), nullptr);
            const GameObject* bow = ChildOf(tower, "gongjian");
            ASSERT_NE(bow, nullptr);
            EXPECT_NE(bow->GetComponent<AnimationEvent>(), nullptr);
        }
    }
    for (const ArrowTemplate& a : kArrows) {
        SCOPED_TRACE(a.name);
        const GameObject* arrow = load(a.name);
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->CompareTag(a.tag));
        EXPECT_NE(arrow->GetComponent<JianMove>(), nullptr);
        const SphereCollider* ball = arrow->GetComponent<SphereCollider>();
        ASSERT_NE(ball, nullptr);
        EXPECT_TRUE(ball->IsTrigger());
        EXPECT_NE(arrow->GetComponent<Rigidbody>(), nullptr) << "swept as it flies";
    }
}

TEST_F(TowersScenarioTest, EachBowsAttackClipSendsItsSidesShotEvent) {
    // Fired into a receiver of each kind: only the event of the bow's own side calls the shot.
    EnterBattle();
    struct Case {
        const std::vector<std::shared_ptr<JianTaBase>>* towers;
        const char* own;
        const char* other;
    };
    // A target in reach of every tower, so the battle tick's tower turn keeps the bows drawn.
    AddMonster(MonterArmyType::eArmySword_1, 28.0f)
        ->GetObj()
        ->GetTransform()
        ->SetPosition({0.0f, 0.0f, 28.0f});
    AddPlayer(ArmyType::eArmySword_1, 61.0f)->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 61.0f});
    for (const auto& monter : Mode().monterBaseList)
        monter->Hp = monter->mMaxHp = 1.0e6f;
    for (const auto& unit : Mode().playBaseList)
        unit->mHP = unit->mMaxHP = 1.0e6f;
    for (const Case c : {Case{&Battle().playjian, "Shout", "ShoutMonter"},
                         Case{&Battle().monterjian, "ShoutMonter", "Shout"}}) {
        SCOPED_TRACE(c.own);
        ASSERT_FALSE(c.towers->empty());
        AnimationEvent* receiver = (*c.towers)[0]->_AnimationEvent.Get();
        ASSERT_NE(receiver, nullptr) << "obj " << ((*c.towers)[0]->GetObj() != nullptr) << " bow "
                                     << ((*c.towers)[0]->gongjian.Get() != nullptr) << " anim "
                                     << ((*c.towers)[0]->gong_animator.Get() != nullptr);
        int32_t shots = 0;
        receiver->AttackCall = [&shots] { ++shots; };
        GameObject* bow = receiver->GetGameObject();
        bow->SetActive(true);
        Animator* animator = bow->GetComponent<Animator>();
        animator->SetBool("Attack", true);
        RunFrames(60);
        EXPECT_GE(shots, 1) << "the clip's own event";
        animator->SetBool("Attack", false);
        const int32_t before = shots;
        bow->SendMessage(c.other);
        EXPECT_EQ(shots, before);
    }
}

}  // namespace
