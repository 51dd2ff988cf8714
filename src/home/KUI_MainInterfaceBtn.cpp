#include "home/KUI_MainInterfaceBtn.h"

#include "board/CoinUnit.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/PanelWidgets.h"

using namespace engine;

void KUI_MainInterfaceBtn::Init() {
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    for (const char* tab : {"Bottom/Btn_shop", "Bottom/Btn_home", "Bottom/Btn_upgrade"}) {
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
