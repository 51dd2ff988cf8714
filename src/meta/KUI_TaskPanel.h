#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/UIBase.h"
#include "meta/MerItem.h"

// The task panel: for now the mercenary missions, one row a mission in a vertical scroll list, opened
// from the home panel's task button. It builds the mission list when it is made (the list then ticks
// with the battle controller) and is kept hidden on close, so the list is loaded once a run.
class KUI_TaskPanel : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Root",
                                             "Root/Txt_title",
                                             "Root/Btn_close",
                                             "Root/Scroll",
                                             "Root/Scroll/Grid",
                                             "Root/MerItem",
                                             "Root/Img_Origin",
                                             "Root/Img_Origin/Img_army",
                                             "Root/Img_Origin/Txt_level"};
    // Seconds the picture of a raised army stays up.
    static constexpr float kOriginShowSeconds = 2.0f;

    // The panel while it exists (open or kept hidden); null otherwise.
    static KUI_TaskPanel* Current();
    // Opens the panel (making it the first time).
    static void Open();

    ~KUI_TaskPanel() override;

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;
    void Run(float SecTime) override;
    void initUI();
    void OnClickClose();

    // Binds each mission row to the mission of the same index in the mission list and refreshes the
    // rows (after every change of the list, and after a language switch).
    void merItemEnter();
    // Rebinds the panel's eight task rows to the day's set.
    void UpdateInitItem();
    // Shows for two seconds the army a mission raised: mission 3 miner (playId 1) or sword (2), mission 4
    // archer (1) or mage (2), with "Lv+" and the levels added.
    void UpateImg_Origin(int32_t id, int32_t playId, int32_t value);

    std::vector<std::unique_ptr<MerItem>> merList;
    // Seconds the raised army's picture still shows.
    float originTimeLeft = 0.0f;

private:
    // Makes one row per mission from the row template and sizes the grid to them.
    void FillList();
    MerItem* RowOf(int32_t levelId) const;

    std::vector<engine::ScopedConnection> connections_;
};
