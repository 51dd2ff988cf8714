/*
 * Shows the sign-in tiles and passes presses on to SignInManager and the tiles. Init wraps each
 * child of the list in a SignInItem, so a tile's index is also the index of its row in
 * mSignIninfoList. Both ways of entering end in Enter, which refreshes the button and tiles and
 * hides the home's fight show; OnClickExitBtn brings that show back after a delay. The claim
 * itself is made by today's tile, not by the panel.
 */
#include "meta/KUI_SignInPanel.h"

#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/SignInManager.h"
#include "services/AnalyzeManager.h"

using namespace engine;

namespace {

bool IsChinese() {
    return LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
}

}  // namespace

KUI_SignInPanel* KUI_SignInPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_SignInPanel>(kPanelName);
}

void KUI_SignInPanel::Init() {
    const PanelWidgets widgets(kPanelName, Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    if (GameObject* list = widgets.Child("SignInList")) {
        Transform* rows = list->GetTransform();
        for (int32_t k = 0; k < rows->ChildCount(); ++k)
            signInList.push_back(std::make_unique<SignInItem>(rows->GetChild(k)->GetGameObject()));
        if (signInList.size() != static_cast<size_t>(SignInManager::kDays))
            Log::Warning("KUI_SignInPanel: SignInList has " + std::to_string(signInList.size()) +
                         " tiles, not 7");
    }
    Btn_SignIn = Ref<Button>(widgets.Get<Button>("Btn_SignIn"));
    Txt_SignIn = Ref<Text>(widgets.Get<Text>("Btn_SignIn/Text"));
    mEffSignIn = Ref<GameObject>(widgets.Child("Btn_SignIn/TutorialTips1"));
    Btn_SignInTest = Ref<GameObject>(widgets.Child("Btn_SignInIsTest"));
    widgets.OnClick(
        "Btn_Close",
        [this] {
            // While the lock holds, a press is only logged: no sound, no close. The claim button
            // follows the same rule.
            if (CheckIsLock()) {
                Log::Info("isLock......");
                return;
            }
            PlayBtnSound();
            OnClickExitBtn();
        },
        buttons_);
    widgets.OnClick(
        "Btn_SignIn",
        [this] {
            if (CheckIsLock()) {
                Log::Info("isLock......");
                return;
            }
            PlayBtnSound();
            OnClickSignInBtn();
        },
        buttons_);
    widgets.OnClick(
        "Btn_SignInIsTest", [this] { OnClickSignInTest(); }, buttons_);
    if (Btn_SignInTest) Btn_SignInTest->SetActive(PlayerDate::mIsShowInfo);
}

void KUI_SignInPanel::OnEnter(const ParamArray& paras) {
    TutorialManager::m_Instance()->ShowTutorial(false);
    UIBase::OnEnter(paras);
    Enter();
}

// Does the work of OnEnter without going through UIBase::OnEnter.
void KUI_SignInPanel::virtualEnter(const ParamArray& /*paras*/) {
    TutorialManager::m_Instance()->ShowTutorial(false);
    Enter();
}

void KUI_SignInPanel::Enter() {
    UpdateSignInBtn();
    InitSignInItemInfo(true);
    // The hint shows until firstSignIn is 1, which OnClickSignInBtn stores at the first press of
    // the claim button.
    if (mEffSignIn) mEffSignIn->SetActive(PlayerPrefs::GetInt("firstSignIn", 0) != 1);
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(false);
    SignInManager::m_Instance()->SaveFirstSignIn();
}

void KUI_SignInPanel::UpdateSignInBtn() {
    const bool open = SignInManager::m_Instance()->CheckCurtSignInState();
    if (Btn_SignIn) Btn_SignIn->SetInteractable(open);
    const bool chinese = IsChinese();
    if (Txt_SignIn)
        Txt_SignIn->SetText(open ? (chinese ? "领取" : "Claim") : (chinese ? "已领取" : "Claimed"));
}

// Tiles and rows are paired by index, and a tile without a row keeps its old content. When init is
// set and a row is in state 2, the tiles are bound a second time before anything is reported. With
// init false the method ends after one pass.
void KUI_SignInPanel::InitSignInItemInfo(bool init) {
    SignInManager* signIn = SignInManager::m_Instance();
    bool missed = false;
    const auto bind = [&] {
        for (size_t k = 0; k < signInList.size(); ++k) {
            auto row = k < signIn->mSignIninfoList.size() ? signIn->mSignIninfoList[k] : nullptr;
            if (row == nullptr) continue;
            signInList[k]->InitInfo(row);
            if (init && row->BtnState() == 2) missed = true;
        }
    };
    bind();
    if (!missed) return;
    bind();
    AnalyzeManager* analytics = AnalyzeManager::m_Instance();
    // One exposure goes out for each row in state 2, but a single scene click for the whole panel:
    // two such rows give two exposures and one click.
    for (const auto& row : signIn->mSignIninfoList) {
        if (row->BtnState() == 2) analytics->AdsExposure("签到界面", "补签", "签到", "补签", "1");
    }
    analytics->AdsSceneClick("主界面", "主界面-签到", "0");
}

void KUI_SignInPanel::OnClickSignInBtn() {
    if (mEffSignIn) mEffSignIn->SetActive(false);
    PlayerPrefs::SetInt("firstSignIn", 1);
    // The id serves as a zero-based tile index. A negative id becomes a huge value in the cast, so
    // the one bound check below covers both ends.
    const auto today = static_cast<size_t>(SignInManager::m_Instance()->GetCurSignInId());
    if (today < signInList.size()) signInList[today]->OnClickSignIn();
}

void KUI_SignInPanel::OnClickExitBtn() {
    // While a tab switch is under way the press is dropped, so closing doesn't start a second
    // switch.
    if (PlayerDate::isSwitchBtnTime) return;
    ABUIManagerDepend::m_Instance()->CloseUI(kPanelName, false, false, nullptr, 1.0f, {});
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        bar->IsShowBottom(true);
        bar->SwitchPanel(3);
    }
    // The callback captures nothing from the panel and looks the home up when it runs, so it
    // doesn't depend on the panel or the home still being there after the delay.
    RunLater(kHomeDelay, [] {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(true);
        TutorialManager* tutorial = TutorialManager::m_Instance();
        tutorial->ShowTutorial(true);
        if (!tutorial->isTutorial || tutorial->mCurtTutorialStep != 8) return;
        // Step 8 continues in the tutorial panel when that is already active; otherwise the
        // manager starts the step.
        if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TutorialPanel")) {
            if (KUI_TutorialPanel* panel = KUI_TutorialPanel::Current()) panel->Step8(true);
        } else {
            tutorial->StartTutorial(8);
        }
    });
}

// The button and tiles are refreshed after the reset, since they would otherwise show the state
// from before it.
void KUI_SignInPanel::OnClickSignInTest() {
    SignInManager::m_Instance()->ResetSignTimeInfo();
    UpdateSignInBtn();
    InitSignInItemInfo(true);
}
