/*
 * Holds the fixed points of the battle camera and decides when the player may drag it. Locking and
 * unlocking go through IsMainCamreaMove, IsSliding and the scroll view, while CameraMove does the
 * actual following and is told where to put the scroll content whenever the camera is placed.
 * IntiPoint has to run before the methods that use the points. Update watches the battle's raid
 * and strike flags, and a separate coroutine counts the endless week down second by second.
 */
#include "battle/CameraAnimatior.h"

#include <cmath>
#include <cstdlib>

#include "battle/CameraMove.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "framework/Global.h"
#include "framework/MiddleScrollRect.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

namespace {

constexpr const char* kScrollViewPath = "Canvas/Slider/Scroll View";
// The three points share this height and x = 0, so a move from one to another changes the depth
// alone.
constexpr float kCameraHeight = 12.0f;

ModeLogicManager* Battle() {
    return ModeLogicManager::m_Instance();
}

// The raid and the strike groups come from the battle mode's spawners, which are not built yet.
void LaunchRaid() {
    Log::Debug("CameraAnimatior: raid group not launched");
}

void LaunchStrike() {
    Log::Debug("CameraAnimatior: strike group not launched");
}

// The endless week has closed or a new one has begun: the record of the closed week is cleared.
void ResetMaxEndlessLevel() {
    // Writes only when there is a record to clear, so repeated calls leave the preferences
    // untouched.
    if (PlayerPrefs::GetInt("MaxEndlessLevel", 0) > 0) PlayerPrefs::SetInt("MaxEndlessLevel", 0);
}

}  // namespace

void CameraAnimatior::Start() {
    FindObjects();
}

// Looks up just the references that are still empty, so it can be called again whenever the camera
// is placed; IntiPoint may come before this object's own Start. The flags limit each warning to
// one.
void CameraAnimatior::FindObjects() {
    if (!GameMain) GameMain = Ref<GameObject>(GameObject::Find("GameMain"));
    if (!MainCameraObj) MainCameraObj = Ref<GameObject>(GameObject::FindWithTag("MainCamera"));
    if (!CamerScrollView) CamerScrollView = Ref<GameObject>(GameObject::Find(kScrollViewPath));
    if (!MainCameraObj && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Warning("CameraAnimatior: no object tagged 'MainCamera'; the battle camera stays where it is");
    }
    if (!CamerScrollView && !warnedNoScroll_) {
        warnedNoScroll_ = true;
        Log::Warning(std::string("CameraAnimatior: no scroll view '") + kScrollViewPath +
                     "'; the battle camera cannot be dragged");
    }
}

Transform* CameraAnimatior::CameraTransform() {
    return MainCameraObj ? MainCameraObj->GetTransform() : nullptr;
}

void CameraAnimatior::PlaceAtStart() {
    FindObjects();
    Transform* camera = CameraTransform();
    if (camera == nullptr) return;
    if (Camera* lens = MainCameraObj->GetComponent<Camera>())
        lens->SetFieldOfView(Battle()->GetFiledOfView());
    camera->SetPosition({0.0f, kCameraHeight, Battle()->camera_StartPosZ()});
}

void CameraAnimatior::SetScrollEnabled(bool enabled) {
    if (!CamerScrollView) return;
    if (MiddleScrollRect* scroll = CamerScrollView->GetComponent<MiddleScrollRect>())
        scroll->SetEnabled(enabled);
}

// The points are filled in even when no camera was found, since PlaceAtStart then simply returns.
void CameraAnimatior::IntiPoint() {
    PlaceAtStart();
    const ModeLogicManager* battle = Battle();
    startPoint = {0.0f, kCameraHeight, battle->camera_StartPosZ()};
    OurVictoryPoint = {0.0f, kCameraHeight, battle->camera_EndPosZ()};
    guidePoint = {0.0f, kCameraHeight, (battle->camera_IntiPosZ() - startPoint.z) * 0.5f};
}

void CameraAnimatior::IntiCameraPoint() {
    PlaceAtStart();
    if (CameraMove* move = CameraMove::Instance()) move->SetContentForDepth(startPoint.z);
    IsMainCamreaMove = false;
    IsSliding = false;
}

void CameraAnimatior::CameraCouldMove() {
    SetScrollEnabled(true);
    IsMainCamreaMove = true;
    if (CameraMove* move = CameraMove::Instance()) move->SetContentForDepth(startPoint.z);
}

// IsSliding has to be cleared with the lock. Left set, the next unlock would let CameraMove take
// the depth from the content at once, before a new drag.
void CameraAnimatior::CameraCanNotMove() {
    SetScrollEnabled(false);
    IsMainCamreaMove = false;
    IsSliding = false;
}

void CameraAnimatior::CameraReliveCouldMove() {
    SetScrollEnabled(true);
    IsMainCamreaMove = true;
    // Camera and content go to the same depth, so the camera does not jump when it next follows
    // the content.
    PlaceAtStart();
    if (CameraMove* move = CameraMove::Instance()) move->SetContentForDepth(startPoint.z);
}

// Grows slowly with distance and never falls below half a second: a distance of 0 takes 0.5 s, and
// 31 takes 32^0.2 - 0.5 = 1.5 s.
float CameraAnimatior::RaidMoveTime(float from, float to) {
    return static_cast<float>(std::pow(std::fabs(static_cast<double>(from) - to) + 1.0, 0.2) - 0.5);
}

// No distance takes no time; a distance of 15 takes sqrt(16) - 1 = 3 s.
float CameraAnimatior::GuideMoveTime(float from, float to) {
    return std::sqrt(std::fabs(from - to) + 1.0f) - 1.0f;
}

void CameraAnimatior::GuideCameraMove() {
    Transform* camera = CameraTransform();
    if (camera == nullptr) return;
    GuidemoveTime = GuideMoveTime(camera->LocalPosition().z, guidePoint.z);
    CameraCanNotMove();
    // The tween may outlast this object, so the callback holds a Ref and gives up if it has become
    // empty.
    const Ref<CameraAnimatior> self(this);
    Tweens::LocalPosition(camera, guidePoint, GuidemoveTime).OnComplete([self] {
        if (!self) return;
        self->SetScrollEnabled(true);
        self->IsMainCamreaMove = true;
        // The content is moved to the guide depth as well, so the player's first drag carries on
        // from where the camera stopped.
        if (CameraMove* move = CameraMove::Instance()) move->SetContentForDepth(self->guidePoint.z);
    });
}

void CameraAnimatior::StartMainCamreaAnima(ModeType mode) {
    gameType = mode;
    // Other mode types are recorded in gameType but start nothing here.
    if (gameType == ModeType::nomalType) StartNomalGame();
}

void CameraAnimatior::StartNomalGame() {
    Battle()->StartGame(gameType);
}

void CameraAnimatior::Update() {
    RaidCheck();
}

void CameraAnimatior::RaidCheck() {
    ModeLogicManager* battle = Battle();
    if (battle->Is_StartQixi && IsQiXiMove) {
        // Disarmed before anything else, or the next Update would start a second swing while
        // Is_StartQixi still holds.
        IsQiXiMove = false;
        battle->PauseGame();
        Time::SetTimeScale(1.0f);
        // Measured between the two fixed points, not from where the camera stands, so the swing
        // lasts equally long wherever the player had dragged it.
        const float duration = RaidMoveTime(OurVictoryPoint.z, startPoint.z);
        const Ref<CameraAnimatior> self(this);
        auto afterSwing = [self] {
            if (!self) return;
            ModeLogicManager* fight = Battle();
            fight->ResumeGame();
            const KUI_GamePanel* hud = KUI_GamePanel::Current();
            // The swing ran at scale 1; a speed-up chosen on the panel is put back once the battle
            // has resumed.
            if (hud != nullptr && hud->mCurSpeedUp) Time::SetTimeScale(hud->mAddSpeed);
            self->CameraCouldMove();
            LaunchRaid();
        };
        if (Transform* camera = CameraTransform()) {
            Tweens::LocalPosition(camera, startPoint, duration).OnComplete(afterSwing);
        } else {
            // Without a camera there is no tween to wait for, and the battle would stay paused if
            // the ending were not run directly.
            afterSwing();
        }
    }
    if (battle->Is_AttackRow && IsTuXiMove) {
        IsTuXiMove = false;
        if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->ShowHint(GameHint::eAttackBackTips);
        LaunchStrike();
    }
}

int32_t CameraAnimatior::GetWeek(const DateTime& time) {
    // The remainder lies between -6 and 6 and its sign gives the direction of the walk. 1970-01-04
    // is 3 steps: 5, 6, 7, 1, a Sunday. Midnight of 1969-12-31 is -1 step: 4, a Wednesday.
    const int32_t days = (time - DateTime(1970, 1, 1)).Days();
    const int32_t steps = days % 7;
    // 1970-01-01 was a Thursday (5); weekdays run 1 (Sunday) to 7 (Saturday) and wrap.
    int32_t week = 5;
    for (int32_t i = 0; i < std::abs(steps); ++i)
        week = steps > 0 ? (week == 7 ? 1 : week + 1) : (week == 1 ? 7 : week - 1);
    return week;
}

int32_t CameraAnimatior::GetDifferDay(const DateTime& time) const {
    const int32_t week = GetWeek(time);
    const int32_t refresh = EndleddRefresh;
    // With refresh at 5 the target is day 6, Friday. Saturday (7) gives 5 - 7 + 8 = 6 days, Sunday
    // (1) gives 5, Thursday (5) gives 1. On Friday itself any time past midnight gives 7.
    if (week > refresh + 1) return refresh - week + 8;
    if (week < refresh + 1) return refresh - week + 1;
    return time > time.Date() ? 7 : 0;
}

int32_t CameraAnimatior::CountTwoNum(const DateTime& time) const {
    const DateTime target = time.Date().AddDays(GetDifferDay(time));
    // Thursday 22:00 is 7200 s before midnight, less 3600 leaves 3600; at 23:30 the result is 1800
    // - 3600 = -1800.
    const auto seconds = static_cast<int32_t>(std::fabs((target - time).TotalSeconds()));
    return seconds - endTime;
}

void CameraAnimatior::GetStringEndledd(const DateTime& time) {
    // One countdown at a time: a second start replaces the running one.
    StopEndlessCount();
    endlessCounting_ = true;
    countDown_ = StartCoroutine(CountDown(CountTwoNum(time)));
}

void CameraAnimatior::StopEndlessCount() {
    if (countDown_) StopCoroutine(countDown_);
    // Dropping the handle makes a second stop harmless. endlessLeft_ keeps its last value, so read
    // it together with IsEndlessCounting.
    countDown_ = {};
    endlessCounting_ = false;
}

Routine CameraAnimatior::CountDown(int32_t TotalTime) {
    endlessLeft_ = TotalTime;
    // Runs on below zero through the closed hour, down to -endTime.
    while (TotalTime >= -endTime) {
        co_await WaitForSeconds(1.0f);
        const int32_t value = TotalTime;
        endlessLeft_ = --TotalTime;
        // Tests the value from before the decrement, so the close is handled one second after 0
        // was shown, when endlessLeft_ is already -1.
        if (value == 0) {
            ResetMaxEndlessLevel();
            KUI_CompoundPanel::SetEndlessCount(1);
        }
        if (TotalTime == -endTime) {
            ResetMaxEndlessLevel();
            KUI_CompoundPanel::SetEndlessCount(2);
            // The new week's countdown, from the game clock.
            endlessLeft_ = TotalTime = CountTwoNum(Global::GetCurDateTime());
        }
    }
    endlessCounting_ = false;
}
