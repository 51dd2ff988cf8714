/*
 * Turns the days since the first sign-in into the states of seven tiles. Update runs Init once;
 * Init sets mSignInCount, and UpdateLocaLInfo then picks the rows that Row and the checks read. A
 * claim writes the stored value through PlayerDate and the row's own state together.
 * mSignInFirstDateTime must be set before ResetSignTimeInfo can advance the day.
 */
#include "meta/SignInManager.h"

#include "data/PlayerDate.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "services/AnalyzeManager.h"

using namespace engine;

namespace {

// The first sign-in counts only from this year on; the default date (year 1) means "not yet".
constexpr int32_t kFirstYear = 2019;

std::vector<std::shared_ptr<SignInInfo>> RewardRows() {
    std::vector<std::shared_ptr<SignInInfo>> rows;
    for (int32_t id = 0; id < SignInManager::kDays; ++id)
        rows.push_back(std::make_shared<SignInInfo>(id, SignInType::eCoin,
                                                    SignInManager::kRewards[static_cast<size_t>(id)]));
    return rows;
}

}  // namespace

SignInManager::SignInManager() : mFirstSigninInfo(RewardRows()), mSigninInfo(RewardRows()) {}

void SignInManager::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {
    // A true CheckServerTime holds the start back; the flag then keeps Init from running on later
    // frames.
    if (Global::CheckServerTime() || mInitStartSignIn) return;
    mInitStartSignIn = true;
    Init();
}

void SignInManager::Init() {
    mSignInCount = mSignInFirstDateTime.Year() >= kFirstYear
                       ? Global::DateDiff(Global::GetCurDateTime(), mSignInFirstDateTime)
                       : 0;
    // A first sign-in after the game clock (a clock set back) starts the row again at today.
    if (mSignInCount < 0) mSignInCount = 0;
    UpdateLocaLInfo();
}

// Days 0 to 6 use the first week's rows and leave the stored values alone. From day 7 on the
// values are brought up to date first: with mSignInCount 9, today is tile 2, unclaimed tiles 0 and
// 1 become 2 (missed), tile 2 follows the last claim's date and tiles 3 to 6 become 0.
void SignInManager::UpdateLocaLInfo() {
    mSignIninfoList.clear();
    const int32_t today = GetCurSignInId();
    if (mSignInCount < kDays) {
        mSignIninfoList = mFirstSigninInfo;
        return;
    }
    const DateTime now = Global::GetCurDateTime();
    auto& have = PlayerDate::mSignInHaveList;
    for (int32_t i = 0; i < kDays; ++i) {
        int32_t& value = have[static_cast<size_t>(i)];
        if (i == today) {
            // Day and month only: a claim on the same date of another year reads as today's.
            value =
                now.Day() == mSignInLastDateTime.Day() && now.Month() == mSignInLastDateTime.Month() ? 1 : 0;
        } else if (i > today) {
            value = 0;
        } else if (value == 0) {
            value = 2;
        }
        mSignIninfoList.push_back(mSigninInfo[static_cast<size_t>(i)]);
    }
}

// Counts on without reading the clock: going from 6 to 7 switches to the later weeks' rows with
// tile 0 as today.
void SignInManager::ResetSignTimeInfo() {
    if (mSignInFirstDateTime.Year() < kFirstYear) return;
    ++mSignInCount;
    UpdateLocaLInfo();
}

int32_t SignInManager::GetCurSignInId() const {
    return mSignInCount % kDays;
}

// Null before Init has filled the list. The pointer stays owned by the shared rows.
SignInInfo* SignInManager::Row(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= mSignIninfoList.size()) return nullptr;
    return mSignIninfoList[static_cast<size_t>(id)].get();
}

bool SignInManager::CheckCurtSignInState() {
    SignInInfo* row = Row(GetCurSignInId());
    return row != nullptr && row->BtnState() == 0;
}

bool SignInManager::CheckSignInFinish() {
    if (mSignIninfoList.empty()) return false;
    SignInInfo* row = Row(GetCurSignInId());
    return row != nullptr && row->BtnState() == 1;
}

void SignInManager::SaveSignIn() {
    const int32_t today = GetCurSignInId();
    mSignInLastDateTime = Global::GetCurDateTime();
    PlayerDate::SaveSignInHave(today);
    if (SignInInfo* row = Row(today)) row->BtnState(1);
}

// Leaves mSignInLastDateTime alone, since that date decides whether today's tile counts as
// claimed.
void SignInManager::SaveRepairSignIn(int32_t id) {
    PlayerDate::SaveSignInHave(id);
    if (SignInInfo* row = Row(id)) row->BtnState(1);
}

void SignInManager::SaveFirstSignIn() {
    if (mSignInFirstDateTime.Year() >= kFirstYear) return;
    mSignInFirstDateTime = Global::GetCurDateTime();
    PlayerDate::SaveSignInFirstTime();
}

void SignInManager::AdsSceneExpose_BuQian() {
    const ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (panels->CheckIsActive("KUI_EndPanel") && panels->CheckIsActive("KUI_GamePanel")) return;
    // The first missed tile ends the loop, so several missed tiles give one report.
    for (const auto& row : mSignIninfoList) {
        if (row->BtnState() == 2) {
            AnalyzeManager::m_Instance()->AdsSceneExpose("主界面", "主界面-签到");
            return;
        }
    }
}
