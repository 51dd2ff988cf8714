/*
 * Adds up frame time until the limit, then zeroes the count before hiding the object, so the next
 * showing gets its full time.
 */
#include "battle/interface/GameAwardEffState.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

void GameAwardEffState::Update() {
    mCurShowTime += engine::Time::DeltaTime();
    if (mCurShowTime < mMaxShowTime) return;
    mCurShowTime = 0.0f;
    GetGameObject()->SetActive(false);
}
