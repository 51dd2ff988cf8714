/*
 * Derives the button state of a sign-in day from the taken list and the sign-in count.
 */
#include "data/SignInInfo.h"

#include "data/PlayerDate.h"
#include "meta/SignInManager.h"

int32_t SignInInfo::BtnState() {
    const auto& taken = PlayerDate::mSignInHaveList;
    const int32_t flag =
        Id >= 0 && static_cast<size_t>(Id) < taken.size() ? taken[static_cast<size_t>(Id)] : 0;
    const SignInManager* signIn = SignInManager::m_Instance();
    const auto days = static_cast<int32_t>(signIn->mFirstSigninInfo.size());
    _btnState = flag;
    // With 7 days and a count of 10 the current index is 3, so untaken days 0 to 2 give 2.
    if (flag == 0 && days > 0 && Id < signIn->mSignInCount % days) _btnState = 2;
    return _btnState;
}
