#pragma once

// The game-wide hint panel, opened by the name "KUI_HintPanel" through the panel manager.
class KUI_HintPanel {
public:
    // The open hint panel; null while it is not open.
    static KUI_HintPanel* Current();

    // Shows the exit-game dialog after 0.4 s.
    void ShowExitGamePanel();
};
