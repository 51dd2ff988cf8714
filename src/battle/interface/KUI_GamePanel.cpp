#include "battle/interface/KUI_GamePanel.h"

#include <string>

#include "data/PlayerDate.h"
#include "engine/core/NumberText.h"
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

void KUI_GamePanel::ChangeArmyState(ArmyStateType t, bool /*isPlayAnim*/) {
    Record("ChangeArmyState(" + std::to_string(static_cast<int32_t>(t)) + ")");
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->ChangeArmyState(t);
    battle->armyStateType = t;
}

void KUI_GamePanel::ReSetGame() {
    Record("ReSetGame");
    ChangeArmyState(ArmyStateType::eGuard, false);
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->mMaxBuffTime = 0.0f;
    battle->mBuffTime = 0.0f;
    battle->mPrepareSpeed = false;
}

void KUI_GamePanel::EndGame(bool isSucceed, bool isEndLessOver) {
    Record(std::string("EndGame(") + (isSucceed ? "true" : "false") + ", " +
           (isEndLessOver ? "true" : "false") + ")");
}

void KUI_GamePanel::GameOver(bool isSucceed) {
    Record(std::string("GameOver(") + (isSucceed ? "true" : "false") + ")");
}

void KUI_GamePanel::ShowHint(GameHint hint) {
    Record("ShowHint(" + std::to_string(static_cast<int32_t>(hint)) + ")");
    hints.push_back(hint);
}

void KUI_GamePanel::DebugInfo(const char* text, float level, float maxHp, float attack) {
    if (!PlayerDate::mIsShowInfo) return;
    Record(std::string(text) + "(" + engine::ToText(level) + ", " + engine::ToText(maxHp) + ", " +
           engine::ToText(attack) + ")");
}

void KUI_GamePanel::StartFlyTxt(const Vector3& position, int32_t num, FlyTxtType type) {
    Record("StartFlyTxt");
    flyTxts.push_back({position, num, type});
}

void KUI_GamePanel::UpdateTxt_GoldCount(int32_t GoldCount, bool /*isPlayAnim*/) {
    Record("UpdateTxt_GoldCount(" + std::to_string(GoldCount) + ")");
    shownGold = GoldCount;
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    if (Text* text = widgets.Get<Text>("Top/Txt_GoldCount")) text->SetText(std::to_string(GoldCount));
}
