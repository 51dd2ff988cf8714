#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"
#include "framework/clTimerBetweenValue.h"
#include "meta/MerItem.h"
#include "meta/TaskItem.h"

namespace engine {
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

// The task panel, opened from the home's task button: the day's eight tasks as rows sorted by state
// (claimable, in progress, claimed), whose claim pays the coins and moves the row to the bottom with a
// short shrink and slide. It also builds the rows of the timed missions in "MercenaryList", a list it
// keeps hidden, with their award preview and the badge of a raised army. The panel is built on first
// opening and kept when closed.
class KUI_TaskPanel : public UIBase {
public:
    static constexpr const char* kPanelName = "KUI_TaskPanel";
    static constexpr std::array kWidgetPaths{"TaskList",
                                             "TaskList/Content",
                                             "MercenaryList",
                                             "MercenaryList/Viewport/Content",
                                             "DayTaskBtn",
                                             "MerTaskBtn",
                                             "Btn_Close",
                                             "AwardPanel",
                                             "AwardPanel/Content/Button",
                                             "AwardPanel/Content/ImageContent/Image1",
                                             "AwardPanel/Content/ImageContent/Image1/Text",
                                             "AwardPanel/Content/ImageContent/Image2",
                                             "AwardPanel/Content/ImageContent/Image2/Text",
                                             "AwardPanel/Content/ImageContent/Image3",
                                             "AwardPanel/Content/ImageContent/Image3/Text",
                                             "AwardPanel/Content/ImageContent/Image4",
                                             "AwardPanel/Content/ImageContent/Image4/Text",
                                             "AwardPanel/Content/ImageContent/Image4/Title",
                                             "Img_origin",
                                             "Img_origin/Text",
                                             "Img_origin/Img_heart"};
    static constexpr int32_t kTaskRows = 8;
    static constexpr int32_t kMissionRows = 4;
    static constexpr float kClaimSeconds = 0.2f;
    // Seconds the badge of a raised army stays up.
    static constexpr float kOriginShowSeconds = 2.0f;

    // The panel while it exists (open or kept hidden); null otherwise.
    static KUI_TaskPanel* Current();
    // Opens the panel (making it the first time).
    static void Open();

    ~KUI_TaskPanel() override;

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void Run(float SecTime) override;
    void initUI();
    void OnClickExitBtn();
    void OnTaskBtnClick();
    void OnMerBtnClick();

    // Rebinds the eight task rows to the day's set.
    void UpdateInitItem();
    // Orders the rows by state (claimable, in progress, claimed), ties by task id, in the list and in
    // the grid.
    void RefreshMissionState();
    // The tasks tab's picture of the language.
    void UpdatBliandRenWu();
    // The claim animation of the row at `index`: shrink, then the rows below rise, then it stands last.
    void Claim1(int32_t index);
    void Claim2();
    void Claim3();
    bool Claiming() const { return claimStep_ != 0; }

    // Binds each mission row to the mission of the same index.
    void merItemEnter();
    // Shows for two seconds the army a mission raised, with "Lv+" and the levels added.
    void UpateImg_Origin(int32_t id, int32_t playId, int32_t value);
    // The award preview of a mission claim.
    void ShowAwardContent(int32_t levelId, int32_t count, int32_t Value, int32_t playId);
    void setMerItemId(engine::GameObject* obj) { merItemID = engine::Ref<engine::GameObject>(obj); }
    // The preview's button: closes it and pays the single reward of the row that asked.
    void OnAwardBtnClick();

    std::vector<std::unique_ptr<TaskItem>> taskList;
    std::vector<std::unique_ptr<MerItem>> merList;
    int32_t curClaimIndex = 0;
    int32_t taskState = 0;
    // Seconds the raised army's badge still shows.
    float originTimeLeft = 0.0f;

private:
    void InitTypeItem();
    void FillMissions();
    void Close(const std::string& path);
    MerItem* RowOf(int32_t levelId) const;
    // Image k (0..3) of the award preview.
    void ShowAwardImage(size_t k, bool shown, const std::string& text);

    engine::Ref<engine::GridLayoutGroup> mListContent;
    engine::Ref<engine::ScrollRect> subScrollRect;
    engine::Ref<engine::GameObject> MercenaryContentList;
    engine::Ref<engine::GameObject> mMerContent;
    engine::Ref<engine::Image> RenWu;
    engine::Ref<engine::GameObject> AwardPanel;
    std::array<engine::Ref<engine::Image>, 4> awardImages;
    std::array<engine::Ref<engine::Text>, 4> awardTexts;
    engine::Ref<engine::Text> Image4Title;
    engine::Ref<engine::GameObject> Img_Origin;
    engine::Ref<engine::Text> Img_OriginText;
    engine::Ref<engine::Image> Img_heart;
    engine::Ref<engine::GameObject> merItemID;
    engine::Ref<engine::GameObject> mScaleObject;
    clTimerBetweenValue mClaimScaleLerp{kClaimSeconds, 1.0f, 0.0f, false};
    clTimerBetweenValue mClaimPosLerp{kClaimSeconds, 0.0f, 0.0f, false};
    // 0 no claim animation, 1 the row shrinks, 2 the rows below rise.
    int32_t claimStep_ = 0;
    std::vector<engine::ScopedConnection> connections_;
};
