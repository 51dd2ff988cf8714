#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector2.h"
#include "framework/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
class Toggle;
}  // namespace engine
class SkinArmyItem;

// The skin screen of the hero tab: four pages of skin tiles (Warrior, Archer, Mage, Defense Tower), the
// turning 3D preview of the selected skin, its rarity and bonuses, the page's bonus totals, and the
// actions for the selected skin: buy with coins or gems, a 600 s trial after a video, an exchange for
// fragments, or wear it. Ownership, choices and trials belong to SkinManager; the panel keeps only the
// selection, and stays hidden (not destroyed) between visits.
class KUI_SkinPanel : public UIBase {
public:
    static constexpr const char* kPanelName = "KUI_SkinPanel";
    static constexpr const char* kListPath = "Root_Bottom/Root_Item/ContentBg/BgMask/SkinItemList";
    // Degrees of yaw per unit of horizontal drag on the preview.
    static constexpr float kDragDegrees = -0.2f;
    // Seconds the info bubble over a tapped tile stays.
    static constexpr float kInfoSeconds = 2.0f;

    // The panel while it exists (open or kept hidden); null otherwise.
    static KUI_SkinPanel* Current();
    // The price of a skin index as a digit string, and whether it is paid in gems (index above 3).
    static std::string SkinPrice(int32_t skin);
    static bool PaidInGems(int32_t skin) { return skin > 3; }

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;

    // The hero tab's refresh after opening: the shown page again.
    void Refresh();
    // The dice picture of the blind-box button by language.
    void UpdatBliandBoxBtn();
    // Stores the selected skin as its page's choice when owned or on trial, then refreshes the page.
    void UpdateChooseSkinInfo();
    // The info bubble's timer, advanced by SkinManager while the panel is shown.
    void UpdateForChooseSkinArmyItem(float SecTime);
    // A trial ran out: the tile ends its trial look and the selection and bonuses refresh.
    void EndTrialSkinItemTime(SkinArmyItem* item);
    void OnClickArmyItemUpdate(SkinArmyItem* item, bool showInfo);
    void OnClickChangeArmyPage(bool isOn, int32_t page);

    void OnClickCoinBtn();
    void OnClickVideoBtn();
    void VideoSucceed();
    void OnClickChooseBtn();
    void OnDebrisConvertSkin();
    void OnClickBlindBox();
    // A horizontal drag of `deltaX` on the preview turns the current model about its vertical axis.
    void OnDragPreview(float deltaX);

    void UpdateSkinItemInfo();
    void UpdateSkinItemInfoBtnState();
    void UpdateSkinIconStateBtn(bool locked);
    void UpdateSkinPrice();
    void RefreshBuffTexts();
    void ShowHideBlindBoxBtn();
    void UpdateDefenseTower();

    // The first-visit guide over this screen (KUI_SkinPanelGuide.cpp): wear the first skin, look at the
    // bonus totals, exchange fragments, buy or try a skin; each step once, remembered in the preferences.
    void StartGuide();
    void OnClickTutorialSkinChoose();
    void CheckInfoShow();
    void OnClickInfoShow();
    void OnClickGuide_Btn_SkinArmy1();
    void OnClickLockBtn();
    void OnClickTutorialCoin();
    void OnClickTutorialTrial();
    // Whether the bonus overlay takes its tap (not during its first 0.3 s).
    bool InfoTapOpen() const { return mIsClickInfoBg; }

    SkinArmyItem* Selected() const;
    SkinArmyItem* Tile(int32_t page, int32_t skin) const;
    int32_t ShownPage() const { return mCurChooseSkinArmyItemId; }
    const std::string& CurSkinPrice() const { return mCurSkinPrice; }

private:
    void InitUI();
    void InitGuide();
    void CheckGuide();
    void CheckLockSkin();
    // Shows a page with its tab on and selects its tile `skin` (with the info bubble's rules).
    void GuideSelect(int32_t page, int32_t skin);
    void RefreshPageTiles();
    void SelectPageChoice(bool showInfo);
    void PlayPurchaseEff();
    void Toast(const char* chinese, const char* english);

    engine::Ref<SkinArmyItem> mCurChooseArmyItem;
    int32_t mCurChooseSkinArmyItemId = 0;
    std::array<std::array<engine::Ref<SkinArmyItem>, 9>, 4> List_SkinArmy{};
    std::array<engine::Ref<SkinArmyItem>, 4> lastClick{};
    std::string mCurSkinPrice = "0";
    float infoTimeLeft_ = 0.0f;

    engine::Ref<engine::GameObject> Root_Top, Root_Bottom, mCurShowSkin;
    engine::Ref<engine::Button> Btn_Coin, Btn_Video, Btn_ChooseSkin, Btn_DebrisBg;
    engine::Ref<engine::Image> Img_Coin, Img_Video, Img_ChooseSkin, mCoinBtnState_Coin, Img_SkinItemInfoBg;
    engine::Ref<engine::Text> Txt_CoinBtn, Txt_ChooseSkin, Txt_SkinItemInfoBg, Txt_ClickSkinArmyItemInfo;
    engine::Ref<engine::Text> Txt_SkinBuffInfo0, Txt_SkinBuffInfo1, Txt_SkinBuffInfo2, Txt_DebrisCount;
    engine::Ref<engine::GameObject> mCoinBtnState_Tips, mClickSkinArmyItemInfo, StatusBarFff, DebrisBar;
    engine::Ref<engine::GameObject> Btn_BlindBox;
    engine::Ref<engine::Image> SaiZi;
    std::array<engine::Ref<engine::Toggle>, 4> Btn_SkinArmy{};
    std::array<engine::Ref<engine::Text>, 4> Txt_SkinArmy{};
    std::array<engine::Ref<engine::GameObject>, 4> Page_SkinArmy{};
    engine::Ref<engine::GameObject> mTutorialChoose, mTutorialItem0, mTutorialChooseBtn;
    engine::Ref<engine::Text> Item0Level;
    engine::Ref<engine::GameObject> mTutorialInfo, mTutorialInfoBg;
    engine::Ref<engine::Text> mTutorialInfoShow, Tutorial_Txt_SkinBuffInfo2;
    engine::Ref<engine::GameObject> mTutorialGuide, Guide_Root_Btn, Guide_Btn_SkinArmy1, Guide_Des,
        Guide_SkinInfo;
    engine::Ref<engine::GameObject> mTutorialLock, mTutorialCoin, mTutorialTrial;
    engine::Ref<engine::Text> mTutorialCoinTxt;
    bool mIsClickInfoBg = false;
    std::vector<engine::ScopedConnection> connections_;
};
