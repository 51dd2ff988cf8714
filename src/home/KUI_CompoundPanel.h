#pragma once

// The home panel: it hosts the merge board, the chests, the battle start and the background fight show.
class KUI_CompoundPanel {
public:
    // The open home panel; null while it is not open.
    static KUI_CompoundPanel* Current();

    // Disables the panel's animation component and prepares the tutorial's battle start; the start-up
    // sequence passes it as the home panel's open callback.
    void HideAnim();
    // Shows or hides the background fight show behind the home panel.
    void ShowStartPanelShowFight(bool isShow);
    // Hides the chest pop-up and refreshes the two home chests; called when a chest's countdown ends.
    void ChangeBoxPropUpdateOpenState();
};
