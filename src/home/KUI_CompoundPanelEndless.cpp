// The endless tickets: the stock of at most three, one back per hour and three on each new calendar day
// (both only on network time), the counter on the top bar and the endless countdown's bookkeeping.
#include <set>

#include "battle/CameraAnimatior.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/Global.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/VitManager.h"

using namespace engine;

namespace {

constexpr const char* kTickets = "ticketTcount";
constexpr const char* kStamp = "timestampTicket";

// A true GetNetWorkTime means that network time is not there, the reverse of how the call reads.
// The refill methods then return at once, and LocalNow takes the device clock.
bool NoNetworkTime() {
    return VitManager::m_Instance()->GetNetWorkTime();
}

// Local seconds now: of the game clock once network time is there, of the device clock before. The
// refill counts local seconds, so the stamp is written the same way whichever clock it comes from.
int64_t LocalNow() {
    VitManager* vit = VitManager::m_Instance();
    return vit->GetCurDateTime(vit->GetNetWorkTime() ? DateTime::Now() : Global::GetCurDateTime());
}

}  // namespace

int64_t KUI_CompoundPanel::GetExpressShowTimer() {
    // With no stamp stored, the count starts at this moment: the caller sees no time gone by and
    // gives nothing for the time before.
    if (!PlayerPrefs::HasKey(kStamp)) {
        SetExpressShowTimer();
        return LocalNow();
    }
    const std::string text = PlayerPrefs::GetString(kStamp, "");
    try {
        size_t used = 0;
        // stoll stops at the first character it cannot read, so the used length is compared with
        // the whole: "12x" would otherwise pass as 12. Text without a number or out of range
        // throws, and either way the bad stamp is overwritten below.
        const long long stamp = std::stoll(text, &used);
        if (used == text.size()) return stamp;
    } catch (const std::exception&) {
    }
    static bool reported = false;
    if (!reported) Log::Warning("tickets: stored 'timestampTicket' is not a number; read as now");
    reported = true;
    SetExpressShowTimer();
    return LocalNow();
}

void KUI_CompoundPanel::SetExpressShowTimer() {
    PlayerPrefs::SetString(kStamp, std::to_string(LocalNow()));
}

void KUI_CompoundPanel::InitialEndlessTicket() {
    // Written only when absent, so a stored pause state survives a restart. StartEndLessEffShow
    // lifts the pause.
    if (!PlayerPrefs::HasKey("isPauseEndless")) PlayerPrefs::SetInt("isPauseEndless", 1);
}

void KUI_CompoundPanel::SendTicketHourly() {
    if (NoNetworkTime()) return;
    const int32_t stock = PlayerPrefs::GetInt(kTickets, 0);
    if (stock >= MaxTicket) return;
    const int64_t stamp = GetExpressShowTimer();
    const int64_t now = VitManager::m_Instance()->GetCurDateTime(Global::GetCurDateTime());
    // A clock that stands before the stamp gives nothing, and the stamp is left as it is.
    if (now < stamp) return;
    // Only whole hours count. With one ticket in stock, an hour and a half gives 1 and makes two
    // tickets, while two hours reach the limit of three and take the first branch.
    const auto hours = static_cast<int32_t>((now - stamp) / TicketHourly);
    if (hours + stock >= MaxTicket) {
        PlayerPrefs::SetInt(kTickets, MaxTicket);
    } else if (hours > 0) {
        // The rest of the hour is dropped: the next hour counts from this gain.
        SetExpressShowTimer();
        PlayerPrefs::SetInt(kTickets, stock + hours);
    }
    ShowTicket();
}

// Asking also claims the gift: the date is stored before the return, so a second call on the same
// day gives 0.
int32_t KUI_CompoundPanel::GetRewardTicket() {
    const DateTime today = Global::GetCurDateTime();
    if (today.Month() == PlayerPrefs::GetInt("saveAddTicketMonth") &&
        today.Day() == PlayerPrefs::GetInt("saveAddTicketDay"))
        return 0;
    PlayerPrefs::SetInt("saveAddTicketDay", today.Day());
    PlayerPrefs::SetInt("saveAddTicketMonth", today.Month());
    return sendTicketNum;
}

void KUI_CompoundPanel::AddTicketDay() {
    if (NoNetworkTime()) return;
    const int32_t stock = PlayerPrefs::GetInt(kTickets, 0);
    // A full stock returns before the date is stored, so an unclaimed gift can still be given
    // later that day once a ticket has been spent.
    if (stock >= MaxTicket) return;
    const DateTime today = Global::GetCurDateTime();
    // When no date is stored, today's is written first; GetRewardTicket then finds a match and
    // returns 0, and gifts start with a later date.
    if (!PlayerPrefs::HasKey("saveAddTicketDay")) PlayerPrefs::SetInt("saveAddTicketDay", today.Day());
    if (!PlayerPrefs::HasKey("saveAddTicketMonth")) PlayerPrefs::SetInt("saveAddTicketMonth", today.Month());
    const int32_t gift = GetRewardTicket();
    // The gift only fills up to the limit: two in stock and a gift of three store three, not five.
    PlayerPrefs::SetInt(kTickets, std::min(stock + gift, MaxTicket));
    ShowTicket();
}

void KUI_CompoundPanel::ShowTicket() {
    int32_t stock = PlayerPrefs::GetInt(kTickets, 0);
    // A negative stock is replaced by a full one and stored back, so the prefs agree with the
    // counters.
    if (stock < 0) {
        stock = MaxTicket;
        PlayerPrefs::SetInt(kTickets, MaxTicket);
    }
    const std::string shown = std::to_string(stock) + "/" + std::to_string(MaxTicket);
    // Either panel may be absent, so each counter is looked up separately and a missing one does
    // not hold back the other.
    KUI_CompoundPanel* home = Current();
    if (Text* counter = home != nullptr ? PanelWidgets("KUI_CompoundPanel", home->Resource())
                                              .Get<Text>("Root_Top/Top/Root_endless/EndlessText")
                                        : nullptr)
        counter->SetText(shown);
    KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current();
    if (Text* counter = bar != nullptr ? PanelWidgets("KUI_MainInterfaceBtn", bar->Resource())
                                             .Get<Text>("Root_Top/Top/Root_endless/Text")
                                       : nullptr)
        counter->SetText(shown);
    Log::Debug("home: endless tickets " + shown);
}

void KUI_CompoundPanel::StartEndLessEffShow() {
    ShowTicket();
    PauseEndlessTicket(false);
}

void KUI_CompoundPanel::PauseEndlessTicket(bool isPauseEndless) {
    PlayerPrefs::SetInt("isPauseEndless", isPauseEndless ? 1 : 0);
}

void KUI_CompoundPanel::SetEndlessCount(int32_t num) {
    // The pref is written even without a live panel; if there is one, its copy is updated too so
    // that both hold the same number.
    PlayerPrefs::SetInt("EndlessIsEnd", num);
    if (KUI_CompoundPanel* panel = Current()) panel->EndlessIsCount = num;
}

void KUI_CompoundPanel::jusdNetTime() {
    if (!PlayerPrefs::HasKey("EndlessIsEnd")) SetEndlessCount(0);
    CameraAnimatior* director = CameraAnimatior::Instance();
    // IsEndlessTime remembers that network time was missing, so repeated calls act only on a
    // change: the countdown is stopped once when the time goes missing, and the director gets the
    // game clock once when it is back.
    if (NoNetworkTime()) {
        if (!IsEndlessTime) {
            IsEndlessTime = true;
            if (director != nullptr) director->StopEndlessCount();
        }
        return;
    }
    if (IsEndlessTime) {
        IsEndlessTime = false;
        if (director != nullptr) director->GetStringEndledd(Global::GetCurDateTime());
    }
}
