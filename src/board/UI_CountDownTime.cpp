#include "board/UI_CountDownTime.h"

#include "engine/prefs/PlayerPrefs.h"

// The key is a 32-bit integer; the countdown never exceeds 200 s.
void UI_CountDownTime::SetDoubleTimeQuit() {
    engine::PlayerPrefs::SetInt("doubleCoinsTimer", static_cast<int32_t>(tempTimer));
}
