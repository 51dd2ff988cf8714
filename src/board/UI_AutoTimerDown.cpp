#include "board/UI_AutoTimerDown.h"

#include "engine/prefs/PlayerPrefs.h"

// The key is a 32-bit integer; the countdown never exceeds 200 s.
void UI_AutoTimerDown::SetAutoTimeQuit() {
    engine::PlayerPrefs::SetInt("autoCoinsComposite", static_cast<int32_t>(autoTimer));
}
