// The least form of the sign-in check the home's red dot asks for, until the sign-in panel claims days:
// today's sign-in counts as claimed once the last sign-in lies on today's date of the game clock.
#include "framework/Global.h"
#include "meta/SignInManager.h"

bool SignInManager::CheckSignInFinish() {
    const engine::DateTime now = Global::GetCurDateTime();
    return mSignInCount > 0 && mSignInLastDateTime.Year() == now.Year() &&
           mSignInLastDateTime.Month() == now.Month() && mSignInLastDateTime.Day() == now.Day();
}
