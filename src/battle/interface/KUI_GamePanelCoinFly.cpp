// The results screen's reward coins flying into the HUD's coin counter.
#include <string>

#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_GamePanel.h"
#include "data/PlayerDate.h"
#include "engine/ui/Text.h"
#include "framework/AnimationControl.h"
#include "framework/PanelWidgets.h"

void KUI_GamePanel::PlayCoinFly(const std::string& coinCount, const engine::Vector3& /*startPos*/,
                                bool isSkip) {
    if (coinCount == "0") {
        if (isSkip) return;
        if (KUI_EndPanel* results = KUI_EndPanel::Current()) results->EndBack(false);
        return;
    }
    Record("PlayCoinFly(" + coinCount + ")");
    // The coin overlay that flies the coins is not built: the counter counts up from the balance.
    engine::Text* counter =
        PanelWidgets("KUI_GamePanel", Resource()).Get<engine::Text>("Root_Top/Top/Coin/CoinCount");
    if (AnimationControl* anim = AnimationControl::Instance(); anim != nullptr && counter != nullptr)
        anim->P_TextContentUpAnimStr(counter, true, PlayerDate::mCoinCount, coinCount);
}
