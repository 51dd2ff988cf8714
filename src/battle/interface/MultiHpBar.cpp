/*
 * Turns hits on a many-lined bar into fills, colours and a line count. Init sets shown values and
 * targets alike and comes before the first hit; SubHp then only lowers the targets and may raise
 * the speed. Each frame Update passes the scaled time to HpUpdate, which moves the shown values
 * and lets Calculate draw them.
 */
#include "battle/interface/MultiHpBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Text.h"
#include "framework/GameMain.h"

using namespace engine;

namespace {

// An empty path, a missing object or a missing component gives an empty reference, which the
// drawing code skips.
template <class T>
Ref<T> Bound(Transform* from, const std::string& path) {
    if (path.empty()) return {};
    Transform* found = FindRelative(from, path);
    return found != nullptr ? Ref<T>(found->GetGameObject()->GetComponent<T>()) : Ref<T>{};
}

void SetFill(const Ref<Image>& image, float amount) {
    if (image) image->SetFillAmount(amount);
}

void SetColor(const Ref<Image>& image, const Color& color) {
    if (image) image->SetColor(color);
}

}  // namespace

void MultiHpBar::Init(float perLineHp, float hp) {
    // Written as a negation so that NaN is caught along with zero and negative values; the
    // divisions by mPerLineHp rely on it.
    if (!(perLineHp > 0.0f)) {
        Log::Warning("MultiHpBar: no HP per line (" + std::to_string(perLineHp) + "); the bar is one line");
        perLineHp = hp > 0.0f ? hp : 1.0f;
    }
    Bind();
    mIsRunning = false;
    mSpeedRate = 1.0f;
    // With all four values equal there is nothing to drain, so a new bar stands still.
    mCurHp = mCurBlood = mAimHp = mAimBlood = hp;
    mPerLineHp = perLineHp;
    Calculate();
    const float lines = std::floor(hp / perLineHp);
    // A started line counts as a whole one: 450 HP at 100 per line gives 5, 400 gives 4.
    mMaxLevel = static_cast<int32_t>(lines) + (hp - lines * perLineHp > 0.0f ? 1 : 0);
    if (mIsAutoHide && !mHideGroup) {
        CanvasGroup* group = GetGameObject()->GetComponent<CanvasGroup>();
        if (group == nullptr) group = GetGameObject()->AddComponent<CanvasGroup>();
        mHideGroup = Ref<CanvasGroup>(group);
    }
    mCurHideTime = mHideTime;
    SetAlpha(1.0f);
    mIsAlphaing = false;
    mIsHiding = false;
    ShowLevelText();
}

void MultiHpBar::InitSpeed(float hpBarSpeed, float bloodSpeed) {
    mHpBarSpeed = hpBarSpeed;
    mBloodSpeed = bloodSpeed;
}

// Lowers the targets, not the shown values, so hits during a running drain add up. The targets
// stop at zero.
void MultiHpBar::SubHp(float value) {
    mAimHp = std::max(mAimHp - value, 0.0f);
    mAimBlood = std::max(mAimBlood - value, 0.0f);
    if (mAimHp == mCurHp && mAimBlood == mCurBlood) return;
    mIsRunning = true;
    // The rate is the trailing distance in lines, capped at mMaxSpeedRate, and a later hit can
    // only raise it. On a full 450 bar with 100 per line, a hit of 460 is 4.5 lines and gives the
    // default cap of 3; a hit of 30 leaves the rate at 1.
    const float lines = (mCurBlood - mAimBlood) / mPerLineHp;
    if (lines > mSpeedRate) mSpeedRate = std::min(lines, mMaxSpeedRate);
    mIsAlphaing = true;
    mIsHiding = false;
    mCurHideTime = mHideTime;
}

int32_t MultiHpBar::LineOf(float x) const {
    const float line = std::floor(x / mPerLineHp);
    return static_cast<int32_t>(line) - (x - line * mPerLineHp == 0.0f ? 1 : 0);
}

bool MultiHpBar::Drain(float& value, float aim, float step, float floor) {
    if (value <= aim) return true;
    const float next = value - step;
    if (next <= aim) {
        value = aim;
        return true;
    }
    value = std::max(next, floor);
    return false;
}

// Runs the fade first, then either the auto-hide countdown of a resting bar or one drain step.
void MultiHpBar::HpUpdate(float t) {
    if (mIsAlphaing) {
        // mHideSpeed is alpha per second, so the default 2 takes half a second for a full fade at
        // rate 1.
        const float next = mCurAlpha + (mIsHiding ? -mHideSpeed : mHideSpeed) * t;
        SetAlpha(next);
        if (next <= 0.0f || next >= 1.0f) mIsAlphaing = false;
    }
    if (!mIsRunning) {
        if (mIsAutoHide) {
            mCurHideTime -= t;
            if (mCurHideTime <= 0.0f && mCurAlpha > 0.0f) {
                mIsAlphaing = true;
                mIsHiding = true;
            }
        }
        return;
    }
    const int32_t blood = LineOf(mCurBlood);
    const float floor = mPerLineHp * static_cast<float>(blood);
    // On a shared line both values drain, held at its lower edge. Once the front value reaches the
    // edge it belongs to the line below and waits there until the trailing value has followed.
    // From 450 towards 350, both have to come to 400 before either goes on.
    if (blood == LineOf(mCurHp)) {
        const bool hpDone = Drain(mCurHp, mAimHp, mHpBarSpeed * t, floor);
        const bool bloodDone = Drain(mCurBlood, mAimBlood, mBloodSpeed * t, floor);
        if (hpDone && bloodDone) {
            mSpeedRate = 1.0f;
            mIsRunning = false;
            if (mCurHp <= 0.0f && mCurBlood <= 0.0f) mCurHp = 0.0f;
        }
    } else if (Drain(mCurBlood, mAimBlood, mBloodSpeed * t, floor)) {
        mCurBlood = mAimBlood;
    }
    Calculate();
}

Color MultiHpBar::LineColor(int32_t line) const {
    if (mColors.empty()) return Color::White();
    const auto count = static_cast<int32_t>(mColors.size());
    return mColors[static_cast<size_t>(((line % count) + count) % count)];
}

void MultiHpBar::Calculate() {
    if (mCurBlood <= 0.0f) {
        SetFill(mBloodImage, 0.0f);
        SetFill(mUpImage, 0.0f);
        SetFill(mDownImage, 0.0f);
        return;
    }
    const float L = mPerLineHp;
    const auto hp = static_cast<int32_t>(std::floor(mCurHp / L));
    const float restHp = mCurHp - L * static_cast<float>(hp);
    // The trailing value on a boundary shows its line full.
    const int32_t blood = LineOf(mCurBlood);
    const float restBlood = mCurBlood - L * static_cast<float>(blood);
    SetFill(mBloodImage, restBlood / L);
    SetFill(mUpImage, restHp / L);
    if (hp != 0) {
        SetFill(mDownImage, 1.0f);
        SetColor(mUpImage, LineColor(hp));
        SetColor(mDownImage, LineColor(hp - 1));
    } else {
        SetColor(mUpImage, LineColor(0));
        SetFill(mDownImage, 0.0f);
    }
    // Equal values on a boundary also get different lines, 4 and 3 at 400, hence the second test.
    if (blood == hp || mCurHp == mCurBlood) return;
    SetFill(mUpImage, 0.0f);
    SetFill(mDownImage, 1.0f);
    SetColor(mDownImage, LineColor(hp));
}

std::string MultiHpBar::LevelText() const {
    const float lines = std::floor(mCurHp / mPerLineHp);
    const int32_t current = static_cast<int32_t>(lines) + (mCurHp - lines * mPerLineHp > 0.0f ? 1 : 0);
    return std::to_string(current) + "/" + std::to_string(mMaxLevel);
}

void MultiHpBar::ShowLevelText() {
    if (mLevelText) mLevelText->SetText(LevelText());
}

void MultiHpBar::SetAlpha(float alpha) {
    mCurAlpha = std::clamp(alpha, 0.0f, 1.0f);
    if (mHideGroup) mHideGroup->SetAlpha(mCurAlpha);
}

// Called from Awake and again from Init, so Init also works on a bar that has not woken yet. A
// hide group already found is kept.
void MultiHpBar::Bind() {
    Transform* self = GetTransform();
    mBlackImage = Bound<Image>(self, blackPath_);
    mDownImage = Bound<Image>(self, downPath_);
    mBloodImage = Bound<Image>(self, bloodPath_);
    mUpImage = Bound<Image>(self, upPath_);
    mLevelText = Bound<Text>(self, levelTextPath_);
    if (!mHideGroup) {
        if (CanvasGroup* group = GetGameObject()->GetComponent<CanvasGroup>())
            mHideGroup = Ref<CanvasGroup>(group);
    }
}

void MultiHpBar::Awake() {
    Bind();
}

void MultiHpBar::Update() {
    if (GameMain::ShortcutsAllowed()) {
        if (Input::GetKeyDown(KeyCode::A)) Init(100.0f, 450.0f);
        if (Input::GetKeyDown(KeyCode::S)) SubHp(460.0f);
        if (Input::GetKeyDown(KeyCode::D)) SubHp(30.0f);
        if (Input::GetKeyDown(KeyCode::R)) {
            Init(100.0f, 450.0f);
            SubHp(40.0f);
        }
    }
    // The rate scales the whole step, so fades run faster along with the drain.
    HpUpdate(Time::DeltaTime() * mSpeedRate);
    ShowLevelText();
}

void MultiHpBar::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Script::LoadFields(fields, context);
    // A present field replaces the whole palette, while an absent one leaves it alone.
    if (const auto colors = fields.find("mColors"); colors != fields.end()) {
        mColors.clear();
        if (colors->is_array()) {
            for (const nlohmann::json& entry : *colors) {
                Color color = Color::White();
                // The entry is wrapped in a small object because ReadField looks its value up by
                // name.
                ReadField(nlohmann::json{{"c", entry}}, "c", color, context);
                mColors.push_back(color);
            }
        } else {
            WarnField(context, "mColors", "an array of colours");
        }
    }
    // Only the paths are read here; Bind turns them into references later.
    ReadField(fields, "mBlackImage", blackPath_, context);
    ReadField(fields, "mDownImage", downPath_, context);
    ReadField(fields, "mBloodImage", bloodPath_, context);
    ReadField(fields, "mUpImage", upPath_, context);
    ReadField(fields, "mLevelText", levelTextPath_, context);
    ReadField(fields, "mHpBarSpeed", mHpBarSpeed, context);
    ReadField(fields, "mBloodSpeed", mBloodSpeed, context);
    ReadField(fields, "mMaxSpeedRate", mMaxSpeedRate, context);
    ReadField(fields, "mIsAutoHide", mIsAutoHide, context);
    ReadField(fields, "mHideTime", mHideTime, context);
    ReadField(fields, "mHideSpeed", mHideSpeed, context);
}
