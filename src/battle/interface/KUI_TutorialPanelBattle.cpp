// The tutorial's steps inside battles: steps 1 to 4 of the first battle (the tap catcher, the guided
// miner and warrior recruits, the Attack tap, the swipe hint), the guided recruiting of the battles of
// levels 2 and 3, and the super-soldier moment.
#include <algorithm>

#include "battle/CameraAnimatior.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameCreateArmyItem.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "KUI_TutorialPanel";

TutorialManager* Tutorial() {
    return TutorialManager::m_Instance();
}

// The step-4 effect's template, its bundle loaded on first use; a missing one is logged once.
std::shared_ptr<PrefabAsset> Step4EffPrefab() {
    // Both statics outlive the call: a found asset stays held for later calls, while a failed
    // lookup is not remembered, so the next call tries to load again without a second warning.
    static std::shared_ptr<PrefabAsset> cached;
    static bool reported = false;
    if (cached) return cached;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    cached =
        loader->GetResource<PrefabAsset>(KUI_TutorialPanel::kStep4EffKey, KUI_TutorialPanel::kStep4EffName);
    // The lookup can succeed with no load if the bundle is already in memory; otherwise the bundle
    // is loaded by its key and the same lookup is repeated.
    if (!cached) {
        loader->LoadAssetBundleWithKeyPath(KUI_TutorialPanel::kStep4EffKey, false);
        cached = loader->GetResource<PrefabAsset>(KUI_TutorialPanel::kStep4EffKey,
                                                  KUI_TutorialPanel::kStep4EffName);
    }
    if ((!cached || cached->Template() == nullptr) && !reported) {
        reported = true;
        Log::Warning(std::string("KUI_TutorialPanel: no template '") + KUI_TutorialPanel::kStep4EffName +
                     "' in " + KUI_TutorialPanel::kStep4EffKey);
    }
    return cached && cached->Template() != nullptr ? cached : nullptr;
}

void RaiseOverlay() {
    ABUIManagerDepend::m_Instance()->PushUp(kPanel);
}

}  // namespace

// ---- Step 1: the tap catcher darkens, the step-1 picture, one tap

void KUI_TutorialPanel::Step1() {
    ResetItemCount();
    mSetMaskAnim(true);
    Show(mStepMaskBg, true);
    Log::Info("tutorial: the first battle's guide starts");
    // The delays count from the same moment: the mask animates at 1.0 s, the picture appears at
    // 2.0 s, and isStartStep1 turns true 0.1 s later, at about 2.1 s. Step2 clears that flag.
    After(1.0f, [](KUI_TutorialPanel& panel) { panel.mMaskAnim(1.0f); });
    After(2.0f, [](KUI_TutorialPanel& panel) {
        Show(panel.mStep1, true);
        panel.After(0.1f, [](KUI_TutorialPanel& p) { p.isStartStep1 = true; });
    });
}

// ---- Step 2: three miners, then five warriors

void KUI_TutorialPanel::Step2() {
    isStartStep1 = false;
    ResetItemCount();
    // The step must be 2 before the miner highlight can be tapped, because OnClickStep2Item0 drops
    // taps made in another step.
    Tutorial()->ChangeTutorialStep(2);
    Show(mStep1, false);
    Show(mStep2, true);
    // The warrior highlight stays hidden until OnClickStep2Item0 has counted the last miner.
    Show(mStep2Item1, false);
    Show(mStep2Item0, true);
    Fade(mStep2Item0, 0.0f, 1.0f, 0.3f);
}

void KUI_TutorialPanel::OnClickStep2Item0() {
    // A full counter rejects further taps, so tapping on while the highlight fades out recruits no
    // extra miner.
    if (Tutorial()->mCurtTutorialStep != 2 || mCurCreateItem0Count >= mMaxCreateItem0Count) return;
    // The post-increment compares the old value, so the guide event goes out on the first tap
    // alone. With a maximum of 3, taps 1 and 2 update the shown count and return, and tap 3 falls
    // through to the switch to warriors.
    if (mCurCreateItem0Count++ == 0) TutorialManager::SendGuid("102");
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->CreateArmy(0);
    if (mCurCreateItem0Count < mMaxCreateItem0Count) {
        UpdateCreateCountShow(mCurCreateItem0Count, mMaxCreateItem0Count, 0);
        return;
    }
    // The callback holds the highlight itself and not the panel, so it does not depend on the
    // panel's members. The warriors start fading in at the same time as this fade-out.
    Fade(mStep2Item0, 1.0f, 0.0f, 0.15f, [item = mStep2Item0] {
        Show(item, false);
    }).SetEase(Ease::InOutBack);
    Show(mStep2Item1, true);
    Fade(mStep2Item1, 0.0f, 1.0f, 0.3f);
    mMaskAnim(0.3f);
    ResetItemCount();
}

void KUI_TutorialPanel::OnClickStep2Item1() {
    TutorialManager* tutorial = Tutorial();
    // The warriors come after the three miners; step 3 records every tap until the last.
    if (mCurCreateItem0Count < mMaxCreateItem0Count || mCurCreateItem1Count >= mMaxCreateItem1Count) return;
    // Both steps are accepted because the first warrior tap arrives in step 2 and moves the
    // tutorial to 3, where the remaining taps find it.
    if (tutorial->mCurtTutorialStep != 2 && tutorial->mCurtTutorialStep != 3) return;
    if (mCurCreateItem1Count++ == 0) TutorialManager::SendGuid("103");
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->CreateArmy(1);
    if (mCurCreateItem1Count < mMaxCreateItem1Count) {
        UpdateCreateCountShow(mCurCreateItem1Count, mMaxCreateItem1Count, 1);
    } else {
        // The highlight fades to 0.15 and is then cut off with the whole of mStep2. WhileAlive
        // guards the callback because, unlike the miner fade, it works on the panel.
        Fade(mStep2Item1, 1.0f, 0.15f, 0.3f, WhileAlive(*this, [](KUI_TutorialPanel& panel) {
                 Show(panel.mStep2, false);
                 // If the army is already attacking, there is nothing left to teach with the
                 // Attack highlight, so the guide goes straight to the swipe hint.
                 if (ModeLogicManager::m_Instance()->armyStateType == ArmyStateType::eAttack) {
                     panel.Step4();
                 } else {
                     panel.Step3();
                 }
             }));
        ResetItemCount();
        mMaskAnim(0.3f);
    }
    tutorial->ChangeTutorialStep(3);
}

// ---- Step 3: the Attack highlight

void KUI_TutorialPanel::Step3() {
    mMaskAnim(0.3f);
    Show(mStep3, true);
    // OnClickStep3Attack passes this key to SendGuidOnce, so it is zeroed here, ahead of that tap.
    PlayerPrefs::SetInt("step104", 0);
    PlayerPrefs::SetInt("step105", 0);
    Fade(mStep3, 0.2f, 1.0f, 0.3f);
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->TutorialBtnState();
}

void KUI_TutorialPanel::OnClickStep3Attack() {
    // Step4 moves the tutorial to 4, so a second tap on Attack fails the step test even if it
    // comes at once.
    if (Tutorial()->mCurtTutorialStep != 3 || !Shown(mStep3)) return;
    TutorialManager::SendGuidOnce("104", "step104");
    if (KUI_GamePanel* hud = KUI_GamePanel::Current())
        hud->OnClickChangeArmyState(ArmyStateType::eAttack, true);
    mSetMaskAnim(false);
    Fade(mStep3, 1.0f, 0.0f, 0.3f, [step = mStep3] { Show(step, false); });
    Step4();
}

// ---- Step 4: the swipe hint, the effect and the camera's glide

void KUI_TutorialPanel::Step4() {
    // Step4 is entered from the Attack tap or directly from the last warrior. Its timeline is:
    // hint fully faded in at 0.5 s, camera glide at 2.5 s, ExitStep4 at 3.0 s, effect destroyed at
    // 4.5 s.
    Tutorial()->ChangeTutorialStep(4);
    if (const std::shared_ptr<PrefabAsset> effect = Step4EffPrefab()) {
        const Camera* camera = Camera::Main();
        // The effect is placed 38 units along z from the main camera: a camera at z = -10 puts it
        // at 28. With no main camera the base is 0 and it lands at 38.
        const float z = camera != nullptr ? camera->GetGameObject()->GetTransform()->Position().z : 0.0f;
        if (GameObject* instance =
                Instantiate(effect->Template(), Vector3{0.0f, 0.1f, z + 38.0f}, Quaternion::Identity())) {
            mStep4Eff = Ref<GameObject>(instance);
            Object::Destroy(instance, 4.5f);
        }
    }
    // This timer ends the step even if nothing else does. If ExitStep4 has already run, the call
    // returns at its guard.
    After(3.0f, [](KUI_TutorialPanel& panel) { panel.ExitStep4(); });
    Show(mStep3, false);
    UpdatHuaDong();
    Show(mStep4, true);
    Fade(mStep4, 0.0f, 1.0f, 0.5f);
    After(2.5f, [](KUI_TutorialPanel& panel) {
        // An earlier ExitStep4 cancels the glide, so the camera is not moved once the hint has
        // been dismissed.
        if (panel.isExitStep4) return;
        if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->GuideCameraMove();
    });
}

void KUI_TutorialPanel::ExitStep4() {
    // Calls that come before step 4 are ignored, and the flag makes the exit happen once, so a
    // late timer cannot set the tutorial back to 5.
    if (Tutorial()->mCurtTutorialStep <= 3 || isExitStep4) return;
    isExitStep4 = true;
    Tutorial()->ChangeTutorialStep(5);
    Fade(mStep4, 1.0f, 0.0f, 0.5f, [step = mStep4] { Show(step, false); });
}

void KUI_TutorialPanel::UpdatHuaDong() {
    SetSprite(welcome_img, LocalizationManager::m_Instance()->IsChinese() ? "huadongsp" : "huadong_yingsp");
}

// Slides both step-2 highlights to the local height Num in half a second. Each keeps its own x,
// its z becomes 0, and an unset highlight is skipped.
void KUI_TutorialPanel::FigerMoveAnimtor(float Num) {
    for (const Ref<GameObject>* item : {&mStep2Item0, &mStep2Item1}) {
        if (!*item) continue;
        Transform* transform = (*item)->GetTransform();
        Tweens::LocalPosition(transform, Vector3{transform->LocalPosition().x, Num, 0.0f}, 0.5f)
            .SetEase(Ease::InOutQuart);
    }
}

// ---- The guided battles of levels 2 and 3

void KUI_TutorialPanel::StartGuidedBattle(const char* introKey, bool level3) {
    mSetMaskAnim(true);
    RaiseOverlay();
    // Whether the key exists decides the wait, whatever value it holds: 1.8 s if it is present,
    // 4.0 s if not. The chosen delay is also kept in the member for that level.
    const float delay = PlayerPrefs::HasKey(introKey) ? 1.8f : 4.0f;
    if (level3) {
        mStartStep6_2Time = delay;
        After(delay, [](KUI_TutorialPanel& panel) { panel.OnStartStep6_2(); });
    } else {
        mStartStep6_1Time = delay;
        After(delay, [](KUI_TutorialPanel& panel) { panel.OnStartStep6_1(); });
    }
}

void KUI_TutorialPanel::OnEnterStep6_1() {
    StartGuidedBattle("eArmyShooter", false);
}

void KUI_TutorialPanel::OnEnterStep6_2() {
    // Step6 on the home screen returns early once this saved value is 1, so the Start highlight
    // does not come back after the level 3 battle has been entered.
    PlayerPrefs::SetInt("ExitStep6", 1);
    mSetMaskAnim(false);
    isStartStep6 = false;
    HideStep6();
    // This has to come last: HideStep6 turns the mask off, and StartGuidedBattle turns it on again
    // for the wait.
    StartGuidedBattle("eArmyMaster", true);
}

void KUI_TutorialPanel::OnStartStep6_1() {
    Show(mStepMaskBg, false);
    Show(mStep6_1, true);
    // Attack stays hidden until the recruits are done; OnClickStep6_1Attack ignores taps while it
    // is not shown.
    Show(mStep6_1Attack, false);
    PlayerPrefs::SetInt("step204", 0);
    PlayerPrefs::SetInt("step205", 0);
    Show(mStep6Item0, true);
    mMaskAnim(0.3f);
    Fade(mStep6Item0, 0.0f, 1.0f, 0.3f);
}

void KUI_TutorialPanel::OnStartStep6_2() {
    Show(mStepMaskBg, false);
    Show(mStep6_2, true);
    Show(mStep6_2Attack, false);
    // OnClickStep6_2Attack hands this key to SendGuidOnce, so it is zeroed before Attack can be
    // tapped.
    PlayerPrefs::SetInt("step303", 0);
    PlayerPrefs::SetInt("step304", 0);
    Show(mStep6_2Item0, true);
    mMaskAnim(0.3f);
    Fade(mStep6_2Item0, 0.0f, 1.0f, 0.3f);
}

// Shared by both guided levels: the counter is taken by reference so the caller's own member
// advances, card picks the entry in the army list, and uiid tells UpdateCreateCountShow which
// count to refresh. The last required tap swaps the recruit highlight for the Attack one.
void KUI_TutorialPanel::GuidedRecruitTap(int32_t& counter, int32_t required, int32_t card, int32_t uiid,
                                         const char* guid, const Ref<GameObject>& highlight,
                                         const Ref<GameObject>& attack) {
    if (counter >= required || !Shown(highlight)) return;
    if (counter++ == 0) TutorialManager::SendGuid(guid);
    // Card 3 needs a list of at least four entries. With no battle panel, a short list or an empty
    // entry the recruit is skipped, but the tap still counts and the guide moves on.
    if (KUI_GamePanel* hud = KUI_GamePanel::Current();
        hud != nullptr && static_cast<size_t>(card) < hud->mArmyList.size() && hud->mArmyList[card])
        hud->mArmyList[static_cast<size_t>(card)]->OnClickCreateBtn();
    if (counter < required) {
        UpdateCreateCountShow(counter, required, uiid);
        return;
    }
    // The capture copies the Ref although the parameter is a reference, so the callback stays
    // valid after this call has returned.
    Fade(highlight, 1.0f, 0.0f, 0.15f, [highlight] { Show(highlight, false); }).SetEase(Ease::InOutBack);
    Show(attack, true);
    Fade(attack, 0.0f, 1.0f, 0.3f);
    mMaskAnim(0.3f);
    ResetItemCount();
}

void KUI_TutorialPanel::OnClickStep6_1Item0() {
    GuidedRecruitTap(mCurCreateStep6_1, mMaxCreateStep6_1, 2, 2, "203", mStep6Item0, mStep6_1Attack);
}

void KUI_TutorialPanel::OnClickStep6_2Item0() {
    GuidedRecruitTap(mCurCreateStep6_2, mMaxCreateStep6_2, 3, 3, "302", mStep6_2Item0, mStep6_2Attack);
}

// Both sides are set to attack: the player's army through the battle panel, the monsters directly
// on the mode logic. Without a battle panel the mask still clears and the monsters still attack.
// The outBack flag changes nothing but the easing of the fade.
void KUI_TutorialPanel::GuidedAttackTap(const Ref<GameObject>& attack, bool outBack) {
    TweenHandle fade = Fade(attack, 1.0f, 0.0f, 0.3f, [attack] { Show(attack, false); });
    if (outBack) fade.SetEase(Ease::OutBack);
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    if (hud != nullptr) hud->OnClickChangeArmyState(ArmyStateType::eAttack, true);
    mSetMaskAnim(false);
    ModeLogicManager::m_Instance()->monterStateType = MonterStateType::eAttack;
    if (hud != nullptr) hud->StartShowAttack();
}

void KUI_TutorialPanel::OnClickStep6_1Attack() {
    if (!Shown(mStep6_1Attack)) return;
    TutorialManager::SendGuidOnce("204", "step204");
    GuidedAttackTap(mStep6_1Attack, false);
}

void KUI_TutorialPanel::OnClickStep6_2Attack() {
    if (!Shown(mStep6_2Attack)) return;
    TutorialManager::SendGuidOnce("303", "step303");
    GuidedAttackTap(mStep6_2Attack, true);
}

// ---- The super-soldier moment

void KUI_TutorialPanel::mOnEnterStep7() {
    mSetMaskAnim(true);
    RaiseOverlay();
    // The battle runs on for 1.8 s under the mask and is paused when the picture appears.
    // OnClickStep7Super is what resumes it.
    After(1.8f, [](KUI_TutorialPanel& panel) {
        Show(panel.mStep7, true);
        panel.mMaskAnim(0.3f);
        ModeLogicManager::m_Instance()->PauseGame();
    });
}

void KUI_TutorialPanel::OnClickStep7Super() {
    // Taps before the picture is up do nothing, and since HideStep7 hides it without a fade, a
    // second tap cannot call ADSSucceed again.
    if (!Shown(mStep7)) return;
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    if (hud != nullptr) hud->ADSSucceed();
    ModeLogicManager::m_Instance()->monterStateType = MonterStateType::eAttack;
    if (hud != nullptr) hud->StartShowAttack();
    HideStep7();
    ModeLogicManager::m_Instance()->ResumeGame();
}

// This does not resume the game, so a caller that hides the picture during the pause has to call
// ResumeGame itself, as OnClickStep7Super does.
void KUI_TutorialPanel::HideStep7() {
    mSetMaskAnim(false);
    Show(mStep7, false);
}
