// The tutorial's steps on the home screen: the Start highlight between the guided battles (6), the
// Start highlight of a saved step 7, the Strengthen highlight (8), a saved step 9, the skin pointer (10)
// and the blind-box pointer (11). Each handler runs again when a pop-up over the home closes, so each
// tests the step and the home's state afresh.
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeManager.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/UI_OutLineReward.h"
#include "meta/SkinManager.h"

using namespace engine;

namespace {

TutorialManager* Tutorial() {
    return TutorialManager::m_Instance();
}

bool Active(const char* panel) {
    return ABUIManagerDepend::m_Instance()->CheckIsActive(panel);
}

KUI_MainInterfaceBtn* Bar() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn");
}

// The skip-once flag: a handler that finds it set clears it and shows nothing.
bool SkipOnce() {
    TutorialManager* tutorial = Tutorial();
    // Reading the flag also consumes it, so a handler may ask just once per run. Where a handler
    // asks matters too: the flag survives if the handler returns before this call.
    if (!tutorial->isShowTutorial) return false;
    tutorial->isShowTutorial = false;
    return true;
}

// Moves `target` onto the world position of the child `path` of the panel `panel`.
void PlaceOver(const Ref<GameObject>& target, const char* panel, const char* path) {
    const UIBase* owner = ABUIManagerDepend::m_Instance()->GetUI(panel);
    // A panel that is missing, has no root object or lacks the child ends in a null anchor. The
    // target then stays where it was and a warning is logged.
    GameObject* root = owner != nullptr ? owner->Resource() : nullptr;
    Transform* anchor = root != nullptr ? root->GetTransform()->Find(path) : nullptr;
    if (!target || anchor == nullptr) {
        Log::Warning(std::string("KUI_TutorialPanel: no '") + path + "' on " + panel + " to point at");
        return;
    }
    // World position is used because target and anchor sit in different panels, where equal local
    // positions need not coincide.
    target->GetTransform()->SetPosition(anchor->Position());
}

}  // namespace

bool KUI_TutorialPanel::HomeShown() {
    return Active("KUI_CompoundPanel");
}

bool KUI_TutorialPanel::OutLineRewardUp() {
    const UI_OutLineReward* offline = UIManager::m_Instance()->UI_OutLineReward;
    return offline != nullptr && offline->PanelIsShow();
}

void KUI_TutorialPanel::FightShow(bool isShow) {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(isShow);
}

// ---- Step 6: the Start highlight

void KUI_TutorialPanel::Step6() {
    ResetItemCount();
    Show(mStep6_1, false);
    Show(mStep6_2, false);
    // isStartStep6 keeps a rerun from starting the highlight again while it is up; ExitStep6
    // clears it.
    if (PlayerPrefs::GetInt("ExitStep6", 0) == 1 || !HomeShown() || isStartStep6) return;
    if (Tutorial()->mCurtTutorialStep != 6) {
        Show(mStep6, false);
        return;
    }
    FightShow(false);
    mSetMaskAnim(true);
    Show(mStepMaskBg, false);
    Show(mStep6StartEff, false);
    // The skip is asked for after the step and home tests, so a call that had nothing to show
    // leaves the flag for a later one.
    if (SkipOnce()) return;
    After(0.5f, [](KUI_TutorialPanel& panel) {
        // Conditions are tested again because half a second has passed. Two quick calls can both
        // queue this timer; the first to fire sets isStartStep6, and the second stops here.
        if (panel.isStartStep6 || OutLineRewardUp()) return;
        if (Tutorial()->mCurtTutorialStep != 6 || !HomeShown()) {
            Show(panel.mStep6, false);
            return;
        }
        Show(panel.mStep6, true);
        panel.isStartStep6 = true;
        Show(panel.mStep6StartEff, true);
        panel.mMaskAnim(0.5f);
        FightShow(false);
        PlaceOver(panel.mStep6StartEff, "KUI_CompoundPanel", "Root_Bottom/Buttom/Btn_startGame");
        Log::Info("tutorial: the Start highlight");
    });
}

void KUI_TutorialPanel::OnClickStartBtn() {
    // The highlight is taken down and isStartStep6 cleared before the home panel acts on the tap,
    // so Step6 can show it again if the player returns with the tutorial still at 6.
    ExitStep6();
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickStartBtn();
}

void KUI_TutorialPanel::ExitStep6() {
    mSetMaskAnim(false);
    isStartStep6 = false;
    HideStep6();
}

// Leaves isStartStep6 alone. ExitStep6 and OnEnterStep6_2 clear it themselves before calling this;
// otherwise a later Step6 would take the highlight as still up.
void KUI_TutorialPanel::HideStep6() {
    mSetMaskAnim(false);
    Show(mStep6, false);
}

// ---- Step 7: a saved record's Start highlight

void KUI_TutorialPanel::Step7() {
    HideAllSteps();
    if (SkipOnce()) return;
    // Borrows step 6's highlight objects, and only at level 3. Unlike Step6 it shows them at once,
    // with no delay and no started flag.
    if (PlayerDate::mPlayLevel != 3) return;
    FightShow(false);
    Show(mStep6, true);
    Show(mStep6StartEff, true);
    PlaceOver(mStep6StartEff, "KUI_CompoundPanel", "Root_Bottom/Buttom/Btn_startGame");
    mMaskAnim(0.3f);
}

void KUI_TutorialPanel::ExitStep7() {
    // The step is changed first because Step8 shows nothing unless the tutorial stands at 8.
    Tutorial()->ChangeTutorialStep(8);
    Step8(false);
}

// ---- Step 8: the Strengthen highlight

void KUI_TutorialPanel::Step8(bool isShow) {
    HideAllSteps();
    Show(mStep8Eff, false);
    if (SkipOnce()) return;
    if (!HomeShown() || PlayerDate::mPlayLevel <= 2) return;
    // One item above level 1 means the player has already strengthened something, so the lesson is
    // over: levels 1, 1, 2 exit at the third entry.
    for (int32_t level : NewCompositeManager::m_Instance()->itemMaxLevelAry) {
        if (level > 1) {
            // The exits chain within a single call. A player above level 8 with a strengthened
            // item and a chosen skin passes from here through Step10 and ExitStep10 straight into
            // Step11.
            ExitStep8();
            return;
        }
    }
    if (isStartStep8) return;
    if (Tutorial()->mCurtTutorialStep != 8) {
        Show(mStep8, false);
        return;
    }
    mSetMaskAnim(true);
    FightShow(false);
    After(0.5f, [isShow](KUI_TutorialPanel& panel) {
        // With isShow false an open sign-in panel holds the highlight back; passing true ignores
        // that panel. The other two tests apply either way.
        if ((!isShow && Active("KUI_SignInPanel")) || panel.isStartStep8 || OutLineRewardUp()) return;
        if (Tutorial()->mCurtTutorialStep != 8 || !HomeShown()) {
            Show(panel.mStep8, false);
            return;
        }
        panel.isStartStep8 = true;
        panel.mMaskAnim(0.5f);
        Show(panel.mStep8, true);
        // The zero-length fade makes the picture transparent right after it is shown, so it does
        // not flash at full strength during the 0.1 s before the real fade-in.
        panel.Fade(panel.mStep8, 0.0f, 0.0f, 0.0f);
        panel.After(0.1f, [](KUI_TutorialPanel& p) { p.Fade(p.mStep8, 0.0f, 1.0f, 0.3f); });
        Show(panel.mStep8Eff, true);
        PlaceOver(panel.mStep8Eff, "KUI_MainInterfaceBtn", "Root_Bottom/Buttom/Btn_QiangHua");
        Log::Info("tutorial: the Strengthen highlight");
    });
}

void KUI_TutorialPanel::ExitStep8() {
    mSetMaskAnim(false);
    isStartStep8 = false;
    // Step 9 is passed over. The number must be 10 before Step10 runs, since Step10 shows its
    // pointer in that step alone.
    Tutorial()->ChangeTutorialStep(10);
    Step10();
    Fade(mStep8, 1.0f, 0.0f, 0.3f, [step = mStep8] { Show(step, false); }).SetEase(Ease::OutBack);
}

void KUI_TutorialPanel::HideStep8() {
    mSetMaskAnim(false);
    Show(mStep8, false);
}

void KUI_TutorialPanel::OnExitStep6_1() {
    // Leads to the same place as ExitStep7: the step becomes 8 before Step8 tests it, and false
    // lets an open sign-in panel hold the highlight back.
    Tutorial()->ChangeTutorialStep(8);
    Step8(false);
}

// ---- Step 9: a saved record; nothing shows

void KUI_TutorialPanel::Step9() {
    HideAllSteps();
    if (SkipOnce()) return;
    if (isStartStep9 || Tutorial()->mCurtTutorialStep != 9) return;
    FightShow(false);
    // The Start display was hidden just above; if the level is below mUnLockTaskLevel or the home
    // is not shown, it is brought back, so the player is not left without it.
    if (PlayerDate::mPlayLevel < PlayerDate::mUnLockTaskLevel || Tutorial()->mCurtTutorialStep != 9 ||
        !HomeShown()) {
        FightShow(true);
        return;
    }
    isStartStep9 = true;
    // Hides the Start display once more after half a second, unless the offline reward is up by
    // then.
    After(0.5f, [](KUI_TutorialPanel&) {
        if (!OutLineRewardUp()) FightShow(false);
    });
}

void KUI_TutorialPanel::ExitStep9() {
    isStartStep9 = false;
    mSetMaskAnim(false);
    Tutorial()->ChangeTutorialStep(10);
    Step10();
}

// ---- Step 10: the skin pointer

void KUI_TutorialPanel::Step10() {
    HideAllSteps();
    if (SkipOnce()) return;
    // Any non-zero entry counts as a skin already chosen and ends the step, at whatever level the
    // player is.
    for (int32_t skin : SkinManager::m_Instance()->mCurChooseSkin) {
        if (skin != 0) {
            ExitStep10();
            return;
        }
    }
    // The pointer needs level 9 or higher. At level 8 and below the handler falls to the end and
    // shows the Start display again.
    if (PlayerDate::mPlayLevel > 8) {
        if (isStartStep10 || Tutorial()->mCurtTutorialStep != 10) return;
        FightShow(false);
        if (Tutorial()->mCurtTutorialStep == 10 && HomeShown()) {
            isStartStep10 = true;
            if (KUI_MainInterfaceBtn* bar = Bar()) bar->ShowTutorialSkin(true);
            Log::Info("tutorial: the skin pointer");
            After(0.5f, [](KUI_TutorialPanel&) {
                // The pointer was shown without waiting. If the offline reward has come up in the
                // meantime it is withdrawn here, and the Start display is left as it is.
                if (OutLineRewardUp()) {
                    if (KUI_MainInterfaceBtn* bar = Bar()) bar->ShowTutorialSkin(false);
                } else {
                    FightShow(false);
                }
            });
        }
        return;
    }
    FightShow(true);
}

void KUI_TutorialPanel::ExitStep10() {
    isStartStep10 = false;
    // The step is set to 11 and the skin pointer removed before Step11 runs, because Step11 tests
    // the step and may show its own pointer on the same bar.
    Tutorial()->ChangeTutorialStep(11);
    mSetMaskAnim(false);
    if (KUI_MainInterfaceBtn* bar = Bar()) bar->ShowTutorialSkin(false);
    Step11();
}

void KUI_TutorialPanel::HideStep10() {
    // Releases just the mask, after 0.3 s; the bar's skin pointer and isStartStep10 are left to
    // ExitStep10.
    After(0.3f, [](KUI_TutorialPanel& panel) { panel.mSetMaskAnim(false); });
}

// ---- Step 11: the blind-box pointer

void KUI_TutorialPanel::Step11() {
    HideAllSteps();
    if (SkipOnce()) return;
    // Same threshold as the skin pointer: level 9 and up. There is no started flag here, so a
    // rerun in step 11 shows the pointer again.
    if (PlayerDate::mPlayLevel > 8) {
        if (Tutorial()->mCurtTutorialStep != 11) return;
        FightShow(false);
        if (Tutorial()->mCurtTutorialStep == 11 && HomeShown()) {
            // The upgrade view hides by its scale and stays active, so "shown" is what tells it is up.
            const UI_Intensify* upgrade = UIManager::m_Instance()->UI_Intensify;
            const bool covered = Active("KUI_SkinPanel") || Active("KUI_ShopPanel") ||
                                 (upgrade != nullptr && upgrade->PanelIsShow());
            // A covering panel merely postpones the pointer: the step stays at 11, so a later run
            // with nothing on top can show it.
            if (!covered) {
                if (KUI_MainInterfaceBtn* bar = Bar()) bar->ShowTutorialBox(true);
                Log::Info("tutorial: the blind-box pointer");
            }
            After(0.5f, [](KUI_TutorialPanel&) {
                // The offline reward may open after the pointer is shown; half a second later the
                // pointer is taken away if it has.
                if (!OutLineRewardUp()) return;
                if (KUI_MainInterfaceBtn* bar = Bar()) bar->ShowTutorialBox(false);
            });
        }
        return;
    }
    FightShow(true);
}

void KUI_TutorialPanel::ExitStep11() {
    // With the step at 12, Step11 returns at its step test, so the pointer does not come back.
    Tutorial()->ChangeTutorialStep(12);
    mSetMaskAnim(false);
    if (KUI_MainInterfaceBtn* bar = Bar()) bar->ShowTutorialBox(false);
    Log::Info("tutorial: over");
}
