/*
 * Runs the enemy base from its setup to the end of a won battle. Hits lower Hp until Dead clears
 * the battle's IsEnd flag, which lets the victory sequence start once. From there each stage
 * starts the next: camera swing, explosion, cheer, report to the HUD. Unit and monster states are
 * written straight into the current mode's lists, so the poses of both armies follow the stages.
 * Without a main camera object the swing is skipped and the explosion starts directly.
 */
#include "battle/enemies/MonterGuardTower.h"

#include <cmath>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/CameraMove.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Counted from the explosion, like kVictoryAfter; kVictoryExtra starts when kVictoryAfter has run
// out, so the cheer comes 1.1 + 1.2 = 2.3 s after the explosion.
constexpr float kHideModelAfter = 1.0f;
constexpr float kVictoryAfter = 1.1f;
constexpr float kVictoryExtra = 1.2f;
// Counted from the start of the cheer, like kResultsAfter, so the guard pose comes before the
// results.
constexpr float kGuardAfter = 0.5f;
constexpr float kResultsAfter = 1.05f;
constexpr float kVictoryTimeScale = 0.55f;
constexpr float kCheerSeconds = 1.35f;
constexpr float kFieldOfViewSeconds = 1.0f;
constexpr float kCameraHeight = 12.0f;
constexpr int32_t kHitFeedback = 0;
constexpr int32_t kFallFeedback = 1;

// Prefers the object that CameraAnimatior moves, then the main camera, then the origin, so a sound
// always has a place.
Vector3 MainCameraPos() {
    if (const CameraAnimatior* moves = CameraAnimatior::Instance(); moves != nullptr && moves->MainCameraObj)
        return moves->MainCameraObj->GetTransform()->Position();
    if (const Camera* camera = Camera::Main()) return camera->GetTransform()->Position();
    return Vector3::Zero();
}

void SetPlayersState(PlayStateType state) {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return;
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList)
        if (unit) unit->stateType = state;
}

}  // namespace

// Build is a separate step because an object has no shared self yet while its constructor runs.
std::shared_ptr<MonterGuardTower> MonterGuardTower::Create(GameObject* go, float hp, float time) {
    auto tower = std::make_shared<MonterGuardTower>(Key{}, go, hp, time);
    tower->Build();
    return tower;
}

MonterGuardTower::MonterGuardTower(Key, GameObject* go, float hp, float time)
    : GuardTowerBase(go, hp, time) {}

void MonterGuardTower::Build() {
    GameObject* go = GuardTowerGame.Get();
    IsJiDiBaoZha = false;
    // Set before the test for a missing object, so a base that cannot be shown still has its gold
    // per tick: 24 at level 5.
    mGoldNum = PlayerDate::mPlayLevel + 19;
    if (go == nullptr) {
        Log::Warning("MonterGuardTower: no scene object; the enemy base is not shown");
        return;
    }
    go->SetActive(true);
    // A monterGuDingNum of 10 puts the base at z 92.
    go->GetTransform()->SetPosition({0.0f, 0.0f, GameManager::m_Instance()->monterGuDingNum + 82.0f});
    if (GameObject* model = GetModeGame()) model->SetActive(true);
    mEffDef = Child("eff_hudun");
    BindHitBox();
    TakeNavMeshObstacle();
    if (GameObject* effect = mEffDead()) effect->SetActive(false);
    ShowEffDef(false);
    // A defence level's enemy base cannot be hit.
    if (auto* box = go->GetComponent<BoxCollider>())
        box->SetEnabled(LevelMessage::m_Instance()->mAttacktype != LevelAttackType::LevelDefemd);
}

void MonterGuardTower::Blool(float num) {
    // A NaN would stay in Hp and make every later test against 0 false, so the base could not
    // fall; converting a non-finite number to an integer is undefined as well.
    if (!std::isfinite(num)) {
        Log::Warning("MonterGuardTower: a hit of " + std::to_string(num) + " is ignored");
        return;
    }
    // A blocked hit leaves no trace: no damage counted, no sound, no feedback.
    if (EnemyAttacked::m_Instance()->IsOpenShield) return;
    HideHpShow();
    Hp -= num;
    ModeLogicManager::m_Instance()->harmEnd += static_cast<int32_t>(num);
    // Runs before the sound and the bar update of the same hit. Later hits may still lower Hp, but
    // Dead then returns at its first test.
    if (Hp <= 0.0f) Dead();
    GameModeManager::m_Instance()->PlayAudio("soure_jizhong", MainCameraPos(), true, false, 1.0f);
    SDKManager::ImpactFeedBack(kHitFeedback);
    GuardTowerBase::Blool(num);
}

void MonterGuardTower::Dead() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // IsEnd is true while the battle is being fought. Clearing it below makes this run once and
    // also stops the fighting in PlainMonterType::Run.
    if (!battle->IsEnd) return;
    HideHpShow();
    battle->IsEnd = false;
    CameraAnimatior* moves = CameraAnimatior::Instance();
    GameObject* cameraObj = moves != nullptr ? moves->MainCameraObj.Get() : nullptr;
    SDKManager::ImpactFeedBack(kFallFeedback);
    Time::SetTimeScale(1.0f);
    if (cameraObj == nullptr) {
        Log::Warning(
            "MonterGuardTower: no main camera object to swing to the victory view; the base explodes "
            "at once");
        PlayTowerEffect();
        return;
    }
    moves->CameraCanNotMove();
    Transform* t = cameraObj->GetTransform();
    // The time grows slowly with the distance: 0 gives 1^0.2 - 0.5 = 0.5 s, 31 gives 32^0.2 - 0.5
    // = 1.5 s. The added 1 keeps the duration from going below half a second.
    const double distance = std::fabs(moves->OurVictoryPoint.z - t->LocalPosition().z) + 1.0;
    const float seconds = static_cast<float>(std::pow(distance, 0.2) - 0.5);
    const float fieldOfView = CameraMove::IsX ? 21.0f : 16.0f;
    Camera* ownCamera = cameraObj->GetComponent<Camera>();
    const Ref<Camera> camera = ownCamera != nullptr ? ownCamera : Camera::Main();
    // The tween can outlast the base, so the callback tests the weak self before it touches any
    // member.
    Tweens::LocalPosition(t, {0.0f, kCameraHeight, battle->camera_EndPosZ()}, seconds)
        .OnComplete([this, self = weak_from_this(), camera, fieldOfView] {
            if (!self.lock()) return;
            if (camera) {
                // The zoom runs alongside the explosion below; nothing waits for it. Getter and
                // setter test the camera again because it may vanish during the tween.
                Tweens::To<float>([camera] { return camera ? camera->FieldOfView() : 0.0f; },
                                  [camera](const float& degrees) {
                                      if (camera) camera->SetFieldOfView(degrees);
                                  },
                                  fieldOfView, kFieldOfViewSeconds)
                    .SetTarget(camera);
            }
            if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->RoleIconExitAmin();
            PlayTowerEffect();
        });
}

void MonterGuardTower::PlayTowerEffect() {
    if (GameObject* effect = mEffDead()) {
        // Switching it off first makes an effect that is already active play from its start.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    const bool crystal = SceneModeManager::m_Instance()->GetCurShowSceneID() != 0;
    GameModeManager* sounds = GameModeManager::m_Instance();
    sounds->PlayAudio(crystal ? "soure_shuijingtabaozha" : "soure_wuziduibaozha", GetPos(), false, false,
                      1.0f);
    if (const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get()) {
        // Hp is set directly, without a call to Blood. PlainMonterType::Run tests Hp before it
        // tests for a decided battle, so these monsters still go through their death although
        // IsEnd is already false.
        for (const std::shared_ptr<MonterBase>& monter : mode->monterBaseList) {
            if (!monter) continue;
            monter->Hp = 0.0f;
            monter->stateType = PlayStateType::death;
        }
    }
    SetPlayersState(PlayStateType::failed);
    AfterDelay(kHideModelAfter, [this] {
        GameModeManager::m_Instance()->PlayAudio("baozha", GetPos(), false, false, 1.0f);
        if (GameObject* model = GetModeGame()) model->SetActive(false);
    });
    AfterDelay(kVictoryAfter, [this] {
        AfterDelay(kVictoryExtra, [this] {
            // Set just before the cheer, when the model has been hidden for 1.3 s.
            IsJiDiBaoZha = true;
            GetOurVictory();
        });
    });
}

void MonterGuardTower::GetOurVictory() {
    GameModeManager::m_Instance()->PlayAudioxunhuan("soure_shenglinahan", MainCameraPos(), false, 1,
                                                    kCheerSeconds);
    SetPlayersState(PlayStateType::win);
    Time::SetTimeScale(kVictoryTimeScale);
    if (CameraMove* move = CameraMove::Instance()) move->IsMove = true;
    HideHpShow();
    AfterDelay(kGuardAfter, [] { SetPlayersState(PlayStateType::graud); });
    // Normal time is restored before the HUD hears of the win. The base class's Dead is called by
    // its qualified name, since a plain call would reach the override above, which returns at once
    // by now.
    AfterDelay(kResultsAfter, [this] {
        Time::SetTimeScale(1.0f);
        if (KUI_GamePanel* hud = KUI_GamePanel::Current()) {
            hud->EndGame(true, true);
        } else {
            Log::Warning("MonterGuardTower: no battle HUD to report the won battle to");
        }
        if (CameraMove* move = CameraMove::Instance()) move->IsMove = false;
        GuardTowerBase::Dead();
    });
}

void MonterGuardTower::ShowEffDef(bool isShow) {
    if (GameObject* shield = mEffDef.Get()) {
        // Hidden in both cases, so showing a shield that is already up restarts its effect.
        shield->SetActive(false);
        if (isShow) shield->SetActive(true);
    }
}

void MonterGuardTower::AddGoid(int32_t num) {
    GuardTowerBase::AddGoid(num);
    ModeLogicManager::m_Instance()->MonterAddGold(num);
}
