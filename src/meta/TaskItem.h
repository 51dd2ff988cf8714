#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/TaskInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// One task row of the task panel over an instance of the row template: the task's name and
// description, its progress (hidden for the login and time tasks), its coins and a claim button that
// is locked, claimable or claimed.
class TaskItem {
public:
    static constexpr std::array kWidgetPaths{
        "Type",           "Type/Name",         "Type/Des",          "Progress",
        "Progress/Value", "Progress/CurCount", "Progress/MaxCount", "CoinCount",
        "Btn_Claim",      "Btn_Claim/Text"};
    // The progress fill's full width and half of it; the fill's left edge sits 7.5 further left.
    static constexpr float maxWidth = 221.1f;
    static constexpr float maxHalfWidth = 110.55f;
    static constexpr float kFillLeft = -(maxHalfWidth + 7.5f);

    explicit TaskItem(engine::GameObject* row);
    TaskItem(const TaskItem&) = delete;
    TaskItem& operator=(const TaskItem&) = delete;

    // Binds the row to a task and shows it.
    void Init(std::shared_ptr<TaskInfo> info);
    void InitInfo();
    // Shows the claim button and the progress for the task's state.
    void UpdateInfo();
    void OnClickClaimBtn();
    // Records the local position a rise starts from, and places the row `value` above it.
    void WritePos();
    void RrfreshPosForTop(float value);

    // The task types shown without a progress bar.
    static bool HasProgress(TaskType type);
    // The fill width of `cur` out of `max`.
    static float FillWidth(int32_t cur, int32_t max);

    std::shared_ptr<TaskInfo> mInfo;
    int32_t mUIIndex = 0;
    engine::Vector3 mToTopBeginPos;
    engine::GameObject* Row() const { return row_.Get(); }

private:
    engine::Ref<engine::GameObject> row_;
    engine::Ref<engine::GameObject> Type;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Des;
    engine::Ref<engine::GameObject> Progress;
    engine::Ref<engine::RectTransform> Value;
    engine::Ref<engine::Text> CurCount;
    engine::Ref<engine::Text> MaxCount;
    engine::Ref<engine::Text> CoinCount;
    engine::Ref<engine::Button> Btn_Claim;
    engine::Ref<engine::Image> Btn_ClaimImage;
    engine::Ref<engine::Text> Btn_ClaimText;
    engine::ScopedConnection claim_;
};
