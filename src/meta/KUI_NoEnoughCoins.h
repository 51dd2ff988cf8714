#pragma once

#include <array>
#include <functional>
#include <vector>

#include "board/CoinUnit.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"

// The not-enough-coins offer, opened by the name "KUI_NoEnoughCoins" when a purchase finds too few
// coins: it says so and offers coins for a rewarded video (the not-enough-coins gift of the stage),
// or a close button.
class KUI_NoEnoughCoins : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Root",           "Root/Text",           "Root/Txt_offer",
                                             "Root/Btn_video", "Root/Btn_video/Text", "Root/Btn_close"};

    // The open dialog; null while it is not open.
    static KUI_NoEnoughCoins* Current();

    void Init() override;

    // With isShow true fills the text, clears the home panel's buy tips, brings the dialog and the top
    // bar to the front and scales the dialog in from the centre, calling callBack when the entrance
    // ends. With false scales it out and then calls callBack.
    void ShowHideNoCoinPanel(bool isShow, std::function<void()> callBack);
    void OnClickClose();
    void OnClickVideo();
    // The reward of the video: the offered coins count up into the balance and the dialog closes.
    void VideoSucceed();

    // The coins the offer grants: the not-enough-coins gift of the current stage.
    DigitAmount offerCoins = "0";

private:
    std::vector<engine::ScopedConnection> buttons_;
};
