// Hits on the lane's structures from the shipped content: on the first scene set, scripted shots, bombs
// and damage zones of both sides fly through the physics step and the battle tick into the arrow towers
// and the barricade rows until a player tower and a player barricade fall. The fallen tower and the bars
// of a hit barricade of each side are written through the engine's screen capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/SceneModeManager.h"
#include "battle/enemies/Monter.h"
#include "battle/enemies/MonterType.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/Radar.h"
#include "battle/units/ResistBase.h"
#include "battle/units/SkillMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PoolManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class HitsScenarioTest : public BattleFixture {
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
        templates_.clear();
    }

    // A battle start's structures on scene set 0 with both barricade rows raised (as their miners raise
    // them), both sides'
    // towers up, the battle HUD open alone and the fight on.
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
            resist->GetObj()->SetActive(true);
        }
        for (const auto& list : {Battle().playjian, Battle().monterjian}) {
            for (const std::shared_ptr<JianTaBase>& tower : list)
                tower->ShowUp();
        }
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        if (GameObject* panels = Find("Canvas/UI")) {
            for (int32_t i = 0; i < panels->GetTransform()->ChildCount(); ++i) {
                GameObject* panel = panels->GetTransform()->GetChild(i)->GetGameObject();
                if (panel->Name() != "KUI_GamePanel") panel->SetActive(false);
            }
        }
        Battle().isGaming = true;
        Battle().IsEnd = true;
    }

    // The archers' and mages' shots are the army behaviours' own templates; here one ball per tag as
    // they carry it: a trigger ball with a kinematic body and a Radar.
    GameObject* Shot(const std::string& tag, const Vector3& pos) {
        GameObject* original = Template("shot_" + tag, [&](GameObject& made) {
            made.SetTag(tag);
            made.AddComponent<SphereCollider>()->SetRadius(0.1f);
            made.GetComponent<SphereCollider>()->SetTrigger(true);
            made.AddComponent<Rigidbody>()->SetKinematic(true);
            made.AddComponent<Radar>();
        });
        GameObject* shot = PoolManager::Instance()->Spawn(original);
        shot->GetTransform()->SetPosition(pos);
        return shot;
    }
    // A sliding shot of `tag` from `from` toward `to` at its height, carrying its owner's attack.
    void Slide(const std::string& tag, const Vector3& from, const Vector3& to,
               const std::shared_ptr<MonterBase>& monster, const std::shared_ptr<PlayBase>& unit) {
        Radar* radar = Shot(tag, from)->GetComponent<Radar>();
        radar->IsCollider = true;
        const Vector3 along = (to - from).Normalized();
        if (monster) {
            radar->SetMonterCollider(monster, along);
        } else {
            radar->SetCollider(unit, along);
        }
    }
    // A bomb of `tag` ("zhadan" a monster's, "zhadan1" a player's) dropped at the foot of `at`.
    void Bomb(const std::string& tag, const Vector3& at, float attack) {
        Radar* radar = Shot(tag, {at.x, 0.1f, at.z})->GetComponent<Radar>();
        radar->Attatk = attack;
    }
    // A mage's damage zone at pos, bound to a monster (or a unit) with its target kind.
    SkillMessage* Zone(const Vector3& pos, const std::shared_ptr<MonterBase>& monster,
                       const std::shared_ptr<PlayBase>& unit, int32_t kind) {
        GameObject* original =
            Template("zone", [](GameObject& made) { made.AddComponent<SkillMessage>()->time = 30.0f; });
        GameObject* obj = PoolManager::Instance()->Spawn(original);
        obj->GetTransform()->SetPosition(pos);
        SkillMessage* zone = obj->GetComponent<SkillMessage>();
        if (monster) {
            zone->SetMonterBase(monster, kind);
        } else {
            zone->SetPlayBase(unit, kind);
        }
        return zone;
    }

    // The standing barricade of `side` (1 the player's) nearest to x.
    std::shared_ptr<ResistBase> BarricadeNear(int32_t side, float x) {
        std::shared_ptr<ResistBase> best;
        for (const std::shared_ptr<ResistBase>& resist : Mode().resistBaseList) {
            if (resist->GetTypeInt() != side || resist->IsDead()) continue;
            if (!best || std::abs(resist->GetPos().x - x) < std::abs(best->GetPos().x - x)) best = resist;
        }
        return best;
    }

    // The battle tick's frames until `done` holds or `seconds` have passed; false on the time-out.
    bool RunUntil(double seconds, const std::function<bool()>& done) {
        const double until = Time::ElapsedPrecise() + seconds;
        while (Time::ElapsedPrecise() < until) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }

    // The screen from the main camera at `eye` turned by `euler`, written into the data folder.
    void Capture(const std::string& file, const Vector3& eye, const Vector3& euler, float fieldOfView) {
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        camera->SetFieldOfView(fieldOfView);
        camera->SetFarClipPlane(200.0f);
        RunFrames(1);
        // Placed after the frame: the battle's camera moves would carry it off meanwhile.
        camera->GetTransform()->SetPosition(eye);
        camera->GetTransform()->SetEulerAngles(euler);
        const std::string path = (fs::path(DataDir()) / file).string();
        ASSERT_TRUE(ScreenCapture::WritePng(path));
        EXPECT_GT(fs::file_size(path), 1000u);
        // Kept for a look when asked for.
        if (const char* keep = std::getenv("LANEKEEP_KEEP_SHOTS"))
            fs::copy_file(path, fs::path(keep) / file, fs::copy_options::overwrite_existing);
    }

private:
    GameObject* Template(const std::string& name, const std::function<void(GameObject&)>& build) {
        for (const auto& t : templates_) {
            if (t->Name() == name) return t.get();
        }
        templates_.push_back(GameObject::CreateDetached(name));
        build(*templates_.back());
        return templates_.back().get();
    }
    std::vector<std::unique_ptr<GameObject>> templates_;
};

TEST_F(HitsScenarioTest, ShotsBombsAndZonesFellAPlayerTowerAndBarricadeAndBothRowsShowTheirBars) {
    EnterBattle();
    ASSERT_EQ(Battle().playjian.size(), 2u);
    ASSERT_FALSE(Battle().monterjian.empty());
    const std::shared_ptr<JianTaBase> playerTower = Battle().playjian[0];
    const std::shared_ptr<JianTaBase> enemyTower = Battle().monterjian[0];
    const std::shared_ptr<ResistBase> falling = BarricadeNear(1, 0.0f);
    ASSERT_NE(falling, nullptr);
    ASSERT_NE(BarricadeNear(0, 0.0f), nullptr);

    // The owners stand out of the towers' reach and out of the fight: their shots and zones carry them.
    const std::shared_ptr<Monter> siege = AddMonster(MonterArmyType::eArmyMaster_3, 60.0f);
    const std::shared_ptr<Monter> raider = AddMonster(MonterArmyType::eArmySword_1, 60.0f);
    const std::shared_ptr<PlayBase> archer = AddPlayer(ArmyType::eArmyShooter_2, 40.0f);
    Mode().monterBaseList.clear();
    Mode().playBaseList.clear();
    siege->mAttack = playerTower->mMaxHp * 0.1f;
    siege->GetMonterType()->playJianta = playerTower;
    raider->mAttack = falling->mMaxHp * 0.15f;
    raider->playResist = falling;
    archer->mAttack = enemyTower->mMaxHp * 0.05f;

    // The enemy's side: a zone on the player tower, a slide into it from its outer side, a slide and a
    // bomb on the barricade, a zone over it.
    const int32_t standing = Mode().zhaLanNum;
    const Vector3 towerAt = playerTower->GetPos();
    const float outward = towerAt.x < 0.0f ? -1.0f : 1.0f;
    Zone(towerAt, siege, nullptr, SkillMessage::kTower);
    Slide("monterBow", towerAt + Vector3{outward * 2.5f, 0.5f, 0.0f}, towerAt + Vector3{0.0f, 0.5f, 0.0f},
          siege, nullptr);
    const Vector3 fenceAt = falling->GetPos();
    Slide("monterBow", fenceAt + Vector3{0.0f, 0.0f, 2.5f}, fenceAt, raider, nullptr);
    Bomb("zhadan", fenceAt, raider->mAttack);
    Zone(fenceAt, raider, nullptr, SkillMessage::kBarricades);
    // The player's side: an arrow on its arc into the enemy tower from the lane's edge (the tower stands
    // right behind its row, which takes arrows from the front), a slide and a bomb on an enemy barricade.
    const Vector3 enemyTowerAt = enemyTower->GetPos();
    const float edge = enemyTowerAt.x < 0.0f ? -1.0f : 1.0f;
    const Vector3 archerAt = enemyTowerAt + Vector3{edge * 5.0f, 0.0f, 0.0f};
    Shot("playBow", archerAt)
        ->GetComponent<Radar>()
        ->setMessage(archerAt, enemyTowerAt, archer->mAttack, nullptr, archer, true);
    const std::shared_ptr<ResistBase> enemyFence = BarricadeNear(0, 0.0f);
    const float enemyFenceHp = enemyFence->GetHp();
    Slide("playBow", enemyFence->GetPos() - Vector3{0.0f, 0.0f, 2.5f}, enemyFence->GetPos(), nullptr, archer);
    Bomb("zhadan1", enemyFence->GetPos(), enemyFenceHp * 0.1f);

    ASSERT_TRUE(RunUntil(12.0, [&] { return playerTower->Is_show; })) << "hp " << playerTower->mhp;
    EXPECT_LT(enemyTower->mhp, enemyTower->mMaxHp) << "the arrow came down on the enemy tower";
    EXPECT_EQ(enemyFence->GetHp(), enemyFenceHp - archer->mAttack - enemyFenceHp * 0.1f)
        << "the slide and the bomb hit the enemy barricade once each";
    EXPECT_EQ(std::count(Battle().playjian.begin(), Battle().playjian.end(), playerTower), 0);
    // The ruin shows until the tower's object returns 1.5 s after the fall; the camera's shake of the
    // fall is over after a second.
    RunSeconds(1.0);
    EXPECT_TRUE(playerTower->GetObj()->ActiveInHierarchy());
    EXPECT_FALSE(playerTower->modeGame->ActiveSelf());
    EXPECT_TRUE(playerTower->effDead->ActiveSelf());
    // Seen from behind the player's end of the lane: the ruin and the standing tower beside the row.
    Capture("hits-fallen-tower.png", Vector3{0.0f, 12.0f, towerAt.z - 15.0f}, {38.0f, 0.0f, 0.0f}, 60.0f);

    ASSERT_TRUE(RunUntil(12.0, [&] { return falling->IsDead(); })) << "hp " << falling->GetHp();
    EXPECT_FALSE(falling->GetObj()->ActiveSelf());
    EXPECT_LT(Mode().zhaLanNum, standing);
    EXPECT_LE(falling->GetHp(), 0.0f);
    RunSeconds(0.6);
    EXPECT_FALSE(playerTower->GetObj()->ActiveSelf()) << "the ruin went back to its pool";

    // The bars: a fresh hit on a standing barricade at the end of each row, then the view straight down
    // on the lane with both rows across it.
    const std::shared_ptr<ResistBase> playerBar = BarricadeNear(1, -3.0f);
    const std::shared_ptr<ResistBase> enemyBar = BarricadeNear(0, 3.0f);
    ASSERT_NE(playerBar, nullptr);
    ASSERT_NE(enemyBar, nullptr);
    raider->mAttack = playerBar->mMaxHp * 0.4f;
    Slide("monterBow", playerBar->GetPos() + Vector3{0.0f, 0.0f, 2.5f}, playerBar->GetPos(), raider, nullptr);
    archer->mAttack = enemyBar->mMaxHp * 0.3f;
    Slide("playBow", enemyBar->GetPos() - Vector3{0.0f, 0.0f, 2.5f}, enemyBar->GetPos(), nullptr, archer);
    ASSERT_TRUE(RunUntil(
        2.0, [&] { return playerBar->GetHp() < playerBar->mMaxHp && enemyBar->GetHp() < enemyBar->mMaxHp; }));
    EXPECT_TRUE(playerBar->HpShow()->IsShowing());
    EXPECT_TRUE(enemyBar->HpShow()->IsShowing());
    // The HUD floats each hit's number at its barricade.
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    ASSERT_NE(hud, nullptr);
    for (const std::shared_ptr<ResistBase>& hit : {playerBar, enemyBar}) {
        const float taken = hit->mMaxHp - hit->GetHp();
        EXPECT_TRUE(std::any_of(hud->flyTxts.begin(), hud->flyTxts.end(),
                                [&](const KUI_GamePanel::FlyTxt& txt) {
                                    return txt.position == hit->GetPos() &&
                                           txt.num == static_cast<int32_t>(taken) &&
                                           txt.type == FlyTxtType::eMinusHp;
                                }))
            << "no floating " << taken << " at the barricade";
    }
    const Vector3 middle = (playerBar->GetPos() + enemyBar->GetPos()) * 0.5f;
    // The HUD's top panel covers the top of the screen: the enemy's row sits below it.
    Capture("hits-bars.png", middle + Vector3{0.0f, 37.5f, 3.2f}, {90.0f, 0.0f, 0.0f}, 66.0f);
}

}  // namespace
