#include "battle/units/ResistBase.h"

using namespace engine;

ResistBase::ResistBase(GameObject* obj, float hp, GameObject* eff)
    : mObj(obj), mEff(eff), mHp(hp), mMaxHp(hp) {}
