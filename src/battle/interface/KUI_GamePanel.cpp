#include "battle/interface/KUI_GamePanel.h"

#include <string>

#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PanelWidgets.h"

using namespace engine;

KUI_GamePanel* KUI_GamePanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_GamePanel>("KUI_GamePanel");
}

void KUI_GamePanel::Init() {
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
}

void KUI_GamePanel::StartFlyTxt(const Vector3& position, int32_t num, FlyTxtType type) {
    flyTxts.push_back({position, num, type});
}

void KUI_GamePanel::UpdateTxt_GoldCount(int32_t GoldCount, bool /*isPlayAnim*/) {
    shownGold = GoldCount;
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    if (Text* text = widgets.Get<Text>("Top/Txt_GoldCount")) text->SetText(std::to_string(GoldCount));
}
