#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/Script.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
}  // namespace engine

// One skin tile of the skin panel: which army (1-4) and which skin (0-8) it shows, its look (owned or
// locked picture and rarity background, level, trial badge with its countdown, selection effect, worn
// marker), and its tap, which selects it on the panel. The skin manager counts a trial down through
// the tile it started on.
class SkinArmyItem : public engine::Script {
    LANEKEEP_COMPONENT(SkinArmyItem)

public:
    SkinArmyItem() = default;
    // Bindings are made by code: a copy starts without them.
    SkinArmyItem(const SkinArmyItem& other)
        : Script(other), mUIId(other.mUIId), mArmyId(other.mArmyId), isClick(other.isClick) {}

    // Binds the tile's widgets (children "Info", "Icon", "TimeBg", "TimeBg/Time", "Eff",
    // "Icon/LevelBg/Level", "XuanZhong") for skin `skin` of army number `army`.
    void Bind(int32_t army, int32_t skin);
    // isClick from the skin's state, then the look.
    void OnEnter();
    // The picture, background, level label and worn marker from isClick and the page's choice.
    void UpdateSkinInfo();
    void StartTrial();
    // The trial's look ends: the countdown badge hides and the tile shows its skin locked.
    void EndTrial();
    // The countdown text of a trial, `seconds` cut to whole seconds as "mm:ss".
    void ShowTrialTime(float seconds);
    // The selection effect: shown only while the page's army type is unlocked.
    void SetChooseState(bool isChoose);
    // A tap: Defense Tower tiles above skin 4 do not react; others select the tile on the panel.
    void OnClickChooseBtn();

    int32_t mUIId = 0;
    int32_t mArmyId = 1;
    bool isClick = true;
    bool mIsTrial = false;
    engine::Ref<engine::GameObject> mObj;
    engine::Ref<engine::Image> mArmyBg;
    engine::Ref<engine::Button> mItem;
    engine::Ref<engine::Image> mIcon;
    engine::Ref<engine::GameObject> mTrialBg;
    engine::Ref<engine::Text> Txt_Trial;
    engine::Ref<engine::GameObject> Eff_Select;
    engine::Ref<engine::Text> Txt_Level;
    engine::Ref<engine::GameObject> mSelect;

private:
    std::vector<engine::ScopedConnection> connections_;
};
