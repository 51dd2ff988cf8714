#include "battle/interface/KUI_HintPanel.h"

#include "battle/ModeLogicManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/CoroutineHelper.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/RapidBlurEffect.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

namespace {

constexpr const char* kBinShakeState = "RecycleBinAinm_1";

// The hint group grows from 0 to full size in 0.3 s, stays a moment and hides again.
Routine PlayHint(Ref<GameObject> group, LifeGuard<KUI_HintPanel> owner) {
    const double begin = Time::ElapsedPrecise();
    for (;;) {
        if (!group) co_return;
        const float t = std::min(1.0f, static_cast<float>((Time::ElapsedPrecise() - begin) / 0.3));
        group->GetTransform()->SetLocalScale(Vector3{t, t, t});
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    co_await WaitForSeconds(1.2f);
    if (group) group->SetActive(false);
    if (KUI_HintPanel* panel = owner.Get()) panel->EndHint();
}

}  // namespace

KUI_HintPanel* KUI_HintPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_HintPanel>("KUI_HintPanel");
}

void KUI_HintPanel::Init() {
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    if (GameObject* hint = widgets.Child("Hint")) hint->SetActive(false);
    if (GameObject* exit = widgets.Child("ExitGame")) exit->SetActive(false);
    if (GameObject* mask = widgets.Child("ExitMask")) mask->SetActive(false);
    widgets.OnClick(
        "ExitGame/Btn_Sure", [this] { OnClickSure(); }, buttons_);
    widgets.OnClick(
        "ExitGame/Btn_Cancel", [this] { OnClickCancel(); }, buttons_);
}

void KUI_HintPanel::ShowCompositeFullHint(const std::string& hint, const Color& color, int32_t fontSize) {
    if (hintShowing_) return;
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    GameObject* group = widgets.Child("Hint");
    Text* text = widgets.Get<Text>("Hint/Text");
    if (group == nullptr || text == nullptr) return;
    hintShowing_ = true;
    text->SetText(hint);
    text->SetColor(color);
    text->SetFontSize(fontSize);
    group->SetActive(true);
    group->GetTransform()->SetLocalScale(Vector3::Zero());
    CoroutineHelper::Instance()->Begin(PlayHint(Ref<GameObject>(group), LifeGuard<KUI_HintPanel>(*this)));
}

void KUI_HintPanel::ShowAutoComposite(const std::string& hint, const Color& color, int32_t fontSize) {
    ShowCompositeFullHint(hint, color, fontSize);
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home == nullptr || !home->Anim_Trash) return;
    Animator* bin = home->Anim_Trash.Get();
    if (!bin->HasState(0, kBinShakeState)) {
        Log::Warning("KUI_HintPanel: the bin's animator has no state " + std::string(kBinShakeState));
        return;
    }
    bin->speed = 1.0f;
    bin->Play(kBinShakeState, -1, 0.0f);
}

void KUI_HintPanel::ShowExitGamePanel() {
    Later(*this, 0.4f, [](KUI_HintPanel& panel) {
        const PanelWidgets widgets("KUI_HintPanel", panel.Resource());
        if (Text* text = widgets.Get<Text>("ExitGame/Text")) {
            text->SetText(LocalizationManager::m_Instance()->GetValue("exit_game_question"));
        }
        panel.ShowExitDialog(true);
    });
}

void KUI_HintPanel::OnClickSure() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    Application::Quit();
}

void KUI_HintPanel::OnClickCancel() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    ShowExitDialog(false);
    // The back key paused the battle; back in the game it runs on. Off the field (IsEnd false) there is
    // nothing to resume.
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (battle->IsEnd) battle->ResumeGame();
    // The back key hid the home screen's skirmish; staying in the game brings it back.
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel")) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(true);
    }
}

void KUI_HintPanel::ShowExitDialog(bool isShow) {
    const PanelWidgets widgets("KUI_HintPanel", Resource());
    GameObject* dialog = widgets.Child("ExitGame");
    GameObject* mask = widgets.Child("ExitMask");
    if (dialog == nullptr || mask == nullptr) return;
    // The screen behind the dialog holds still and blurs while the dialog is open.
    // Closing gives the blur back as it was before, so that a later blur (the board's) works on what it
    // was meant to and not on a dialog that is no longer drawn (which would blur the whole screen).
    if (RapidBlurEffect* blur = RapidBlurEffect::Instance()) {
        if (isShow) {
            if (!blurBefore_.taken) {
                blurBefore_ = BlurBefore{true,
                                         blur->Enabled(),
                                         blur->HoldsPicture(),
                                         Ref<GameObject>(blur->BlurBehind()),
                                         RapidBlurEffect::ChangeValue,
                                         RapidBlurEffect::ChangeValue2,
                                         RapidBlurEffect::ChangeValue3};
            }
            RapidBlurEffect::ChangeValue = 2;
            RapidBlurEffect::ChangeValue2 = 1.5f;
            RapidBlurEffect::ChangeValue3 = 3;
            blur->SetBlurBehind(mask);
            blur->SetEnabled(true);
            blur->RenderChange();
        } else {
            blur->SetEnabled(false);
            if (blurBefore_.taken) {
                blur->SetBlurBehind(blurBefore_.behind.Get());
                RapidBlurEffect::ChangeValue = blurBefore_.downSample;
                RapidBlurEffect::ChangeValue2 = blurBefore_.spread;
                RapidBlurEffect::ChangeValue3 = blurBefore_.iterations;
                // A blur that showed a picture before the dialog (the board's) blurs anew what it blurred.
                blur->SetEnabled(blurBefore_.enabled);
                if (blurBefore_.enabled && blurBefore_.held) blur->RenderChange();
                blurBefore_ = BlurBefore{};
            }
        }
    }
    AnimationControl* tweens = AnimationControl::Instance();
    if (isShow) {
        dialog->SetActive(true);
        mask->SetActive(true);
    }
    if (tweens == nullptr) {
        dialog->SetActive(isShow);
        mask->SetActive(isShow);
        return;
    }
    const Ref<GameObject> dialogRef(dialog);
    const Ref<GameObject> maskRef(mask);
    tweens->P_ShowHidePanelRoot(isShow, dialog->GetTransform(), mask->GetComponent<Image>(), dialog,
                                PanelAnimType::Panel_CenterScale, [isShow, dialogRef, maskRef] {
                                    if (isShow) return;
                                    if (dialogRef) dialogRef->SetActive(false);
                                    if (maskRef) maskRef->SetActive(false);
                                });
}
