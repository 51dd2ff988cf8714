#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

// The small HP bar in the world above a base or a barricade: a bar object and its fill, a sized world
// sprite that shrinks towards its left end. Created hidden; each change shows it and restarts a 3 s
// countdown that its owner advances each frame, after which the bar hides again.
class GameModeHpShow {
public:
    // `bar` is the bar object ("HpShow"), `progress` its fill's object ("HpShow/hpProgress"); the fill's
    // size when bound is its size at full HP.
    GameModeHpShow(engine::GameObject* bar, engine::GameObject* progress);

    // Shows or hides the bar; hiding stops the countdown.
    void ShowHp(bool isShow);
    // Shows the bar when it is hidden, then fills it to max(hp, 0) / maxHp (empty for a maximum of 0 or
    // less, which is logged once per bar).
    void ChangeHp(float hp, float maxHp);
    // The fill at v of full: its left end stays, its width is v of the full width; the countdown restarts.
    void ChangeHpProgress(float v);
    // Advances the countdown; at mMaxTimer seconds the bar hides.
    void Run(float SecTime);
    // Green for the player's side, red otherwise.
    void ChangeHpColor(bool isPlayer);

    bool IsShowing() const;
    float Fill() const { return fill_; }

    engine::Ref<engine::GameObject> mHpShow;
    engine::Ref<engine::GameObject> mHpProgress;
    bool mIsUpdate = false;
    float mcurTimer = 0.0f;
    float mMaxTimer = 3.0f;

private:
    engine::SpriteRenderer* Sprite() const;

    float fill_ = 1.0f;
    // The fill's size and local x at full HP.
    engine::Vector2 fullSize_{1.0f, 1.0f};
    float fullX_ = 0.0f;
    bool warned_ = false;
};
