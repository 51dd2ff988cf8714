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

namespace {

constexpr const char* kHeroIcon = "Root_Top/Top/Hero/Img_HeroCount";
constexpr const char* kGoldIcon = "Root_Top/Top/Gold/Img_GoldCount";

// The typewriter line of the hint panel, opened first when it is not.
void ShowCreateHint(const char* chinese, const char* english) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (KUI_HintPanel* hint = KUI_HintPanel::Current())
        hint->ShowHint(LocalizationManager::m_Instance()->IsChinese() ? chinese : english,
                       HintAnimType::eGameCreat);
}

}  // namespace

void KUI_GamePanel::InitArmyList() {
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    mArmyList.clear();
    for (size_t i = 0; i < PlayerDate::mItemList.size(); ++i) {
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

void KUI_GamePanel::ShowEffMaxGold() {
    Record("ShowEffMaxGold");
    ShowCreateHint("水晶不足，无法招募！", "Not enough crystals, fail to recruit！");
    BlinkIcon(kGoldIcon, mMaxGoldColor);
}

void KUI_GamePanel::ShowEffMaxHero() {
    Record("ShowEffMaxHero");
    const int32_t count = ModeLogicManager::m_Instance()->CreateListHaveCount() +
                          GameCreateArmyManager::m_Instance()->CreateListHaveCount();
    if (count < PlayerDate::mCurGameHeroCount) {
        ShowCreateHint("无法招募该英雄,请招募勇士!",
                       "unable to recruit this Champion,please recruit warrior!");
    } else {
        ShowCreateHint("招募英雄人数已达上限！",
                       "The number of recruited heroes has reached the upper limit！");
    }
    BlinkIcon(kHeroIcon, mMaxHeroColor);
    UpdateItemTipsWarnAnim();
}

void KUI_GamePanel::HideArmyCountByItem(GameCreateArmyItem* item) {
    if (item != nullptr) item->ShowTutorialTips(false);
}

void KUI_GamePanel::BlinkIcon(const std::string& path, const Color& color) {
    GameObject* go = Widget(path);
    Image* icon = go != nullptr ? go->GetComponent<Image>() : nullptr;
    if (icon == nullptr) return;
    const Ref<Image> image(icon);
    const auto white = [image] {
        if (image) image->SetColor(Color::White());
    };
    Tweens::ColorTo(icon, color, 0.3f).OnComplete(white);
    Tweens::ColorTo(icon, color, 0.3f).SetDelay(0.45f).OnComplete(white);
}
