/*
 * Draws one skin tile and passes its tap to the open skin panel. Bind comes first, as it finds the
 * widgets the other methods draw on; OnEnter then reads the skin's state into isClick, and
 * UpdateSkinInfo turns isClick into pictures. During a trial SkinManager drives the tile through
 * ShowTrialTime and EndTrial. mArmyId counts from 1, while SkinManager's pages count from 0, hence
 * the mArmyId - 1 in the calls.
 */
#include "meta/SkinArmyItem.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/Global.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/SkinManager.h"

using namespace engine;

namespace {

// A missing child or component gives an empty Ref, which is why the widgets are tested for null
// before use.
template <class T>
Ref<T> ComponentAt(GameObject* root, const char* path) {
    Transform* found = root->GetTransform()->Find(path);
    T* component = found != nullptr ? found->GetGameObject()->GetComponent<T>() : nullptr;
    return component != nullptr ? Ref<T>(component) : Ref<T>{};
}

Ref<GameObject> ObjectAt(GameObject* root, const char* path) {
    Transform* found = root->GetTransform()->Find(path);
    return found != nullptr ? Ref<GameObject>(found->GetGameObject()) : Ref<GameObject>{};
}

void SetAtlasSprite(Image* image, const std::string& name) {
    if (image == nullptr) return;
    if (auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name)) {
        image->SetSprite(sprite);
        return;
    }
    // Each missing picture is named once a run; the image keeps what it showed.
    static std::set<std::string> logged;
    if (logged.insert(name).second) Log::Error("multi/normalaltas: missing sprite " + name);
}

}  // namespace

void SkinArmyItem::Bind(int32_t army, int32_t skin) {
    // The clamps keep mArmyId - 1 and mUIId inside SkinManager's arrays of four pages and nine
    // skins.
    mArmyId = std::clamp(army, 1, 4);
    mUIId = std::clamp(skin, 0, 8);
    isClick = true;
    GameObject* root = GetGameObject();
    mObj = Ref<GameObject>(root);
    mArmyBg = ComponentAt<Image>(root, "Info");
    mItem = Ref<Button>(root->GetComponent<Button>());
    mIcon = ComponentAt<Image>(root, "Icon");
    mTrialBg = ObjectAt(root, "TimeBg");
    Txt_Trial = ComponentAt<Text>(root, "TimeBg/Time");
    Eff_Select = ObjectAt(root, "Eff");
    Txt_Level = ComponentAt<Text>(root, "Icon/LevelBg/Level");
    mSelect = ObjectAt(root, "XuanZhong");
    if (GameObject* badge = mTrialBg.Get()) badge->SetActive(false);
    // Drops the connection of an earlier Bind, so a tile bound twice still handles a tap once.
    connections_.clear();
    if (Button* button = mItem.Get())
        connections_.emplace_back(button->onClick.Add([this] { OnClickChooseBtn(); }));
}

void SkinArmyItem::OnEnter() {
    // Owned (1) and on trial (2) both open the tile; locked (0) and no such skin (-1) do not.
    isClick = SkinManager::m_Instance()->GetSkinItemState(mArmyId - 1, mUIId) > 0;
    UpdateSkinInfo();
}

// Army 2, skin 3 shows "army2_3sp" on "Skin_Item1sp" when open, and "army2_3_Locksp" on
// "Skin_Item4sp" when locked; a locked tile hides its rarity.
void SkinArmyItem::UpdateSkinInfo() {
    const std::string icon = "army" + std::to_string(mArmyId) + "_" + std::to_string(mUIId);
    SetAtlasSprite(mIcon.Get(), isClick ? icon + "sp" : icon + "_Locksp");
    SetAtlasSprite(mArmyBg.Get(), isClick
                                      ? "Skin_Item" + std::to_string(SkinManager::GetBgIndex(mUIId)) + "sp"
                                      : std::string("Skin_Item4sp"));
    if (Text* level = Txt_Level.Get()) level->GetGameObject()->SetActive(isClick);
    if (GameObject* worn = mSelect.Get())
        worn->SetActive(SkinManager::m_Instance()->mCurChooseSkin[static_cast<size_t>(mArmyId - 1)] == mUIId);
}

// Changes the look alone; the state and the timer are set by SkinManager::SaveSkinItemState.
void SkinArmyItem::StartTrial() {
    isClick = true;
    mIsTrial = true;
    if (GameObject* badge = mTrialBg.Get()) badge->SetActive(true);
    UpdateSkinInfo();
}

void SkinArmyItem::EndTrial() {
    mIsTrial = false;
    // Set here rather than read from SkinManager, which calls this before it stores the new state.
    isClick = false;
    if (GameObject* badge = mTrialBg.Get()) {
        badge->SetActive(false);
    } else if (Text* text = Txt_Trial.Get()) {
        text->GetGameObject()->SetActive(false);
    }
    // Before Bind there is nothing to redraw.
    if (mObj) UpdateSkinInfo();
}

void SkinArmyItem::ShowTrialTime(float seconds) {
    mIsTrial = true;
    // Turned on at each call, so a badge hidden by a later Bind comes back with the next countdown
    // step.
    if (GameObject* badge = mTrialBg.Get()) badge->SetActive(true);
    Text* text = Txt_Trial.Get();
    if (text == nullptr) return;
    text->GetGameObject()->SetActive(true);
    text->SetText(Global::FormatIntToStringDate(static_cast<int32_t>(std::trunc(std::max(seconds, 0.0f)))));
}

void SkinArmyItem::SetChooseState(bool isChoose) {
    if (GameObject* eff = Eff_Select.Get())
        eff->SetActive(isChoose && SkinManager::m_Instance()->CheckArmyPageLockState(mArmyId - 1));
}

void SkinArmyItem::OnClickChooseBtn() {
    // Army 4 has five skins, 0 to 4; its states 5 to 8 start as -1.
    if (mArmyId == 4 && mUIId > 4) return;
    if (KUI_SkinPanel* panel = KUI_SkinPanel::Current()) panel->OnClickArmyItemUpdate(this, true);
}
