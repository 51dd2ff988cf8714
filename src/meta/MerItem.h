#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/GameObject.h"

class LevelDate;

namespace engine {
class Image;
class Text;
}  // namespace engine

// One mercenary-mission row of the task panel over its row object: the mission's name, description,
// reward and time left, with a start button while the mission is ready and a claim button once it is
// finished. The row keeps the mission's id, not the mission: the list is rebuilt from its saved text
// at every claim, so the mission is looked up again whenever the row acts.
class MerItem {
public:
    // Child paths of a row; the content test checks each one in the row template.
    static constexpr std::array kWidgetPaths{"Img_icon",    "Txt_name",       "Txt_miaoshu",
                                             "Txt_jiangli", "Img_progressBg", "Img_progressBg/Img_progress",
                                             "Txt_time",    "Btn_start",      "Btn_claim"};

    explicit MerItem(engine::GameObject* row);
    MerItem(const MerItem&) = delete;
    MerItem& operator=(const MerItem&) = delete;

    // Binds the row to `level` (null: the row shows nothing and its buttons do nothing) and shows it.
    void SetMessage(LevelDate* level);
    // The bound mission in the current list, or null.
    LevelDate* merInfo() const;
    int32_t LevelId() const { return levelId_; }
    engine::GameObject* Row() const { return row_.Get(); }

    // Writes the seconds left as days, hours, minutes and seconds and refreshes the progress bar.
    void ShowMerTime(int32_t times);

    // Starts the mission when network time is known; otherwise says that the connection failed.
    void OnClickStart();
    // Claims the reward of a finished mission; the claim also moves the mission to its next tier.
    void OnClickClaim();

    // The time text of the current language: the units of FormatIntToStringDateValueTask, read as
    // d/h/m/s on the English screen.
    static std::string TimeText(int32_t seconds);

private:
    void ShowState(const LevelDate& level);

    engine::Ref<engine::GameObject> row_;
    int32_t levelId_ = 0;
    engine::Ref<engine::Image> Img_icon;
    engine::Ref<engine::Text> Txt_name;
    engine::Ref<engine::Text> Txt_miaoshu;
    engine::Ref<engine::Text> Txt_jiangli;
    engine::Ref<engine::Image> Img_progress;
    engine::Ref<engine::Text> Txt_time;
    engine::Ref<engine::GameObject> Btn_start;
    engine::Ref<engine::GameObject> Btn_claim;
    std::vector<engine::ScopedConnection> buttons_;
};
