#pragma once

#include <cstdint>

enum class SignInType : int32_t { eCoin = 0, eProp = 1 };

// One sign-in day: its reward, and its button state derived from the player state on every read.
class SignInInfo {
public:
    SignInInfo(int32_t id, SignInType propid, int32_t count) : Id(id), PorpId(propid), Count(count) {}

    int32_t Id = 0;
    SignInType PorpId = SignInType::eCoin;
    int32_t Count = 0;

    // 2 for a past day not taken (below the current day index), else the taken flag: 1 taken, 0 not.
    // Also kept as the last state read.
    int32_t BtnState();
    void BtnState(int32_t value) { _btnState = value; }

private:
    int32_t _btnState = -1;
};
