#include "battle/ModeLogic_1.h"

#include "battle/units/PlayGuardTower.h"

engine::Vector3 ModeLogic_1::GetPlayGuardPos() {
    return playTower ? playTower->mHpShowPoint() : engine::Vector3::Zero();
}
