#pragma once

#include <array>
#include <cstdint>
#include <memory>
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

// One timed-mission row of the task panel's missions list, over an instance of the row template: the
// mission's title with its tier, description and duration, the award preview, and one of three looks
// (ready to start; running with a countdown and a fill; reward waiting with a claim and a double claim
// by video). The row keeps the mission's id, not the mission: the list is rebuilt from its saved text at
// every claim, so the mission is looked up again whenever the row acts.
class MerItem {
public:
    // Child paths of a row; the content test checks each one in the row template.
    static constexpr std::array kWidgetPaths{"Content/titleName",
                                             "Content/matter",
                                             "Content/tasktime",
                                             "Content/award/ImgContent/Image1",
                                             "Content/award/ImgContent/Image1/Text",
                                             "Content/award/ImgContent/Image2",
                                             "Content/award/ImgContent/Image2/Text",
                                             "Content/award/ImgContent/Image3",
                                             "Content/award/ImgContent/Image3/Text",
                                             "Content/StartButton",
                                             "Content/GetButton",
                                             "Content/AdverButton",
                                             "Content/Progress",
                                             "Content/Progress/bar",
                                             "Content/Progress/CurCount"};

    explicit MerItem(engine::GameObject* row);
    MerItem(const MerItem&) = delete;
    MerItem& operator=(const MerItem&) = delete;
    ~MerItem();

    // Binds the row to `level` (null: the row shows nothing and its buttons do nothing) and shows it.
    void SetMessage(LevelDate* level);
    // Shows the bound mission.
    void InitInfo();
    // The bound mission in the current list, or null.
    LevelDate* GetLevelDate() const;
    LevelDate* merInfo() const { return GetLevelDate(); }
    engine::GameObject* Row() const { return m_obj.Get(); }

    // The running mission's countdown text, then the row's look.
    void ShowMerTime(int32_t times);

    void OnClickStartTask();
    void OnClickGetAwardTask();
    void OnClickAdverTask();
    // Pays the single reward (the award preview's close) and moves to the next tier.
    void Lingqu();
    // The reward of the video: twice the reward, then the next tier.
    void GetMerAwardSucceed();

    // The army sprite of a level reward: mission 3 Miner (playId 1) or Civilian, mission 4 Guner (1) or
    // Sorcerer; empty for any other mission.
    static std::string ArmySprite(int32_t levelId, int32_t playId);
    // The time text of the current language: the units of FormatIntToStringDateValueTask, read as
    // d/h/m/s on the English screen.
    static std::string TimeText(int32_t seconds);

    int32_t LevelId = 0;
    int32_t PlayId = 0;
    int32_t merCount = 0;

private:
    engine::Ref<engine::GameObject> m_obj;
    engine::Ref<engine::Text> titleName;
    engine::Ref<engine::Text> matterContent;
    engine::Ref<engine::Text> merTime;
    std::array<engine::Ref<engine::Image>, 3> images;
    std::array<engine::Ref<engine::Text>, 3> imageTexts;
    engine::Ref<engine::GameObject> StartTaskBtn;
    engine::Ref<engine::GameObject> GetAwardBtn;
    engine::Ref<engine::GameObject> AdverBtn;
    engine::Ref<engine::GameObject> Progress;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> countTime;
    std::vector<engine::ScopedConnection> buttons_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
