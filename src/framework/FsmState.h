#pragma once

#include "framework/BaseManager.h"

// The base of a state of an FsmMachine; every hook does nothing here, derived states pick the ones
// they need. The parameters are whatever the caller of Register or ChangeState passed.
class FsmState {
public:
    virtual ~FsmState() = default;

    virtual void Init(const ParamArray& /*pParas*/) {}
    virtual void OnEnter(const ParamArray& /*pParas*/) {}
    virtual void Update(float /*pDeltaTime*/) {}
    virtual void OnExit(const ParamArray& /*pParas*/) {}
};
