#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/LifeGuard.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "framework/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

// The fold of the board: folds the board root "CompositeBG" into the home panel's board button and
// unfolds it again, with the recycle bin, the auto-merge and double-coins buttons and the airdrop
// button, which it brings back every 180 seconds. The board starts folded.
class UI_ShrinkPanel : public UI_UIBase {
public:
    explicit UI_ShrinkPanel(engine::GameObject* ui_compoment);

    bool isShrink = false;
    bool isShrinking = false;
    engine::Vector3 Btn_CompoundPos;
    engine::Vector3 Btn_CompoundOriginPos;
    engine::Ref<engine::Transform> recycle;
    engine::Ref<engine::Transform> auto_;
    engine::Ref<engine::Transform> doubleBtn;
    engine::Ref<engine::Transform> Root_express;
    float recyclePosX = 0.0f;
    engine::Ref<engine::GameObject> huiSpawnBg;
    engine::Ref<engine::Button> btnSpawn;
    engine::Ref<engine::Button> Btn_Compound;
    engine::Ref<engine::Button> Btn_back;
    engine::Ref<engine::Transform> Img_CompoundContent;
    engine::Ref<engine::GameObject> text_compound;
    bool ShrinkLocal = true;
    bool isExpressShow = false;

    void OnClickCompoundBtn();
    void OnBack();
    bool CompositeIsShow() const;
    void ShowHideShrinkState(bool isShow);
    void CompoundAnim(bool isShow);
    void ShowHideExpress(bool isLargen);
    void IsShowExpress(bool isShow);

    // The seconds between taking an airdrop and the next offer.
    static constexpr int64_t kExpressInterval = 180;

    // Starts a routine of the board's buttons on the long-lived Utils object, or on the delayed-call host
    // when the scene has no Utils (tests, tools).
    static engine::Coroutine StartOnUtils(engine::Routine routine);

private:
    // Waits for the airdrop stamp (NewCompositeManager::expressShowTimer), then offers the airdrop.
    engine::Routine ShowExpressTimeInterval(engine::LifeGuard<UI_ShrinkPanel> self, int32_t run);
    void StartExpressInterval();
    // The fold at start: the board starts folded with both boost countdowns paused.
    void UpdatePos();

    std::vector<engine::ScopedConnection> connections_;
    // Counts the airdrop waits started; a restarted wait makes the older one end when it wakes.
    int32_t expressRun_ = 0;
};
