/*
 * Runs the player's headquarters from its set-up to the lost battle. Create builds it, and Blool
 * lowers Hp until Dead takes over. From there the sequence is a chain of callbacks: the camera
 * tween, unless skipped, ends in Explode, PlayTowerEffect starts the timers, the last timer calls
 * GetOurDefence, and that reports the loss and ends in the base's Dead. The latch is
 * ModeLogicManager's IsEnd, true while the battle is undecided: Dead clears it, so further fatal
 * hits do not restart the chain. The global time scale changes on the way and returns to 1 before
 * the HUD is told.
 */
#include "battle/units/PlayGuardTower.h"

#include <cmath>

#include "battle/CameraAnimatior.h"
#include "battle/CameraMove.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/PlayBase.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr float kAppearDelay = 0.3f;
constexpr float kHideModelAfter = 1.2f;
constexpr float kGreyAfter = 1.3f;
constexpr float kDefenceAfterGrey = 1.5f;
constexpr float kFieldOfViewSeconds = 1.0f;
constexpr float kDefeatTimeScale = 0.55f;
constexpr float kCameraHeight = 12.0f;
// Haptic feedback styles: a hit, and the fall.
constexpr int32_t kHitFeedback = 0;
constexpr int32_t kFallFeedback = 1;

// Sounds of the first scene set (a supply depot) and of the others (a crystal).
bool CrystalSet() {
    return SceneModeManager::m_Instance()->GetCurShowSceneID() != 0;
}

// Prefers the camera object that Dead swings, then the main camera, then the origin, so a sound
// gets a position even when no camera exists.
Vector3 MainCameraPos() {
    if (const CameraAnimatior* moves = CameraAnimatior::Instance(); moves != nullptr && moves->MainCameraObj)
        return moves->MainCameraObj->GetTransform()->Position();
    if (const Camera* camera = Camera::Main()) return camera->GetTransform()->Position();
    return Vector3::Zero();
}

void PlaySound(const char* name, const Vector3& at, bool is3d) {
    GameModeManager::m_Instance()->PlayAudio(name, at, is3d, false, 1.0f);
}

void SetMonstersState(PlayStateType state) {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return;
    for (const std::shared_ptr<MonterBase>& monter : mode->monterBaseList) {
        if (monter) monter->SetGetPlayStateType(state);
    }
}

}  // namespace

std::shared_ptr<PlayGuardTower> PlayGuardTower::Create(GameObject* go, float hp, float time,
                                                       const Vector3& pos) {
    // Build cannot move into the constructor: the hit box binds to the shared self, which does not
    // exist until make_shared has returned.
    auto tower = std::make_shared<PlayGuardTower>(Key{}, go, hp, time);
    tower->Build(pos);
    return tower;
}

PlayGuardTower::PlayGuardTower(Key, GameObject* go, float hp, float time) : GuardTowerBase(go, hp, time) {}

void PlayGuardTower::Build(const Vector3& pos) {
    GameObject* go = GuardTowerGame.Get();
    if (go == nullptr) {
        Log::Warning("PlayGuardTower: no scene object; the headquarters is not shown");
    } else {
        go->SetActive(true);
    }
    // Hp, mMaxHP and the gold period were set by the base.
    mGoldNum = PlayerDate::mPlayLevel + 19;
    if (go != nullptr) {
        // Without this child mEffDef stays empty and ShowEffDef does nothing, so a model that
        // lacks the shield still works.
        Transform* shield = go->GetTransform()->Find("eff_hudun");
        mEffDef = shield != nullptr ? shield->GetGameObject() : nullptr;
    }
    if (GameObject* model = GetModeGame()) model->SetActive(true);
    BindHitBox();
    TakeNavMeshObstacle();
    ShowEffDef(false);
    if (GameObject* effect = mEffDead()) effect->SetActive(false);
    if (go != nullptr) go->GetTransform()->SetPosition(pos);
    AudioTip = true;
    AfterDelay(kAppearDelay, [this] { PlayAppearSound(); });
    Is_lime = false;
}

void PlayGuardTower::PlayAppearSound() {
    PlaySound(CrystalSet() ? "soure_shuijingchuxian" : "soure_wofangwuzi", GetPos(), true);
}

void PlayGuardTower::Blool(float num) {
    // A NaN would turn Hp into NaN, and NaN <= 0 is false, so the headquarters could never fall.
    // Infinite hits are dropped by the same test.
    if (!std::isfinite(num)) {
        Log::Warning("PlayGuardTower: a hit of " + std::to_string(num) + " is ignored");
        return;
    }
    if (!ModeLogicManager::m_Instance()->IsRelive) return;
    // The first hit spends the warning even when Is_lime mutes it, so clearing Is_lime later does
    // not bring it back.
    if (AudioTip) {
        if (!Is_lime) PlaySound("sound_shaonv2", MainCameraPos(), false);
        AudioTip = false;
    }
    Hp -= num;
    // Exactly 0 counts as fallen: Hp 30 and a hit of 30 start the defeat.
    if (Hp <= 0.0f) Dead();
    PlaySound("soure_jizhong", MainCameraPos(), true);
    SDKManager::ImpactFeedBack(kHitFeedback);
    GuardTowerBase::Blool(num);
}

void PlayGuardTower::AddGoid(int32_t num) {
    GuardTowerBase::AddGoid(num);
    ModeLogicManager::m_Instance()->AddGold(num, true);
}

void PlayGuardTower::ShowEffDef(bool isShow) {
    if (GameObject* shield = mEffDef.Get()) shield->SetActive(isShow);
}

// The fifth root makes long swings only a little slower than short ones. A distance of 31 gives
// 32^0.2 - 0.5 = 1.5 s; the added 1 keeps the result at 0.5 s or more, even when the camera is
// already there.
float PlayGuardTower::CameraSwingTime(float zCam, float zFail) {
    const float distance = std::fabs(zCam - zFail) + 1.0f;
    return static_cast<float>(std::pow(static_cast<double>(distance), 0.2) - 0.5);
}

void PlayGuardTower::Dead() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // The latch is tested and cleared before any tween or timer starts, so a second fatal hit
    // during the camera swing returns here.
    if (!battle->IsEnd) return;
    HideHpShow();
    battle->IsEnd = false;
    CameraAnimatior* moves = CameraAnimatior::Instance();
    GameObject* cameraObj = moves != nullptr ? moves->MainCameraObj.Get() : nullptr;
    // Under Is_lime the camera stays where it is. A missing camera object also skips the swing, so
    // the defeat still runs to its end.
    if (Is_lime) {
        Explode();
    } else if (cameraObj == nullptr) {
        Log::Warning(
            "PlayGuardTower: no main camera object to swing to the defeat view; the headquarters "
            "explodes at once");
        Explode();
    } else {
        const float zFail = battle->camera_StartFailPosZ();
        Transform* cameraTransform = cameraObj->GetTransform();
        const float seconds = CameraSwingTime(cameraTransform->LocalPosition().z, zFail);
        moves->CameraCanNotMove();
        const float fieldOfView = DefeatFieldOfView(CameraMove::IsX);
        Time::SetTimeScale(1.0f);
        Camera* ownCamera = cameraObj->GetComponent<Camera>();
        const Ref<Camera> camera = ownCamera != nullptr ? ownCamera : Camera::Main();
        Tweens::LocalPosition(cameraTransform, {0.0f, kCameraHeight, zFail}, seconds)
            .OnComplete([this, self = weak_from_this(), camera, fieldOfView] {
                // The tween can outlast the headquarters. The lock both detects that and keeps the
                // object alive until Explode returns, which is what makes the captured this valid
                // here.
                const std::shared_ptr<GuardTowerBase> alive = self.lock();
                if (!alive) return;
                if (camera) {
                    // The zoom starts together with the explosion, after the swing has ended;
                    // Explode does not wait for it.
                    Tweens::To<float>([camera] { return camera ? camera->FieldOfView() : 0.0f; },
                                      [camera](const float& degrees) {
                                          if (camera) camera->SetFieldOfView(degrees);
                                      },
                                      fieldOfView, kFieldOfViewSeconds)
                        .SetTarget(camera);
                }
                Explode();
            });
    }
    SDKManager::ImpactFeedBack(kFallFeedback);
}

void PlayGuardTower::Explode() {
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->RoleIconExitAmin();
    PlayTowerEffect();
}

void PlayGuardTower::PlayTowerEffect() {
    if (GameObject* effect = mEffDead()) {
        // Switching the effect off first makes it start over if it is already active; activating
        // an active object would change nothing.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    PlaySound(CrystalSet() ? "soure_shuijingtabaozha" : "soure_wuziduibaozha", GetPos(), false);
    if (const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get()) {
        for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
            if (!unit) continue;
            unit->mHP = 0.0f;
            unit->stateType = PlayStateType::death;
        }
    }
    SetMonstersState(PlayStateType::failed);
    AfterDelay(kHideModelAfter, [this] {
        if (GameObject* model = GetModeGame()) model->SetActive(false);
    });
    // The inner delay starts only when the outer one ends, so GetOurDefence comes 1.3 + 1.5 = 2.8
    // s after the explosion. The model is hidden 0.1 s before the screen turns grey.
    AfterDelay(kGreyAfter, [this] {
        SDKManager::ImpactFeedBack(kHitFeedback);
        GreySetManager::m_Instance()->IsGreyScreen = true;
        AfterDelay(kDefenceAfterGrey, [this] { GetOurDefence(); });
    });
}

void PlayGuardTower::GetOurDefence() {
    EnemyAttacked::m_Instance()->IsCountDownTime = false;
    HideHpShow();
    SetMonstersState(PlayStateType::win);
    Time::SetTimeScale(kDefeatTimeScale);
    AfterDelay(PlayerDate::mShowEndPanelTime, [this] {
        Is_lime = false;
        Time::SetTimeScale(1.0f);
        if (KUI_GamePanel* hud = KUI_GamePanel::Current()) {
            hud->EndGame(false, true);
        } else {
            Log::Warning("PlayGuardTower: no battle HUD to report the lost battle to");
        }
        if (CameraMove* cameraMove = CameraMove::Instance()) {
            // Only x and y are reset; z keeps the camera at its present place along the lane.
            Transform* t = cameraMove->GetTransform();
            t->SetPosition({0.0f, kCameraHeight, t->Position().z});
        }
        // The qualified call runs the base's own Dead; a plain call would enter the override
        // above, which returns once IsEnd is cleared.
        GuardTowerBase::Dead();
    });
}
