/*
 * Drives a small HP bar that appears on a change and hides itself after a pause. ChangeHp turns
 * hit points into a fraction, ChangeHpProgress applies it to the fill and restarts the timer, and
 * Run counts that timer until ShowHp(false). Both objects are held as references that are tested
 * before use, so a missing bar or fill skips just its own part.
 */
#include "battle/interface/GameModeHpShow.h"

#include <algorithm>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

using namespace engine;

GameModeHpShow::GameModeHpShow(GameObject* bar, GameObject* progress) : mHpShow(bar), mHpProgress(progress) {
    mMaxTimer = 3.0f;
    // The full size and position are read before any change is applied, since every later fill is
    // computed from them. Without a sprite the size stays 1 by 1.
    if (const SpriteRenderer* sprite = Sprite()) fullSize_ = sprite->Size();
    if (progress != nullptr) fullX_ = progress->GetTransform()->LocalPosition().x;
    ShowHp(false);
}

SpriteRenderer* GameModeHpShow::Sprite() const {
    return mHpProgress ? mHpProgress->GetComponent<SpriteRenderer>() : nullptr;
}

// Showing does not start the countdown; ChangeHpProgress does that.
void GameModeHpShow::ShowHp(bool isShow) {
    if (mHpShow) mHpShow->SetActive(isShow);
    if (!isShow) mIsUpdate = false;
}

void GameModeHpShow::ChangeHp(float hp, float maxHp) {
    if (mHpShow && !mHpShow->ActiveSelf()) ShowHp(true);
    // Written as a negation so that a NaN maximum also counts as empty.
    if (!(maxHp > 0.0f)) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("GameModeHpShow: a maximum HP of " + std::to_string(maxHp) + " shows an empty bar");
        }
        ChangeHpProgress(0.0f);
        return;
    }
    // 30 of 120 HP gives 0.25; HP above the maximum is held at 1.
    ChangeHpProgress(std::min(std::max(hp, 0.0f) / maxHp, 1.0f));
}

void GameModeHpShow::ChangeHpProgress(float v) {
    fill_ = v;
    if (mHpProgress) {
        // Measured in widths of the full fill: position -0.5 (1 - v), size v.
        Transform* t = mHpProgress->GetTransform();
        const Vector3 at = t->LocalPosition();
        // Keeps the left end still for a centred sprite. With a full width of 2 and v = 0.25 the
        // centre moves by -0.75 and the width becomes 0.5, so the left end stays at -1.
        t->SetLocalPosition({fullX_ - 0.5f * (1.0f - v) * fullSize_.x, at.y, at.z});
        if (SpriteRenderer* sprite = Sprite()) {
            sprite->SetSize({v * fullSize_.x, fullSize_.y});
        } else {
            const Vector3 scale = t->LocalScale();
            t->SetLocalScale({v, scale.y, scale.z});
        }
    }
    mIsUpdate = true;
    mcurTimer = 0.0f;
}

void GameModeHpShow::Run(float SecTime) {
    if (!mIsUpdate) return;
    mcurTimer += SecTime;
    if (mcurTimer >= mMaxTimer) ShowHp(false);
}

void GameModeHpShow::ChangeHpColor(bool isPlayer) {
    if (SpriteRenderer* sprite = Sprite())
        sprite->SetColor(isPlayer ? Color{0.2f, 0.8f, 0.25f, 1.0f} : Color{0.9f, 0.2f, 0.2f, 1.0f});
}

bool GameModeHpShow::IsShowing() const {
    return mHpShow && mHpShow->ActiveSelf();
}
