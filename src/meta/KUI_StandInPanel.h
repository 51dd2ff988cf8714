#pragma once

#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/UIBase.h"

// A pop-up of the home that is not built yet: its title, a line saying it comes later and an "Exit"
// button. It logs its opening ("<panel>: Enter") and its closing ("<panel>: Exit"). The exit goes back to
// the home as the finished panel's will: through the Home tab for the panels a tab opened (shop, skins,
// blind box), else by closing and selecting the Home tab again with the bottom bar and the fight show.
class KUI_StandInPanel : public UIBase {
public:
    KUI_StandInPanel(std::string panelName, bool closesThroughHomeTab)
        : panelName_(std::move(panelName)), closesThroughHomeTab_(closesThroughHomeTab) {}

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;
    void OnClickExit();

    const std::string& PanelName() const { return panelName_; }

private:
    std::string panelName_;
    bool closesThroughHomeTab_;
    std::vector<engine::ScopedConnection> buttons_;
};
