#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

// A world-space HP bar: a bar object and its progress sprite. It hides itself 3 s after the last change.
class GameModeHpShow {
public:
    // `bar` is the bar object, `progress` its progress sprite's object (scaled along x for the fill).
    GameModeHpShow(engine::GameObject* bar, engine::GameObject* progress);

    // Shows or hides the bar; hiding stops its timer.
    void ShowHp(bool show);
    // Shows the bar filled to max(hp, 0) / maxHp and restarts the auto-hide timer.
    void ChangeHp(float hp, float maxHp);
    // Hides the bar once its timer reaches 3 s.
    void Run(float SecTime);
    // Green for the player's side, red for the enemy's.
    void ChangeHpColor(bool isPlayer);

    bool IsShowing() const;
    float Fill() const { return fill_; }

    static constexpr float kHideAfter = 3.0f;

private:
    engine::Ref<engine::GameObject> bar_;
    engine::Ref<engine::GameObject> progress_;
    float fill_ = 1.0f;
    float timer_ = 0.0f;
    bool timing_ = false;
};
