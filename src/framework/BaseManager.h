#pragma once

#include <any>
#include <string>
#include <vector>

#include "framework/Single.h"

// The argument list of a manager's Init; the game always passes an empty one.
using ParamArray = std::vector<std::any>;

// A plain manager that takes part in start-up and, when a driver calls it, in the per-frame fan-out.
template <class T>
class BaseManager : public Single<T> {
public:
    // Marks the manager initialised; overrides that want that call the base.
    virtual bool Init(const ParamArray& /*pParas*/) {
        m_IsInit = true;
        return true;
    }
    // `SecTime` is the scaled frame time, `unscaledDeltaTime` the frame time unaffected by the time scale.
    virtual void Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {}
    virtual bool Exit() { return true; }
    virtual void ParseText(const std::string& /*textName*/) {}

    bool CheckIsInit() const { return m_IsInit; }

protected:
    bool m_IsInit = false;
};
