#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"
#include "meta/BoxItem.h"
#include "meta/RandomBox.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine
class MyKUIBlindBoxItem;

// The blind box: three face-down cards on a carousel, each hiding one skin. Opening the selected card
// costs coins (the first box is free and gives 4 fragments; the shop also opens one for gems); a new
// skin unlocks, every other card turns into fragments. New cards come 1.2 s after the third opening,
// after a video, and when the 5-minute countdown of the device clock ends with all three open. Today's
// jackpot gold skin shows at the top.
class KUI_BlindBox : public UIBase {
public:
    using BoxItem = ::BoxItem;
    static constexpr const char* kPanelName = "KUI_BlindBox";
    static constexpr float kRefreshMinutes = 5.0f;

    static KUI_BlindBox* Current();
    // The refresh countdown text for `secondsLeft` (hours and minutes only when not 0).
    static std::string RefreshText(int64_t secondsLeft, bool chinese);
    static std::string GetName(int32_t unit, bool chinese);

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;
    void Run(float SecTime) override;

    // Opens the selected card for coins (the first box free); false when nothing was opened.
    bool OnBuy();
    // Opens the selected card without charging (the shop takes the gems); false when nothing was opened.
    bool DiamondBuy();
    void OnReplace();
    void VideoSucceed();
    void OnClickBtnBox(int32_t index);
    void NextNotOpenBox();
    void Btn_Close();
    void OnClickExitBtn();
    void CloseTanChuang();
    void UpdateSuiPianCount();
    void ShowSkinRewardSubPanel(bool active, float delay);
    void ShowSkinRewardSuiPian(bool active, float delay);

    const std::vector<BoxItem>& Items() const { return boxItems; }
    int32_t CurrentIndex() const { return currentBoxItem; }
    MyKUIBlindBoxItem* CardView(int32_t index) const;
    // What the blind-box guide lays its boxes over: the jackpot frame, its icon, the buy button and
    // the price shown on it.
    engine::GameObject* JackpotPanel() const { return JackpotSubPanel.Get(); }
    std::shared_ptr<engine::Sprite> JackpotSprite() const;
    engine::GameObject* BuyButton() const { return Btn_GouMai.Get(); }
    std::string PriceText() const;

private:
    void BindWidgets();
    void RandomJackpot();
    void DrawCards();
    void CloseAllCards();
    void ShowCard(int32_t i);
    bool OpenCard(bool first);
    bool AllOpen() const;
    void ShowPopUp(engine::GameObject* popUp, bool active, float delay);

    std::vector<BoxItem> boxItems;
    int32_t currentBoxItem = 0;
    engine::DateTime nextTime;
    engine::DateTime lastJackpotTime;
    RandomBox drawing;

    std::array<engine::Ref<MyKUIBlindBoxItem>, 3> cards{};
    engine::Ref<engine::Text> Txt_Time, Txt_Coin, Txt_Reward, Txt_DebrisReward, SuiPianCountTxt,
        Txt_DebugTotalInfo;
    engine::Ref<engine::Image> JackpotIconShadow, JackpotIcon, SkinRewardIcon;
    engine::Ref<engine::GameObject> JackpotSubPanel, Tips_Debris, SkinRewardSubPanel, SkinRewardSuiPian;
    engine::Ref<engine::GameObject> Btn_GouMai, Btn_Debug, DebugInfo;
    std::vector<engine::ScopedConnection> connections_;
};
