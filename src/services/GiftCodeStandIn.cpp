// The home's payment of a gift code's coins in its least form, until the advertisement and coin-fly
// work brings the fly: the coins are credited and the counters refreshed.
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "home/KUI_CompoundPanel.h"

void KUI_CompoundPanel::CDKEYCallBackVivo(const std::string& coins) {
    engine::Log::Info("gift code: " + coins + " coins paid");
    PlayerDate::ChangeCoinCount(coins, true, false, true);
}
