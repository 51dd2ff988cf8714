#include "home/KUI_MainInterfaceBtn.h"

#include "board/CoinUnit.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "meta/VitManager.h"

using namespace engine;

void KUI_MainInterfaceBtn::Init() {
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    widgets.OnClick(
        "Root_Bottom/Buttom/Btn_QiangHua", [this] { OnClickUpgrade(); }, buttons_);
    if (GameObject* pointer = widgets.Child("Bottom/Btn_home/Tutorial_Fight")) pointer->SetActive(false);
    for (const char* tab : {"Bottom/Btn_shop", "Bottom/Btn_home"}) {
        const std::string tabPath = tab;
        widgets.OnClick(
            tabPath,
            [this, tabPath] {
                if (CheckIsLock()) return;
                PlayBtnSound();
                Log::Info("tab bar: " + tabPath);
            },
            buttons_);
    }
    UpdateCoins();
    UpdateDiamond();
    coinsChanged_ = PlayerDate::CoinsChanged.Add([this](const std::string&) { UpdateCoins(); });
    diamondsChanged_ = PlayerDate::DiamondsChanged.Add([this](const std::string&) { UpdateDiamond(); });
}

void KUI_MainInterfaceBtn::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    UpdateCoins();
    UpdateDiamond();
}

void KUI_MainInterfaceBtn::Run(float /*SecTime*/) {}

void KUI_MainInterfaceBtn::UpdateCoins() {
    if (Text* text = PanelWidgets("KUI_MainInterfaceBtn", Resource()).Get<Text>("Top/Coins/Text")) {
        text->SetText(CoinUnit::UnitConversion(PlayerDate::mCoinCount, true));
    }
}

void KUI_MainInterfaceBtn::UpdateDiamond() {
    if (Text* text = PanelWidgets("KUI_MainInterfaceBtn", Resource()).Get<Text>("Top/Diamond/Text")) {
        text->SetText(CoinUnit::UnitConversion(PlayerDate::mDiamondCount, true));
    }
}

void KUI_MainInterfaceBtn::OnClickUpgrade() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    UI_Intensify* upgrade = UIManager::m_Instance()->UI_Intensify;
    if (upgrade == nullptr) return;
    upgrade->Show();
    upgrade->ShowHideIntensify(true);
}

void KUI_MainInterfaceBtn::IsShowQiangHuaRed(bool isShow) {
    if (PlayerDate::mPlayLevel < PlayerDate::mUnLockSignInLevel) return;
    if (GameObject* dot =
            PanelWidgets("KUI_MainInterfaceBtn", Resource()).Child("Root_Bottom/Buttom/Btn_QiangHua/Img_red"))
        dot->SetActive(isShow);
}

void KUI_MainInterfaceBtn::ShowTutorialFight(bool isShow, bool isSkin) {
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    GameObject* pointer = widgets.Child("Bottom/Btn_home/Tutorial_Fight");
    if (pointer == nullptr) return;
    if (!isSkin) {
        if (Text* text = widgets.Get<Text>("Bottom/Btn_home/Tutorial_Fight/Text")) {
            const bool chinese = LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
            text->SetText(chinese ? "返回" : "Return");
        }
    }
    tutorialFade_.Kill();
    CanvasGroup* group = pointer->GetComponent<CanvasGroup>();
    if (isShow) {
        pointer->SetActive(true);
        if (group == nullptr) return;
        group->SetAlpha(0.0f);
        tutorialFade_ = Tweens::Alpha(group, 1.0f, 0.2f);
        return;
    }
    if (group == nullptr) {
        pointer->SetActive(false);
        return;
    }
    const Ref<GameObject> ref(pointer);
    tutorialFade_ = Tweens::Alpha(group, 0.0f, 0.3f);
    tutorialFade_.OnComplete([ref] {
        if (ref) ref->SetActive(false);
    });
}

void KUI_MainInterfaceBtn::IsShowTopHideBottom() {
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    if (GameObject* top = widgets.Child("Top")) top->SetActive(true);
    IsShowBottom(false);
}

void KUI_MainInterfaceBtn::IsShowBottom(bool isShow) {
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    for (const char* path : {"Bottom", "Root_Bottom"})
        if (GameObject* bottom = widgets.Child(path)) bottom->SetActive(isShow);
}

void KUI_MainInterfaceBtn::BackMainInterface() {
    if (GameObject* top = PanelWidgets("KUI_MainInterfaceBtn", Resource()).Child("Top")) top->SetActive(true);
    IsShowBottom(true);
}

Vector3 KUI_MainInterfaceBtn::GetFlyDiamondEndPos() const {
    const GameObject* icon = PanelWidgets("KUI_MainInterfaceBtn", Resource()).Child("Top/Diamond/Icon");
    return icon != nullptr ? icon->GetTransform()->Position() : Vector3::Zero();
}

void KUI_MainInterfaceBtn::ShowVitAnim(bool show) {
    if (Transform* effect = Resource() != nullptr ? Extension::ExtFindChild(Resource(), "VitAnim2") : nullptr)
        effect->GetGameObject()->SetActive(show);
}

void KUI_MainInterfaceBtn::ShowVitText() {
    VitManager* vit = VitManager::m_Instance();
    if (vit->CurrentPlayerVit() < 0) vit->CurrentPlayerVit(vit->MaxVit);
    vitText = std::to_string(vit->CurrentPlayerVit()) + "/" + std::to_string(vit->MaxVit);
}
