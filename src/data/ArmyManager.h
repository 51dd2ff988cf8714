#pragma once

#include "framework/BaseManager.h"

// The owner of the unit, monster and boss tables, with lookups by row id.
class ArmyManager : public BaseManager<ArmyManager> {
public:
    // Loads the tables; called once by the start-up sequence.
    bool Init(const ParamArray& pParas) override;
};
