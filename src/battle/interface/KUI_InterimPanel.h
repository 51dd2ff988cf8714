#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/UIBase.h"

namespace engine {
class Image;
}

// The black cover between the home screen and a battle: the image "Img_interim" fades in over 0.2 s of
// unscaled time, the battle camera goes to its start point, 0.1 s of game time later the level's scene
// set is switched in while the screen is black, the cover fades out over 0.2 s and the home panel then
// starts the battle (KUI_CompoundPanel::StartGame). The pending result is a loss from the first frame
// on. The panel stays open with its image hidden between battles.
class KUI_InterimPanel : public UIBase {
public:
    static constexpr const char* kName = "KUI_InterimPanel";
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kBlackSeconds = 0.1f;

    // The panel open, or kept; null while it was never made.
    static KUI_InterimPanel* Current();
    // Opens the panel without its enter animation when it is not shown; null when it cannot be made.
    static KUI_InterimPanel* Open();
    // A start that has no preparation panel before it (the endless reminder): the battle gold of the
    // level table without buffs, then the fade. Without the panel the battle starts at once.
    static void StartWithoutPreparation();

    void Init() override;
    void InitUI();
    void StartInterimAnim();
    // The scene set of the player's level.
    void ChangeScene();
    // The home panel starts the battle.
    void StartType();

    // Idle between starts; Fading while a start runs (in, black, out).
    enum class Phase : int32_t { Idle = 0, FadingIn = 1, Black = 2, FadingOut = 3 };
    Phase CurrentPhase() const { return phase_; }

    // The scene set of the player's level, its bundles loaded when it is not the one stored under
    // "CurModeId" (which then names it); the home backdrop and the battle both stand on it.
    static int32_t LevelSceneSet();
    // The battle gold of both sides from the level table, the preparation bonuses and isBuff cleared.
    static void PrepareBattleGold();

    engine::Ref<engine::Image> img_interim;

private:
    void FadeInEnded();
    void Wait();

    Phase phase_ = Phase::Idle;
    engine::TweenHandle fade_;
};
