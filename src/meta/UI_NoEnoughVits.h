#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

// The not-enough-stamina pop-up of the home over "Root_NoEnoughVits": the gain of one stamina video, the
// day's remaining videos, the video button (whose reward the home pays) and the back button. The home
// panel builds it once and publishes it as UIManager::UI_NoEnoughVits.
class UI_NoEnoughVits : public UI_UIBase {
public:
    // Child paths under "Root_NoEnoughVits"; the content test checks each one.
    static constexpr std::array kWidgetPaths{"Mask",
                                             "Root_scale",
                                             "Root_scale/Text",
                                             "Root_scale/Txt_itle1",
                                             "Root_scale/Number",
                                             "Root_scale/vitBgContent",
                                             "Root_scale/Btn_adRecv",
                                             "Root_scale/Btn_back"};

    explicit UI_NoEnoughVits(engine::GameObject* root);

    // The title: the video offer (true) or the refused start (false).
    void SetTitleContent(bool IsAd);
    // "Remaining Today:" followed by the day's remaining videos.
    void ShowNumberText();
    // The remaining-number text of `watched` videos today (the allowance is WatchAdNum + 1).
    static std::string NumberText(int32_t watched, bool chinese);
    void ShowHideNoVitPanel(bool isShow, std::function<void()> callBack);
    void OnClickADRecv();
    void OnClickBack();

    engine::Ref<engine::Transform> Root_scale;
    engine::Ref<engine::Image> Img_mask;
    engine::Ref<engine::Text> textVit;
    engine::Ref<engine::Text> Content;
    engine::Ref<engine::Text> NumberTextField;
    engine::Ref<engine::GameObject> bgContent;
    engine::Ref<engine::Button> Btn_adVit;

private:
    std::vector<engine::ScopedConnection> buttons_;
};
