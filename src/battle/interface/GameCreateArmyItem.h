#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/ArmyInfo.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

// One recruit card of the battle HUD's recruit bar. Card mUIId (0-3, the board type index) recruits the
// army type mId (PlayerDate::mItemList[mUIId]): a press pays the row's Price in crystals and queues a
// unit (GameCreateArmyManager), holding repeats every 0.3 s, and the cancel button takes the card's last
// queued unit back for its Price. The card shows its price, its type's board level, the population of
// its type on the field and in the queue, and art by state and chosen skin.
class GameCreateArmyItem {
public:
    // The seconds between two recruits of a held card.
    static constexpr float kLongPressSeconds = 0.3f;
    // The training time of a unit in the campaign mode, the only mode: a queued unit completes on its
    // card's first tick once it heads the queue.
    static constexpr float mMaxMaskTimer = 0.0f;

    // The child paths under the card object, bound when the card is built; the last three are the
    // effects and the miner-limit marker.
    static constexpr std::array kChildPaths{
        "Icon",      "CountBg",      "Img_Mask",    "Txt_Price",   "CountBg/Txt_Count",
        "Txt_Level", "Btn_Cancel",   "TipsNew",     "Txt_Name",    "LevelBg",
        "GoldBg",    "TutorialTips", "eff_jiantou", "eff_shengji", "Limit"};

    // The sprite names (without the atlas) of a card's icon and background.
    struct Art {
        std::string icon;
        std::string bg;
        friend bool operator==(const Art&, const Art&) = default;
    };
    // The art of card `uiId` with the skin `skin` chosen for its type: usable when clickable, not at the
    // hero cap and the crystals suffice; the miner card also by its limit marker.
    static Art CardArt(int32_t uiId, int32_t skin, bool clickable, bool atHeroCap, bool goldEnough,
                       bool limitShown);

    GameCreateArmyItem(int32_t itemId, int32_t uiId, engine::GameObject* obj);

    // Resets the card at a battle start (isUpdateLock: the unlock and "new" marker are read again) and
    // after a revive; skins is the chosen skin per army type.
    void StartGame(bool isUpdateLock, const std::array<int32_t, 4>& skins);
    // The training countdown, each HUD tick while the fight runs.
    void Update(float SecTime);
    // A press (or a held press repeating): recruits one unit unless a check refuses it.
    void OnClickCreateBtn();
    // Takes back the card's last queued unit and refunds its price.
    void OnClickCancelBtn();
    // The card's unit heads the queue: its countdown starts.
    void UpdateMaskAnim();
    // The hero-cap and miner-limit markers and the art, refreshed.
    void UpdateTipsWarn();
    // The count badge: the population of the card's type on the field and in the queue.
    void UpdateCurCountShow();
    // The production-speed buff doubles the countdown on a clickable card.
    void StartBuff();
    void ResetBuff();
    void ShowTutorialTips(bool isShow);
    bool GetTutorialTipsShow() const;
    bool isGameGoldCount() const;
    bool isMaxHeroCount() const;

    engine::GameObject* GetObj() const { return mObj.Get(); }
    const std::shared_ptr<ArmyInfo>& Row() const { return mArmyInfo; }
    // The sprite names the icon and the background show now.
    Art ShownArt() const;
    bool IsLimitShown() const;

    int32_t mId = 0;
    int32_t mUIId = 0;
    bool isMaskAnim = false;
    float mMaskTimer = 0.0f;
    // This card's units in the queue, the one in training included.
    int32_t mCreateCount = 0;
    // The card is unlocked (by the highest level reached).
    bool isClick = false;
    float mBuffScale = 1.0f;
    std::array<int32_t, 4> mCurArmyList{};
    int32_t mHaveCount = 0;

private:
    void UpdateCreateInfoShow();
    void UpdateIconShow();
    void SetMaskFill(float fill);
    void Show(const engine::Ref<engine::GameObject>& go, bool show) const;
    bool Shown(const engine::Ref<engine::GameObject>& go) const;
    void Punch();
    // The price the card asks, as its price text shows it.
    int32_t ShownPrice() const;
    bool IsMinerCard() const { return mUIId == 0; }

    engine::Ref<engine::GameObject> mObj;
    engine::Ref<engine::Text> Txt_Price;
    engine::Ref<engine::Text> Txt_Count;
    engine::Ref<engine::Text> Txt_Level;
    engine::Ref<engine::Image> Img_Mask;
    engine::Ref<engine::GameObject> mCountBg;
    engine::Ref<engine::GameObject> Btn_Cancel;
    engine::Ref<engine::GameObject> mTipsNew;
    engine::Ref<engine::GameObject> mName;
    engine::Ref<engine::GameObject> mLevelBg;
    engine::Ref<engine::GameObject> mGoldBg;
    engine::Ref<engine::GameObject> TutorialTips;
    engine::Ref<engine::Image> mIcon;
    engine::Ref<engine::Image> mBg;
    engine::Ref<engine::Animator> mAnim;
    engine::Ref<engine::GameObject> mEffBuff;
    engine::Ref<engine::GameObject> EffUpgrade;
    engine::Ref<engine::GameObject> Limit;
    std::shared_ptr<ArmyInfo> mArmyInfo;
};
