// The battle HUD's commands: the stance, speed, pause, surrender and super-soldier buttons, and the
// prompts around them (the stance prompts and the soft tutorial of the early levels).
#include <map>
#include <string>

#include "battle/CameraMove.h"
#include "battle/EnemyAttacked.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_PausePanel.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "services/AnalyzeManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr const char* kGuard = "CreateList/GameState/Btn_Guard";
constexpr const char* kAttack = "CreateList/GameState/Btn_Attack";
constexpr const char* kAd = "CreateList/GameState/Btn_Ad";
constexpr const char* kFailed = "CreateList/Btn_Failed";
constexpr const char* kAtlas = "multi/normalaltas";

// Both flags have to be true, IsEnd included: a true IsEnd lets the commands through and a false
// one blocks them. The button handlers test this first, and the reward check of OnClickADBtn tests
// it again when the video ends.
bool Fighting() {
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    return battle->isGaming && battle->IsEnd;
}

// Reports one event to both channels under separate names; without an SDK instance nothing is
// sent.
void Analytics(const std::string& custom, const std::string& ga) {
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->CustomEvent(custom, "");
        sdk->GAevent(ga);
    }
}

// Builds the atlas reference of a sprite: "gamestate_attack" becomes "gamestate_attacksp".
// StanceLit compares against the name without this suffix.
std::string SpriteName(const char* base) {
    return std::string(base) + "sp";
}

}  // namespace

const std::map<int32_t, std::string>& KUI_GamePanel::SuperSoliderNameDic() {
    static const std::map<int32_t, std::string> names{{1, "勇士"}, {2, "弓箭手"}, {3, "魔法师"}};
    return names;
}

// A missing widget is ignored silently. A missing Image or sprite leaves the old picture in place,
// which also means StanceLit goes on reporting the old state.
void KUI_GamePanel::SetSprite(const std::string& path, const std::string& sprite) {
    GameObject* go = Widget(path);
    if (go == nullptr) return;
    Image* image = go->GetComponent<Image>();
    std::shared_ptr<Sprite> picture = ABManagerDepend::m_Instance()->GetResource<Sprite>(kAtlas, sprite);
    if (image == nullptr || !picture) {
        // The list is static, so each sprite name is warned about once per run of the program,
        // even if it fails on several widgets.
        static std::vector<std::string> logged;
        if (std::find(logged.begin(), logged.end(), sprite) == logged.end()) {
            logged.push_back(sprite);
            Log::Warning("KUI_GamePanel: no sprite '" + sprite + "' for " + path + "; left as it was");
        }
        return;
    }
    image->SetSprite(std::move(picture));
}

// An inactive parent also makes this false, even when the widget itself is switched on.
bool KUI_GamePanel::IsShowing(const char* path) const {
    GameObject* go = Widget(path);
    return go != nullptr && go->ActiveInHierarchy();
}

// Reads the state back from the picture on the button rather than from armyStateType, so after
// InitArmyState neither stance counts as lit although the battle still stores an order. A missing
// widget, image or sprite counts as unlit.
bool KUI_GamePanel::StanceLit(ArmyStateType t) const {
    GameObject* go = Widget(t == ArmyStateType::eAttack ? kAttack : kGuard);
    const Image* image = go != nullptr ? go->GetComponent<Image>() : nullptr;
    if (image == nullptr || !image->GetSprite()) return false;
    // Atlas sprites carry their names without the "sp" of their reference.
    return image->GetSprite()->Name() ==
           (t == ArmyStateType::eAttack ? "gamestate_attack" : "gamestate_guard");
}

// With isPlayAnim true this acts as a press and needs a running fight. With false it works at any
// time, stops both button animations and applies the order unconditionally.
void KUI_GamePanel::OnClickChangeArmyState(ArmyStateType armyStateType, bool isPlayAnim) {
    if (isPlayAnim && !Fighting()) return;
    if (!isPlayAnim) {
        PlayStateAnim(false, false);
    } else if (armyStateType == ArmyStateType::eAttack) {
        PlayStateAnim(false, true);
        // Giving the attack order fulfils the tutorial's attack prompt, so it fades out, and the
        // wait for the camera prompt starts again from zero.
        if (isEnableGameTutorial) {
            HideGameTutorialAttack();
            mCurGameTutorialDragCameraTime = 0.0f;
        }
    } else if (armyStateType == ArmyStateType::eGuard) {
        PlayStateAnim(true, false);
    }
    // Pressing the order already in force does nothing while a button is lit. With both unlit the
    // order is applied even if it equals the stored one: after InitArmyState with eGuard stored, a
    // guard press still has to reach ChangeArmyState to light its button.
    const bool bothOff = !StanceLit(ArmyStateType::eAttack) && !StanceLit(ArmyStateType::eGuard);
    if (bothOff || armyStateType != ModeLogicManager::m_Instance()->armyStateType || !isPlayAnim)
        ChangeArmyState(armyStateType, isPlayAnim);
}

void KUI_GamePanel::ChangeArmyState(ArmyStateType t, bool /*isPlayAnim*/) {
    Record("ChangeArmyState(" + std::to_string(static_cast<int32_t>(t)) + ")");
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->ChangeArmyState(t);
    battle->armyStateType = t;
    // The two sprites are set from the same t, so at most one button is given its lit picture.
    // These pictures are what StanceLit reads on the next press.
    SetSprite(kAttack, SpriteName(t == ArmyStateType::eAttack ? "gamestate_attack" : "gamestate_offattack"));
    SetSprite(kGuard, SpriteName(t == ArmyStateType::eGuard ? "gamestate_guard" : "gamestate_offguard"));
}

// Changes only the pictures and leaves the battle's armyStateType alone; the next stance press is
// therefore applied whichever order is stored.
void KUI_GamePanel::InitArmyState() {
    SetSprite(kAttack, SpriteName("gamestate_offattack"));
    SetSprite(kGuard, SpriteName("gamestate_offguard"));
}

// Each button is handled on its own, so (false, false) stops both and (true, false) runs guard
// while attack rests. A button without an Animator is skipped, its scale included.
void KUI_GamePanel::PlayStateAnim(bool PlayGuard, bool PlayAttack) {
    for (const auto& [path, on] : {std::pair{kGuard, PlayGuard}, std::pair{kAttack, PlayAttack}}) {
        GameObject* go = Widget(path);
        Animator* anim = go != nullptr ? go->GetComponent<Animator>() : nullptr;
        if (anim == nullptr) continue;
        anim->SetEnabled(on);
        // Switched off, the button returns to its rest size.
        if (!on) go->GetTransform()->SetLocalScale(Vector3::One());
        // The current state from its start.
        const std::string current = anim->GetCurrentAnimatorStateInfo(0).name;
        if (!current.empty()) anim->Play(current, 0, 0.0f);
    }
}

void KUI_GamePanel::TutorialBtnState() {
    for (const char* path : {kAttack, kGuard}) {
        if (GameObject* go = Widget(path)) go->SetActive(true);
    }
}

// Flips between normal speed and mAddSpeed: with the default 1.1 the first press gives a time
// scale of 1.1 and the second brings back 1.0. The scale is global, so BackHome sets it to 1
// itself.
void KUI_GamePanel::OnClickSpeedUpBtn() {
    if (!Fighting()) return;
    mCurSpeedUp = !mCurSpeedUp;
    Time::SetTimeScale(mCurSpeedUp ? mAddSpeed : 1.0f);
    Record(mCurSpeedUp ? "SpeedUp" : "speedDown");
    if (mCurSpeedUp)
        Analytics("Button_1:SpeedUp", "SpeedUp");
    else
        Analytics("Button_1:speedDown", "speedDown");
}

// Clears the HUD's controls, prompts and tips out of the way before the pause dialog opens.
// PauseBack restores the super-soldier button, the time limit display and the defend flag.
void KUI_GamePanel::OnClickPauseBtn() {
    if (!Fighting()) return;
    RoleIconExitAmin();
    if (CameraMove* camera = CameraMove::Instance(); camera != nullptr && camera->IsStartContentY)
        camera->SetContentYValue();
    ShowStateImg(false);
    HideShowGuard();
    HideShowAttack();
    PlayBtnSound();
    Record("OnClickPauseBtn");
    HideShowFlyTxt();
    CloseAllTips();
    ClickPuseButton(LevelMessage::m_Instance()->mAttacktype == LevelAttackType::LevelStrike);
    TimeLimitPause();
    HideDefendFlag(false);
    // The pause dialog stops the battle under it and resumes it.
    ABUIManagerDepend::m_Instance()->OpenUI(
        "KUI_PausePanel", false,
        [] {
            if (KUI_PausePanel* dialog =
                    ABUIManagerDepend::m_Instance()->GetUI<KUI_PausePanel>("KUI_PausePanel"))
                dialog->HidePanelAnim();
        },
        1.0f, true, {});
    Analytics("Button_1:Game_Stop", "Button_1_Game_Stop");
    // The tutorial groups are switched off at once instead of through their fading hide methods,
    // so they do not linger under the dialog.
    if (Tutorial_Attack) Tutorial_Attack->SetActive(false);
    if (Tutorial_DragCamera) Tutorial_DragCamera->SetActive(false);
    if (GameObject* restrain = Widget("Restrain")) restrain->SetActive(false);
}

// ShowStateImg(true) draws a new soldier kind, so the offer after a pause can differ from the one
// before it.
void KUI_GamePanel::PauseBack() {
    ShowStateImg(true);
    InitTimeLimitModeShow(false);
    HideDefendFlag(true);
}

// Clearing the flag rearms UpdateShowFailedBtn, which acts once after each such reset.
void KUI_GamePanel::OnEnterUpdateFailedBtn() {
    if (GameObject* failed = Widget(kFailed)) failed->SetActive(false);
    isShowFailedBtn = false;
}

// Works from mGameTime, not from the frame time passed in. The flag is set before the level test,
// so below level 4 the threshold is also handled just once and no sprite is loaded.
void KUI_GamePanel::UpdateShowFailedBtn(float /*SecTime*/) {
    if (isShowFailedBtn || mGameTime < mMaxTimeShowFailedBtn) return;
    isShowFailedBtn = true;
    // The surrender button gets its sprite but stays hidden.
    if (PlayerDate::mPlayLevel >= 4) {
        const bool chinese = LocalizationManager::m_Instance()->IsChinese();
        SetSprite(kFailed, SpriteName(chinese ? "renshu" : "renshu_ying"));
    }
}

void KUI_GamePanel::OnClickFailedBtn() {
    if (!Fighting()) return;
    if (GameObject* failed = Widget(kFailed)) failed->SetActive(false);
    // Surrender takes the ordinary route of a lost battle.
    GameOver(false);
}

// Below the unlock level the button stays off whatever isShow says. From that level on it also
// needs videos left in the budget, OnClickADTimes below AllTotalTimes. Each successful show renews
// the offer that OnClickADBtn and ADSSucceed use.
void KUI_GamePanel::ShowStateImg(bool isShow) {
    GameObject* button = Widget(kAd);
    if (PlayerDate::mPlayLevel < PlayerDate::mUnLockSuper) {
        if (button != nullptr) button->SetActive(false);
        return;
    }
    const bool show = isShow && KUI_CompoundPanel::OnClickADTimes < KUI_CompoundPanel::AllTotalTimes;
    if (button != nullptr) button->SetActive(show);
    if (!show) return;
    // With 0, 1 and 2 videos taken the offer is 3, 4 and 5 soldiers; after that it stays at 5.
    superSoliderInfo.soliderNumber = SuperSoldierCount(KUI_CompoundPanel::OnClickADTimes);
    // The kind has to stay within 1 to 3, because the name lookup with at() throws for any other
    // key.
    superSoliderInfo.soliderType = Random::Range(1, 4);
    // On the unlock level itself the exposure is not reported until a reward has been taken in
    // this battle. The offer is already filled in by then, so the button still works.
    if (PlayerDate::mPlayLevel == PlayerDate::mUnLockSuper && SuperSoliderTimes == 0) return;
    AnalyzeManager::m_Instance()->AdsExposure("进入关卡", "超级兵", "超级兵",
                                              SuperSoliderNameDic().at(superSoliderInfo.soliderType),
                                              std::to_string(superSoliderInfo.soliderNumber));
}

void KUI_GamePanel::OnClickADBtn() {
    PlayBtnSound();
    if (!Fighting()) return;
    // The kind is still 0 if no offer was ever drawn; it is then reported as 1, since at(0) would
    // throw.
    const RewardContext context{
        "进入关卡", "超级兵", "超级兵",
        SuperSoliderNameDic().at(superSoliderInfo.soliderType == 0 ? 1 : superSoliderInfo.soliderType),
        std::to_string(superSoliderInfo.soliderNumber)};
    RewardedVideo video(RewardedVideo::RewardedPlacement(), context);
    const std::string session = video.SessionId();
    const int32_t serial = battleSerial_;
    // The condition belongs to the battle in which the video was started. If the HUD is reset,
    // left or closed by GameOver meanwhile, the serial or IsEnding test fails and the soldiers are
    // not granted to another battle.
    superVideo.Hold(session, [serial] {
        const KUI_GamePanel* hud = Current();
        return hud != nullptr && hud->battleSerial_ == serial && !hud->IsEnding() && Fighting();
    });
    // Captures only the session text and looks the HUD up again when the reward arrives, so it
    // does not depend on a panel pointer that could have gone stale during the video.
    video.onRewarded = [session] {
        KUI_GamePanel* hud = Current();
        if (hud == nullptr) {
            Log::Warning("KUI_GamePanel: super-soldier reward " + session +
                         " arrived without a HUD; dropped");
            return;
        }
        if (hud->superVideo.Accept(session)) hud->ADSSucceed();
    };
    Record("OnClickADBtn");
    // A video that did not start will bring no reward, so its held session is given up at once.
    if (!video.AdsClick()) superVideo.Drop();
}

void KUI_GamePanel::ADSSucceed() {
    Record("ADSSucceed");
    ++SuperSoliderTimes;
    // This counter is static in the home panel, so the budget spans battles. It rises before
    // ShowStateImg runs below, which makes the next offer count this video.
    ++KUI_CompoundPanel::OnClickADTimes;
    ModeLogicManager::m_Instance()->IsCreateSuperSolider = true;
    // Copied because superSoliderInfo can be redrawn during the 0.1 second delay, for example by
    // PauseBack; the player receives the offer as it stood at the reward.
    const SuperSoliderInfo offer = superSoliderInfo;
    Later(*this, 0.1f, [offer](KUI_GamePanel& hud) {
        ModeLogicManager* battle = ModeLogicManager::m_Instance();
        // Kinds other than 1 and 2 become the mage, which covers 3 and also an undrawn 0.
        const ArmyType type = offer.soliderType == 1   ? ArmyType::eArmySword_1
                              : offer.soliderType == 2 ? ArmyType::eArmyShooter_2
                                                       : ArmyType::eArmyMaster_3;
        if (battle->mCurMode) {
            for (int32_t i = 0; i < offer.soliderNumber; ++i)
                battle->mCurMode->CreateOurBigArmy(type, false);
        }
        // With budget left, the button returns with a fresh offer; the last video of the budget
        // hides it instead.
        if (KUI_CompoundPanel::OnClickADTimes < KUI_CompoundPanel::AllTotalTimes)
            hud.ShowStateImg(true);
        else if (GameObject* button = hud.Widget(kAd))
            button->SetActive(false);
        // Cleared only after the loop, so the flag is true during every CreateOurBigArmy call
        // above.
        battle->IsCreateSuperSolider = false;
    });
}

// The call is recorded even when no prompt appears. From level 8 on the prompt shows for 2
// seconds, and its end also clears the enemy's IsDistance flag.
void KUI_GamePanel::StartShowGuard() {
    Record("StartShowGuard");
    if (PlayerDate::mPlayLevel < 8 || !mTutorial_Guard) return;
    mTutorial_Guard->SetActive(true);
    Later(*this, 2.0f, [](KUI_GamePanel& hud) {
        if (hud.mTutorial_Guard) hud.mTutorial_Guard->SetActive(false);
        if (EnemyAttacked* enemy = EnemyAttacked::m_Instance()) enemy->IsDistance = false;
    });
}

void KUI_GamePanel::HideShowGuard() {
    if (mTutorial_Guard) mTutorial_Guard->SetActive(false);
}

// Suggests an attack when enough units stand ready. A prompt already on screen returns early, so
// repeated calls do not start further 3 second timers.
void KUI_GamePanel::StartShowAttack() {
    Record("StartShowAttack");
    if (!mTutorial_Attack || mTutorial_Attack->ActiveInHierarchy()) return;
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // Without a current mode the number is 0, which fails the test for 7 below and keeps the
    // prompt hidden.
    const int32_t alive = battle->mCurMode ? battle->mCurMode->PlayAttackAllNum() : 0;
    const bool guardShowing = mTutorial_Guard && mTutorial_Guard->ActiveInHierarchy();
    // The prompt needs level 3 or higher, at least 7 units, no guard prompt on screen and an order
    // other than attack. At level 3 with 6 units it stays off; with 7 it can show.
    if (PlayerDate::mPlayLevel < 3 || alive < 7 || guardShowing ||
        battle->armyStateType == ArmyStateType::eAttack) {
        mTutorial_Attack->SetActive(false);
        return;
    }
    mTutorial_Attack->SetActive(true);
    Later(*this, 3.0f, [](KUI_GamePanel& hud) { hud.HideShowAttack(); });
}

void KUI_GamePanel::HideShowAttack() {
    if (mTutorial_Attack) mTutorial_Attack->SetActive(false);
}

// Puts the soft tutorial back to its start: both groups transparent and off, timers and flags
// cleared. It is enabled for levels 2 to 10, as level 1 fails the first comparison and
// mGameTutorialLevel is included.
void KUI_GamePanel::InitGameTutorial() {
    for (GameObject* group : {Tutorial_Attack.Get(), Tutorial_DragCamera.Get()}) {
        if (group == nullptr) continue;
        if (CanvasGroup* fade = group->GetComponent<CanvasGroup>()) fade->SetAlpha(0.0f);
        group->SetActive(false);
    }
    isEnterShowTutorialAttackArmyCount1 = false;
    isEnableGameTutorialDragCamera = false;
    mCurGameTutorialAttackTime = 0.0f;
    mCurGameTutorialDragCameraTime = 0.0f;
    isEnableGameTutorial = PlayerDate::mPlayLevel > 1 && PlayerDate::mPlayLevel <= mGameTutorialLevel;
}

// Tries the attack prompt from two sides, a repeating timer and the population, and counts
// separately towards the camera prompt. StartGameTutorialAttack makes the final decision, so an
// attempt here does not guarantee a prompt.
void KUI_GamePanel::UpdateGameTutorial(float SecTime) {
    mCurGameTutorialAttackTime += SecTime;
    if (mCurGameTutorialAttackTime >= mMaxGameTutorialAttackTime) {
        mCurGameTutorialAttackTime = 0.0f;
        StartGameTutorialAttack();
    }
    // With the default limits, reaching 40 tries the prompt and sets the flag. From 41 to 49 the
    // flag holds and nothing more is tried; at 40 or less it clears, ready for the next rise. At
    // 50 or more it clears and tries again. Attempts made while the prompt is visible are turned
    // away by StartGameTutorialAttack.
    if (!isEnterShowTutorialAttackArmyCount1) {
        if (mCurHeroCount >= mMaxGameTutorialAttackArmyCount1) {
            isEnterShowTutorialAttackArmyCount1 = true;
            StartGameTutorialAttack();
        }
    } else if (mCurHeroCount <= mMaxGameTutorialAttackArmyCount1) {
        isEnterShowTutorialAttackArmyCount1 = false;
    } else if (mCurHeroCount >= mMaxGameTutorialAttackArmyCount2) {
        isEnterShowTutorialAttackArmyCount1 = false;
        StartGameTutorialAttack();
    }
    // The time adds up only under the attack order. Once it reaches 5 seconds the flag is set, so
    // the camera prompt appears at most once until InitGameTutorial clears it.
    if (ModeLogicManager::m_Instance()->armyStateType == ArmyStateType::eAttack &&
        !isEnableGameTutorialDragCamera) {
        mCurGameTutorialDragCameraTime += SecTime;
        if (mCurGameTutorialDragCameraTime >= mMaxGameTutorialDragCameraTime && Tutorial_DragCamera) {
            isEnableGameTutorialDragCamera = true;
            UpdatHuaDong();
            Tutorial_DragCamera->SetActive(true);
            FadeGroup(Tutorial_DragCamera.Get(), 1.0f, 0.3f, nullptr);
            // The scale tween serves as the 3 second wait; its completion starts the fade out.
            Tweens::LocalScale(Tutorial_DragCamera->GetTransform(), 1.0f, 3.0f)
                .OnComplete(WhileAlive(*this, [](KUI_GamePanel& hud) { hud.HideGameTutorialDragCamera(); }));
        }
    }
}

// Also guards the calls from the 20 second timer: below a population of 40, under the attack order
// or with the prompt already showing, nothing happens and nothing is recorded.
void KUI_GamePanel::StartGameTutorialAttack() {
    if (ModeLogicManager::m_Instance()->armyStateType == ArmyStateType::eAttack || !Tutorial_Attack) return;
    if (mCurHeroCount < mMaxGameTutorialAttackArmyCount1 || Tutorial_Attack->ActiveInHierarchy()) return;
    Record("StartGameTutorialAttack");
    Tutorial_Attack->SetActive(true);
    FadeGroup(Tutorial_Attack.Get(), 1.0f, 0.3f, nullptr);
    Tweens::LocalScale(Tutorial_Attack->GetTransform(), 1.0f, mHideGameTutorialAttackTime)
        .OnComplete(WhileAlive(*this, [](KUI_GamePanel& hud) { hud.HideGameTutorialAttack(); }));
}

// The group is switched off only after the fade of 0.25 seconds. The callback holds its own
// reference and tests it again, as the object may be gone by then.
void KUI_GamePanel::HideGameTutorialAttack() {
    GameObject* group = Tutorial_Attack.Get();
    FadeGroup(group, 0.0f, 0.25f, [ref = Tutorial_Attack] {
        if (ref) ref->SetActive(false);
    });
}

void KUI_GamePanel::HideGameTutorialDragCamera() {
    FadeGroup(Tutorial_DragCamera.Get(), 0.0f, 0.25f, [ref = Tutorial_DragCamera] {
        if (ref) ref->SetActive(false);
    });
}

// Setting the flag counts the camera prompt as already shown, so UpdateGameTutorial stops timing
// it; a prompt on screen fades out.
void KUI_GamePanel::StopGameTutorialDragCamera() {
    Record("StopGameTutorialDragCamera");
    if (!isEnableGameTutorial) return;
    isEnableGameTutorialDragCamera = true;
    HideGameTutorialDragCamera();
}

// The hint is a picture with its text drawn in, so the language is chosen by sprite just before
// the prompt shows.
void KUI_GamePanel::UpdatHuaDong() {
    const bool chinese = LocalizationManager::m_Instance()->IsChinese();
    SetSprite("CreateList/Tutorial/DragCamera/welcome", SpriteName(chinese ? "huadong" : "huadong_ying"));
}

// Without a group or a CanvasGroup there is nothing to fade, and done runs immediately. Callers
// that switch the group off in done therefore still get that step, only without the transition. An
// empty done is allowed.
void KUI_GamePanel::FadeGroup(GameObject* group, float alpha, float seconds, std::function<void()> done) {
    CanvasGroup* fade = group != nullptr ? group->GetComponent<CanvasGroup>() : nullptr;
    if (fade == nullptr) {
        if (done) done();
        return;
    }
    TweenHandle tween = Tweens::Alpha(fade, alpha, seconds);
    if (done) tween.OnComplete(std::move(done));
}
