#include "battle/interface/GameModeHpShow.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

GameModeHpShow::GameModeHpShow(GameObject* bar, GameObject* progress) : bar_(bar), progress_(progress) {}

void GameModeHpShow::ShowHp(bool show) {
    if (bar_) bar_->SetActive(show);
    if (!show) timing_ = false;
}

void GameModeHpShow::ChangeHp(float hp, float maxHp) {
    fill_ = maxHp > 0.0f ? std::clamp(std::max(hp, 0.0f) / maxHp, 0.0f, 1.0f) : 0.0f;
    if (progress_) {
        Transform* t = progress_->GetTransform();
        const Vector3 scale = t->LocalScale();
        t->SetLocalScale({fill_, scale.y, scale.z});
        // The fill shrinks toward its left end.
        const Vector3 at = t->LocalPosition();
        t->SetLocalPosition({(1.0f - fill_) * -0.5f, at.y, at.z});
    }
    ShowHp(true);
    timing_ = true;
    timer_ = 0.0f;
}

void GameModeHpShow::Run(float SecTime) {
    if (!timing_) return;
    timer_ += SecTime;
    if (timer_ >= kHideAfter) ShowHp(false);
}

void GameModeHpShow::ChangeHpColor(bool isPlayer) {
    if (!progress_) return;
    if (SpriteRenderer* sprite = progress_->GetComponent<SpriteRenderer>())
        sprite->SetColor(isPlayer ? Color{0.2f, 0.8f, 0.25f, 1.0f} : Color{0.9f, 0.2f, 0.2f, 1.0f});
}

bool GameModeHpShow::IsShowing() const {
    return bar_ && bar_->ActiveSelf();
}
