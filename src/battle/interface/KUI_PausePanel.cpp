/*
 * Holds a running battle still behind a dialog and turns each button into one way out of it. Both
 * kinds of opening pause the battle and lay the buttons out by the current stamina. The click
 * handlers do nothing while the panel is locked. Continue and restart do their battle work in the
 * callback of CloseThen, so the fight moves again only once the dialog has closed, while home ends
 * the battle first and closes afterwards. The pause, the stamina and the result live in the
 * managers, not in this panel.
 */
#include "battle/interface/KUI_PausePanel.h"

#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "board/NewCompositeManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/VitManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr const char* kName = "KUI_PausePanel";

// Without an SDKManager the event is dropped, and the click goes on as usual.
void Analytics(const char* event) {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->GAevent(event);
}

// Only x is chosen; y and z are written as 0, so the buttons must be placed on the zero line of
// their parent.
void PlaceX(GameObject* button, float x) {
    if (button != nullptr) button->GetTransform()->SetLocalPosition({x, 0.0f, 0.0f});
}

// Closes the dialog with its exit animation and runs `then` once it has closed.
void CloseThen(std::function<void()> then) {
    ABUIManagerDepend::m_Instance()->CloseUI(kName, false, false, std::move(then), 1.0f, {});
}

}  // namespace

KUI_PausePanel::Layout KUI_PausePanel::LayoutFor(int32_t stamina, int32_t cost) {
    // Stamina equal to the cost is enough. With a cost of 5, stamina 5 gives restart shown, home
    // at 0 and continue at -173; stamina 4 hides restart and puts the other two at -100 and 100,
    // even about the middle.
    if (stamina >= cost) return {true, kBackX, kPlayX};
    return {false, kBackXNoReset, kPlayXNoReset};
}

void KUI_PausePanel::Init() {
    const PanelWidgets widgets(kName, Resource());
    Btn_Back = Ref<GameObject>(widgets.Child("BG_Normal/Btn_Back"));
    Btn_Play = Ref<GameObject>(widgets.Child("BG_Normal/Btn_Play"));
    Btn_Reset = Ref<GameObject>(widgets.Child("BG_Normal/Btn_Reset"));
    // The same child as Btn_Reset, bound as an Image so that Pause can set its colour and its
    // clickability.
    BtnNormal_Reset = Ref<Image>(widgets.Get<Image>("BG_Normal/Btn_Reset"));
    // buttons_ keeps the click connections, whose lambdas capture this, so they must not outlive
    // the panel.
    widgets.OnClick(
        "PauseBG", [this] { OnClickPlayBtn(); }, buttons_);
    widgets.OnClick(
        "BG_Normal/Btn_Play", [this] { OnClickPlayBtn(); }, buttons_);
    widgets.OnClick(
        "BG_Normal/Btn_Back", [this] { OnClickBackBtn(); }, buttons_);
    widgets.OnClick(
        "BG_Normal/Btn_Reset", [this] { OnClickResetBtn(); }, buttons_);
    UIBase::Init();
}

void KUI_PausePanel::Pause() {
    // Each opening gives the restart button its full colour and its clicks back, whatever state an
    // earlier one left it in.
    if (Image* reset = BtnNormal_Reset.Get()) {
        reset->SetColor(Color::White());
        reset->SetRaycastTarget(true);
    }
    ModeLogicManager::m_Instance()->PauseGame();
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_ChatPanel"))
        GameChatManager::m_Instance()->CloseChat();
}

void KUI_PausePanel::OnEnter(const ParamArray& paras) {
    // The battle is stopped before the base class begins the opening, so the fight does not run on
    // behind the dialog.
    Pause();
    UIBase::OnEnter(paras);
    UpdateBtn();
}

// The base OnEnter is not called on this route; the battle is paused and the buttons are laid out
// all the same.
void KUI_PausePanel::virtualEnter(const ParamArray& /*paras*/) {
    Pause();
    UpdateBtn();
}

void KUI_PausePanel::HidePanelAnim() {
    if (Animator* a = GetAnimator()) a->SetEnabled(false);
}

void KUI_PausePanel::UpdateBtn() {
    const VitManager* vit = VitManager::m_Instance();
    // reduce is the price of one battle, the same amount that OnClickResetBtn takes after a
    // restart.
    const Layout layout = LayoutFor(vit->CurrentPlayerVit(), vit->reduce);
    if (GameObject* reset = Btn_Reset.Get()) reset->SetActive(layout.reset);
    PlaceX(Btn_Back.Get(), layout.backX);
    PlaceX(Btn_Play.Get(), layout.playX);
}

void KUI_PausePanel::OnClickPlayBtn() {
    if (CheckIsLock()) {
        Log::Info("isLock......");
        return;
    }
    PlayBtnSound();
    Analytics("Button_1_Stop_Continue");
    CloseThen([] {
        // Looked up when the dialog has closed rather than at the click, as the HUD may have
        // changed by then. Without one the battle still resumes.
        KUI_GamePanel* hud = KUI_GamePanel::Current();
        if (hud != nullptr) hud->RoleIconEnterAmin();
        ModeLogicManager::m_Instance()->ResumeGame();
        if (hud != nullptr) hud->PauseBack();
    });
}

void KUI_PausePanel::OnClickBackBtn() {
    if (CheckIsLock()) {
        Log::Info("isLock......");
        return;
    }
    Analytics("Button_1_Stop_Back");
    // The HUD's way home ends the battle as a return home (no result is recorded), cleans the field
    // up and brings the home screen back on the level's scene set.
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) {
        hud->BackHome();
    } else {
        // Without a HUD the battle is ended here. The result is set first, so EndGame runs with
        // BackHome in place of the loss that was pending.
        ModeLogicManager* battle = ModeLogicManager::m_Instance();
        battle->gameResult = ModeLogicManager::GameResult::BackHome;
        battle->EndGame();
        battle->ExitGame();
    }
    CloseThen(nullptr);
    if (auto* bar = ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn")) {
        bar->BackMainInterface();
        bar->SwitchPanel(3);
    }
}

void KUI_PausePanel::OnClickResetBtn() {
    if (CheckIsLock()) {
        Log::Info("isLock......");
        return;
    }
    PlayBtnSound();
    // What the abandoned run still had pending never lands in the new one.
    CoroutineHelper::Instance()->Stop();
    Analytics("Button_1_Stop_Restart");
    KUI_CompoundPanel::EventValue_StartGame();
    // The reset waits for the dialog to close; until then the old run stays paused behind it.
    CloseThen([] {
        KUI_CompoundPanel::OnClickADTimes = 0;
        KUI_GamePanel* hud = KUI_GamePanel::Current();
        if (hud != nullptr) hud->RoleIconEnterAmin();
        NewCompositeManager::m_Instance()->ResetIsCompositeAry();
        ModeLogicManager::m_Instance()->ResetGame();
        if (hud != nullptr) {
            hud->ReSetGame();
            hud->ChangeGameState(true);
        }
        // Uses the same CoroutineHelper that was stopped above, so it has to be scheduled after
        // that stop or it would be cancelled with the rest.
        CoroutineHelper::Instance()->DelayRunByTime(kRestartVitDelay, [] {
            VitManager* vit = VitManager::m_Instance();
            // With 12 stamina and a cost of 5 the manager is set to 7; 5 is stored as
            // accumulateVit and 7 as currentVit.
            vit->CurrentPlayerVit(vit->CurrentPlayerVit() - vit->reduce);
            PlayerPrefs::SetInt("accumulateVit", vit->reduce);
            // Read back from the manager, so the stored number is the one it really holds.
            PlayerPrefs::SetInt("currentVit", vit->CurrentPlayerVit());
        });
    });
}
