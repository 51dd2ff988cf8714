/*
 * Wires the dialog's one button when the panel is made; a tap writes a log line and then asks the
 * application to quit.
 */
#include "battle/interface/KUI_QuitPanel.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "framework/PanelWidgets.h"

using namespace engine;

void KUI_QuitPanel::Init() {
    const PanelWidgets widgets("KUI_QuitPanel", Resource());
    widgets.OnClick(
        "Quit", [this] { OnClickQuit(); }, buttons_);
    UIBase::Init();
}

void KUI_QuitPanel::OnClickQuit() {
    Log::Info("quit panel: the application quits");
    Application::Quit();
}
