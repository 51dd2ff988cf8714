#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

// A boss bar of many lines: the HP is split into lines of mPerLineHp each, the current line drawn in its
// colour over the next line's colour. Damage drains a front value and a trailing value towards their
// targets one line at a time, faster after a hit worth several lines; a text shows the current line
// and the line count. With auto-hide it fades out mHideTime seconds after the last damage.
//
// The images, colours and timings are the placed component's fields; the images and the text are named
// by paths below the bar's object ("mDownImage": "Down").
class MultiHpBar : public engine::Script {
    LANEKEEP_COMPONENT(MultiHpBar)

public:
    // A full bar of hp with perLineHp per line (at least one line: no HP per line makes the whole bar
    // one line).
    void Init(float perLineHp, float hp);
    void InitSpeed(float hpBarSpeed, float bloodSpeed);
    void SubHp(float value);

    // One drain step of t seconds (already multiplied by the speed rate), then the images drawn.
    void HpUpdate(float t);
    // The images from the shown values.
    void Calculate();
    // The line of a value: x div L, one less on an exact multiple of L (a boundary belongs below).
    int32_t LineOf(float x) const;
    // The current line (1-based, a part-line counts) and the line count.
    std::string LevelText() const;
    engine::Color LineColor(int32_t line) const;

    void Awake() override;
    // The test keys (while shortcuts are allowed), the drain step and the level text.
    void Update() override;
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    std::vector<engine::Color> mColors;
    engine::Ref<engine::Image> mBlackImage;
    engine::Ref<engine::Image> mDownImage;
    engine::Ref<engine::Image> mBloodImage;
    engine::Ref<engine::Image> mUpImage;
    float mHpBarSpeed = 100.0f;
    float mBloodSpeed = 100.0f;
    float mMaxSpeedRate = 3.0f;
    float mPerLineHp = 1.0f;
    float mCurHp = 0.0f;
    float mCurBlood = 0.0f;
    float mAimHp = 0.0f;
    float mAimBlood = 0.0f;
    bool mIsRunning = false;
    float mSpeedRate = 1.0f;
    bool mIsAutoHide = false;
    float mHideTime = 2.0f;
    float mHideSpeed = 2.0f;
    float mCurHideTime = 0.0f;
    float mCurAlpha = 1.0f;
    engine::Ref<engine::CanvasGroup> mHideGroup;
    bool mIsAlphaing = false;
    bool mIsHiding = false;
    int32_t mMaxLevel = 0;
    engine::Ref<engine::Text> mLevelText;

private:
    void Bind();
    void SetAlpha(float alpha);
    void ShowLevelText();
    // Drains `value` towards `aim` by `step`, never below `floor`; true once it has reached the target.
    static bool Drain(float& value, float aim, float step, float floor);

    std::string blackPath_;
    std::string downPath_;
    std::string bloodPath_;
    std::string upPath_;
    std::string levelTextPath_;
};
