#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/EnhanceScrollView.h"

namespace engine {
class Animator;
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

// The view of one blind-box card on the panel's carousel: its rarity face, unit name, level and skin
// bonus, the skin hidden or revealed by its animator states ("Boxclose", "Boxpeek", "Boxopen",
// "BoxDebrisBG", "Boxdianji"), the fragment badge of a card that turned into fragments, and its click,
// which reports its index to the panel. The card's clips call ShowContent, SetAnim, ResetState and
// ShowClickAnim by message. It keeps no game state: the panel owns the card records.
class MyKUIBlindBoxItem : public EnhanceItem {
    LANEKEEP_COMPONENT(MyKUIBlindBoxItem)

public:
    MyKUIBlindBoxItem() = default;
    // Bindings and callbacks are made by code: a copy starts without them.
    MyKUIBlindBoxItem(const MyKUIBlindBoxItem& other) : EnhanceItem(other), Index(other.Index) {}

    void OnAwake() override;
    void OnStart() override;
    void SetItemDepth(float depthCurveValue, int32_t depthFactor, int32_t itemCount) override;
    void SetSelectState(bool isCenter) override;
    void OnCenter() override;
    bool ReceiveMessage(std::string_view name, const engine::MessageArg& arg) override;

    void SetIcon(std::shared_ptr<engine::Sprite> icon) { _icon = std::move(icon); }
    void SetInfo(std::shared_ptr<engine::Sprite> colorIcon, const std::string& _name,
                 const std::string& _level, const std::string& _effect);
    void HideContent();
    void ShowContent();
    void ShowOpen(bool debris, int32_t debrisNumber);
    void ShowClickAnim();
    void SetAnim(bool enabled);
    void ResetState();
    void OnClickKUIButton();
    void SetDebugInfo(const std::string& debugInfo);
    void ShowDebugInfo(bool active);

    // The state last played (tests).
    const std::string& PlayedState() const { return played_; }

    int32_t Index = 1;
    std::vector<std::function<void(int32_t)>> onClick;

    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> Card;
    engine::Ref<engine::Image> CardIcon;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Level;
    engine::Ref<engine::Text> Effect;
    engine::Ref<engine::Transform> DebrisBG;
    engine::Ref<engine::Text> DebrisNumber;
    engine::Ref<engine::Text> Txt_DebugInfo;
    engine::Ref<engine::Button> uButton;
    engine::Ref<engine::Image> rawImage;
    engine::Ref<engine::GameObject> EffectGo;
    engine::Ref<engine::Animator> _animator;

private:
    void Play(const char* state);
    void Raise();

    std::shared_ptr<engine::Sprite> _icon;
    std::string played_;
    std::vector<engine::ScopedConnection> connections_;
};
