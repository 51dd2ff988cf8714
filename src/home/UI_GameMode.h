#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/Script.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/EnhanceScrollView.h"
#include "framework/UIBase.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// An item of the game-mode chooser: it stacks itself by the carousel's depth (the centred item is drawn
// last), shows its selection glow "eff_xuanzhong" while centred and unlocked, and forwards its button's
// clicks to the carousel. Its first child is the lock overlay: active means the mode is locked.
class MyKUIEnhanceItem : public EnhanceItem {
    LANEKEEP_COMPONENT(MyKUIEnhanceItem)

public:
    MyKUIEnhanceItem() = default;
    // The parts are found again when the copy starts; its click binding is its own.
    MyKUIEnhanceItem(const MyKUIEnhanceItem& other) : EnhanceItem(other) {}

    void OnStart() override;
    void SetItemDepth(float depthCurveValue, int32_t depthFactor, int32_t itemCount) override;
    void SetSelectState(bool isCenter) override;
    void PlaySelfAnim() override {}
    void ShowItemEff() override;
    void ShowOnceTimeEff() override;
    void OnClickKUIButton();
    // Whether the lock overlay (the first child) is showing.
    bool IsLocked() const;

    void RemapReferences(const engine::RefRemap& remap) override;

    engine::Ref<engine::Button> uButton;
    engine::Ref<engine::Image> rawImage;
    engine::Ref<engine::GameObject> effObj;
    engine::Ref<engine::GameObject> childZero;
    engine::Ref<engine::GameObject> xuanzhong;

private:
    void FindParts();
    void Glow(bool on);

    engine::ScopedConnection click_;
};

// The drag receiver on each carousel item: turns pointer drags on the item into carousel moves. At the
// end of a drag it reports how far the item moved in x, which picks the direction of the snap.
class UDragEnhanceView : public engine::Script,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
    LANEKEEP_COMPONENT(UDragEnhanceView)

public:
    UDragEnhanceView() = default;
    UDragEnhanceView(const UDragEnhanceView& other)
        : Script(other), IBeginDragHandler(other), IDragHandler(other), IEndDragHandler(other) {}

    void SetScrollView(EnhanceScrollView* view) { enhanceScrollView = engine::Ref<EnhanceScrollView>(view); }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void RemapReferences(const engine::RefRemap& remap) override;

    // The item's carousel: the one set, else the one that laid the item out, else the latest.
    EnhanceScrollView* ScrollView() const;

    engine::Ref<EnhanceScrollView> enhanceScrollView;
    float dirPos = 0.0f;
};

// The game-mode view of the home screen over "Root_GameMode": the mode carousel (campaign, endless and
// two coming-soon slots) shown over the folded board from the stage LevelIndex on. The home panel owns
// it and publishes it as UIManager::UI_GameMode.
class UI_GameMode : public UI_UIBase {
public:
    // Child paths under "Root_GameMode"; the content test checks each one.
    static constexpr std::array kWidgetPaths{"Txt_title",
                                             "GameModeView",
                                             "GameModeView/Btn_Normal",
                                             "GameModeView/Btn_Endless",
                                             "GameModeView/Btn_Soon1",
                                             "GameModeView/Btn_Soon2",
                                             "Btn_Left",
                                             "Btn_Right"};

    explicit UI_GameMode(engine::GameObject* root);
    ~UI_GameMode() override;
    UI_GameMode(const UI_GameMode&) = delete;
    UI_GameMode& operator=(const UI_GameMode&) = delete;

    // Centres the saved mode again whenever the view is shown.
    void OnShow() override;

    EnhanceScrollView* Carousel() const { return carousel_.Get(); }
    // The level view of the saved mode: only 1 (normal) acts. The chooser itself hides 0.5 s later and
    // stays hidden; the mode buttons only announce further modes.
    void ShowGameMode(int32_t ISNomal);
    // Shows the endless slot's lock while the player's stage is at or below the endless limit.
    void RefreshLocks();

    // The mode the campaign item switches to; nothing writes it.
    ModeType lastModeType = ModeType::nomalType;

private:
    // A click on the centred item asks to enter its mode; battles are not playable yet, so it says so.
    // A click on another item only glides it to the centre (the carousel's own binding, which runs after
    // this one: the view binds its handlers before the items start).
    void OnClickMode(MyKUIEnhanceItem* item);

    engine::Ref<EnhanceScrollView> carousel_;
    std::vector<engine::ScopedConnection> buttons_;
};
