// The battle HUD's recruit bar: the cards, the fan-out of the battle's calls to them and the toasts of
// a refused recruit.
#include <memory>
#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/interface/GameCreateArmyItem.h"
#include "battle/interface/GameCreateArmyManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_HintPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"

using namespace engine;

// Builds one card for each entry of PlayerDate::mItemList and passes the battle's calls on to
// them. Buff and warning calls go to every card, while training and presses go to one card by its
// index. InitArmyList has to run first: until then the loops do nothing and the indexed calls only
// log a warning.
void KUI_GamePanel::InitArmyList() {
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    // Clearing destroys the old cards, so pointers to them must not be kept across a rebuild.
    mArmyList.clear();
    for (size_t i = 0; i < PlayerDate::mItemList.size(); ++i) {
        // The position in the list is also the card's id and the suffix of its widget path: entry
        // 2 uses kCardPath followed by "2".
        const auto card = static_cast<int32_t>(i);
        mArmyList.push_back(std::make_unique<GameCreateArmyItem>(
            PlayerDate::mItemList[i], card, widgets.Child(kCardPath + std::to_string(card))));
    }
}

void KUI_GamePanel::StartBuff() {
    Record("StartBuff");
    for (const std::unique_ptr<GameCreateArmyItem>& card : mArmyList)
        card->StartBuff();
}

void KUI_GamePanel::ResetBuff() {
    Record("ResetBuff");
    for (const std::unique_ptr<GameCreateArmyItem>& card : mArmyList)
        card->ResetBuff();
}

void KUI_GamePanel::UpdateItemTipsWarnAnim() {
    Record("UpdateItemTipsWarnAnim");
    for (const std::unique_ptr<GameCreateArmyItem>& card : mArmyList)
        card->UpdateTipsWarn();
}

void KUI_GamePanel::UpdateMskAnim(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(mArmyList.size())) {
        Log::Warning("KUI_GamePanel: no recruit card " + std::to_string(id) + " to start training");
        return;
    }
    mArmyList[static_cast<size_t>(id)]->UpdateMaskAnim();
}

void KUI_GamePanel::CreateArmy(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(mArmyList.size())) {
        Log::Warning("KUI_GamePanel: no recruit card " + std::to_string(id) + " to press");
        return;
    }
    mArmyList[static_cast<size_t>(id)]->OnClickCreateBtn();
}

// Turns a card pointer into its index for the overload that clears the advice and restarts its
// timer. A card outside mArmyList only has its own tips hidden.
void KUI_GamePanel::HideArmyCountByItem(GameCreateArmyItem* item) {
    if (item == nullptr) return;
    item->ShowTutorialTips(false);
    for (size_t i = 0; i < mArmyList.size(); ++i) {
        if (mArmyList[i].get() == item) HideArmyCountByItem(static_cast<int32_t>(i));
    }
}
