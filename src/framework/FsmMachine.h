#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/BaseManager.h"
#include "framework/FsmState.h"

// A small state machine offered by the framework: states registered under a name, one of them
// current, and a per-frame tick forwarded to the current one. States are shared with the caller and
// kept for the machine's lifetime; there is no removal.
class FsmMachine {
public:
    FsmMachine() = default;
    virtual ~FsmMachine() = default;

    virtual void Init() {}
    // Initialises and registers pState under a new name; a name already registered keeps its first
    // state, and the second one is neither kept nor initialised. A null state is ignored.
    virtual void Register(const std::string& pName, std::shared_ptr<FsmState> pState,
                          const ParamArray& pParas);
    // Exits the current state and enters the named one (re-entering when it is already current);
    // an unregistered name changes nothing.
    virtual void ChangeState(const std::string& pName, const ParamArray& pParas);
    virtual void Update(float pDeltaTime);

    // The current state, or null before the first change.
    FsmState* CurState() const { return m_CurState.get(); }

private:
    std::shared_ptr<FsmState> m_CurState;
    std::map<std::string, std::shared_ptr<FsmState>> m_StateList;
    std::function<void()> m_CallBack;
};
