/*
 * Folds the merge board into its button and opens it again, and times the airdrop button that
 * comes back at intervals. Construction gathers the widgets, starts the airdrop wait and puts the
 * board into the folded state; after that OnClickCompoundBtn flips isShrink and brings the tween,
 * the pause flags and the buttons in line with it. The airdrop goes in a circle:
 * ShowHideExpress(false) stores the next time stamp and starts a wait, and the wait ends in
 * ShowHideExpress(true). expressRun_ lets only the latest wait finish.
 */
#include "board/UI_ShrinkPanel.h"

#include <utility>

#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/CoroutineHelper.h"
#include "framework/PanelWidgets.h"
#include "framework/RapidBlurEffect.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// A missing transform counts as not shown, so callers need no null check of their own.
bool IsFullScale(const Ref<Transform>& trans) {
    return trans && trans->LocalScale() == Vector3::One();
}

}  // namespace

// The routine is moved into exactly one host: the helper gets it only when there is no Utils
// object, since the first branch returns.
Coroutine UI_ShrinkPanel::StartOnUtils(Routine routine) {
    if (Utils* utils = Utils::Instance()) return utils->StartCoroutine(std::move(routine));
    return CoroutineHelper::Instance()->Begin(std::move(routine));
}

UI_ShrinkPanel::UI_ShrinkPanel(GameObject* root) : UI_UIBase(root) {
    if (root == nullptr) return;
    const PanelWidgets board("UI_ShrinkPanel", root);
    // Widgets come from two roots: the board's own children, and the bottom bar, which hangs under
    // the board's parent. Paths below are relative to one or the other.
    Transform* homeRoot = root->GetTransform()->Parent();
    const PanelWidgets home("UI_ShrinkPanel", homeRoot != nullptr ? homeRoot->GetGameObject() : nullptr);

    if (GameObject* go = home.Child("Root_Bottom/Buttom/BG_Compound/Btn_Compound")) {
        Btn_Compound = Ref<Button>(go->GetComponent<Button>());
        Btn_CompoundPos = go->GetTransform()->Position();
        Img_CompoundContent = Ref<Transform>(go->GetTransform());
    }
    text_compound = Ref<GameObject>(home.Child("Root_Bottom/Buttom/BG_Compound/Btn_Compound/Text"));
    // The place the board returns to when it opens. It has to be read before UpdatePos folds the
    // board.
    Btn_CompoundOriginPos = root->GetTransform()->Position();
    if (GameObject* go = board.Child("RecycleBin")) recycle = Ref<Transform>(go->GetTransform());
    if (GameObject* go = board.Child("Btn_AutoComposite")) auto_ = Ref<Transform>(go->GetTransform());
    if (GameObject* go = board.Child("Btn_double")) doubleBtn = Ref<Transform>(go->GetTransform());
    if (GameObject* go = home.Child("Root_Bottom/Buttom/Root_express"))
        Root_express = Ref<Transform>(go->GetTransform());
    huiSpawnBg = Ref<GameObject>(home.Child("Root_Bottom/Buttom/Btn_spawn/Img_hui"));
    btnSpawn = Ref<Button>(home.Get<Button>("Root_Bottom/Buttom/Btn_spawn"));
    Btn_back = Ref<Button>(board.Get<Button>("Btn_back"));
    if (Btn_back) connections_.emplace_back(Btn_back->onClick.Add([this] { OnBack(); }));

    StartExpressInterval();
    UpdatePos();
}

// The start routine's first step, run at once. What it did after that step (waiting the stamp's value in
// seconds before activating the airdrop button) never happens while the game runs, and the airdrop wait
// already shows the button at its stamp, so it is left out.
void UI_ShrinkPanel::UpdatePos() {
    // Recorded before the bin is handed to the folding call; the later fold and unfold tweens
    // receive this x.
    if (recycle) recyclePosX = recycle->Position().x;
    AnimationControl* anim = AnimationControl::Instance();
    if (anim != nullptr && recycle && auto_ && doubleBtn && Root_express) {
        anim->DirectIntoShrinkState(Root_express.Get(), recycle.Get(), auto_.Get(), doubleBtn.Get(),
                                    ui_compoment->GetTransform(), Btn_CompoundPos);
    } else {
        Log::Warning("UI_ShrinkPanel: no tween toolbox or board buttons; the board is not folded on screen");
    }
    CompoundAnim(true);
    isShrinking = false;
    ShowHideShrinkState(false);
    if (btnSpawn) btnSpawn->SetInteractable(false);
    // Flips the flag and does not set it, so this method is for one run per panel; a second run
    // would leave the flag opposite to the first.
    isShrink = !isShrink;
}

void UI_ShrinkPanel::OnClickCompoundBtn() {
    if (isShrinking) return;
    // Flipped before everything else, so from here on isShrink means the state the board is going
    // to: true while folding, false while opening.
    isShrink = !isShrink;
    if (btnSpawn) btnSpawn->SetInteractable(!isShrink);
    KUI_CompoundPanel* panel = KUI_CompoundPanel::Current();
    // Opening takes game mode off before the tween starts; the matching switch back on waits in
    // the completion until the board has folded.
    if (!isShrink && panel != nullptr && PlayerDate::mPlayLevel >= panel->LevelIndex &&
        panel->JusdGameBtnSelf())
        panel->ShowHideGameMode(false);

    // Looks up the home panel and reads isShrink when it runs, not when it is made, so a second
    // press during the tween is judged by the newest state.
    auto completion = WhileAlive(*this, [](UI_ShrinkPanel& fold) {
        KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
        if (home != nullptr) {
            home->ShowHideLOGO(fold.isShrink);
            if (fold.isShrink && PlayerDate::mPlayLevel >= home->LevelIndex && !home->JusdGameBtnSelf())
                home->ShowHideGameMode(true);
        }
        if (fold.isShrink) fold.CompoundAnim(true);
    });
    AnimationControl* anim = AnimationControl::Instance();
    if (anim != nullptr && ui_compoment) {
        anim->P_ScaleToPosAnim(isShrink, Root_express.Get(), recycle.Get(), auto_.Get(), doubleBtn.Get(),
                               ui_compoment->GetTransform(), Btn_CompoundPos, Btn_CompoundOriginPos,
                               recyclePosX, completion);
    } else {
        // With no tween the completion runs at once, so the logo, game mode and button still reach
        // their end state.
        completion();
    }

    // The pause flags change as soon as the button is pressed, without waiting for the tween.
    ShowHideShrinkState(!isShrink);
    if (!isShrink) {
        if (SDKManager* hub = SDKManager::Instance()) hub->StartCompoundGameVideoName();
        // Opening returns the button to normal size and shows its text right away; folding does
        // the reverse only in the completion.
        CompoundAnim(false);
        SDKManager::SendButtonEvent("Intensify");
    }
    if (panel != nullptr) panel->UpdateBuyTipsShow(!isShrink);
}

void UI_ShrinkPanel::OnBack() {
    if (KUI_CompoundPanel* panel = KUI_CompoundPanel::Current()) panel->OnClickCompoundBtn(true);
    // The delayed step captures nothing and looks both objects up again, as either may have gone
    // within the half second.
    CoroutineHelper::Instance()->DelayRunByTime(0.5f, [] {
        if (RapidBlurEffect* blur = RapidBlurEffect::Instance()) blur->SetEnabled(false);
        if (KUI_CompoundPanel* panel = KUI_CompoundPanel::Current()) panel->ShowRootLV(true);
    });
}

// True only at exactly full scale, so a board part way through its tween counts as not shown. The
// army tiles use this to choose how a payout is played.
bool UI_ShrinkPanel::CompositeIsShow() const {
    return ui_compoment && ui_compoment->ActiveSelf() &&
           ui_compoment->GetTransform()->LocalScale() == Vector3::One();
}

// Open means running and folded means paused: both flags take the opposite of isShow.
void UI_ShrinkPanel::ShowHideShrinkState(bool isShow) {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    model->SetisPauseAutoComposite(!isShow);
    model->SetisPauseFiveCountDown(!isShow);
}

// Here isShow refers to the enlarged button of the folded board: true scales it to 1.5 and hides
// its text, false restores 1.0 and the text.
void UI_ShrinkPanel::CompoundAnim(bool isShow) {
    if (Img_CompoundContent) {
        if (AnimationControl* anim = AnimationControl::Instance())
            anim->P_ScaleFixed(Img_CompoundContent.Get(), isShow ? 1.5f : 1.0f, 0.1f);
    }
    if (text_compound) text_compound->SetActive(!isShow);
}

void UI_ShrinkPanel::StartExpressInterval() {
    // Makes any wait still running out of date, so starting twice cannot show the button twice.
    ++expressRun_;
    StartOnUtils(ShowExpressTimeInterval(LifeGuard<UI_ShrinkPanel>(*this), expressRun_));
}

Routine UI_ShrinkPanel::ShowExpressTimeInterval(LifeGuard<UI_ShrinkPanel> self, int32_t run) {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    int64_t now = Utils::GetNowTimeStampSeconds();
    // A stamp of 0 stands for "not set yet" and gets a full interval from now. With a stamp of
    // 1300, a start at 1000 waits 300 seconds, and a start at 1400 skips the wait and shows the
    // button immediately.
    if (model->expressShowTimer == 0) {
        model->expressShowTimer = now + kExpressInterval;
        model->SetExpressShowTimer();
    }
    if (model->expressShowTimer > now) {
        if (Root_express) Root_express->GetGameObject()->SetActive(false);
        co_await WaitForSeconds(static_cast<float>(model->expressShowTimer - now));
    }
    // The panel may be gone after the wait, or a newer wait may have taken over; this check must
    // come before the member call below.
    if (!self || self->expressRun_ != run) co_return;
    ShowHideExpress(true);
}

void UI_ShrinkPanel::ShowHideExpress(bool isLargen) {
    if (!isLargen) {
        NewCompositeManager* model = NewCompositeManager::m_Instance();
        // The next stamp is stored before the button scales away, so the interval counts from this
        // call and not from the end of the tween.
        model->expressShowTimer = Utils::GetNowTimeStampSeconds() + kExpressInterval;
        model->SetExpressShowTimer();
        if (!Root_express) {
            StartExpressInterval();
            return;
        }
        // The next wait starts once the button has scaled away; it deactivates the button itself.
        const Ref<GameObject> express(Root_express->GetGameObject());
        // Holds the button by reference and the panel by guard: if the panel goes during the
        // tween, the button is still deactivated but no new wait starts.
        auto hide = [express, self = LifeGuard<UI_ShrinkPanel>(*this)] {
            if (express) express->SetActive(false);
            if (self) self->StartExpressInterval();
        };
        if (AnimationControl* anim = AnimationControl::Instance())
            anim->P_NormalScale(Root_express.Get(), false, 0.2f, hide);
        else
            hide();
        return;
    }
    if (!Root_express) return;
    // Activated even behind a pop-up; only the scaling up is skipped then, and a later
    // IsShowExpress(true) can still bring the button to full size.
    Root_express->GetGameObject()->SetActive(true);
    KUI_CompoundPanel* panel = KUI_CompoundPanel::Current();
    const bool popUpShown =
        panel != nullptr && (IsFullScale(panel->Root_OutLine) || IsFullScale(panel->Root_NoEnoughVits) ||
                             IsFullScale(panel->Salary));
    if (popUpShown) return;
    if (AnimationControl* anim = AnimationControl::Instance())
        anim->P_NormalScale(Root_express.Get(), true, 0.2f);
}

// Changes the button's scale only. The active flag, the stamp and the running wait belong to
// ShowHideExpress and stay as they are.
void UI_ShrinkPanel::IsShowExpress(bool isShow) {
    if (isShow) {
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        const bool inBattleResults =
            panels->CheckIsActive("KUI_EndPanel") && panels->CheckIsActive("KUI_GamePanel");
        if (!inBattleResults && !isExpressShow)
            Log::Debug("UI_ShrinkPanel: AnalyzeManager.AdsSceneExpose(主界面, 主界面-空投宝箱) not sent");
        if (Root_express) {
            if (AnimationControl* anim = AnimationControl::Instance())
                anim->P_NormalScale(Root_express.Get(), true, 0.2f);
        }
    } else if (Root_express) {
        Root_express->SetLocalScale(Vector3::Zero());
    }
    // Updated last, because the test above needs the previous state to tell a first showing from a
    // repeated one.
    isExpressShow = isShow;
}
