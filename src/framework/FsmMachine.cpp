/*
 * Keeps named states and forwards Update to the current one; until ChangeState first finds a
 * registered name, Update does nothing.
 */
#include "framework/FsmMachine.h"

#include <utility>

void FsmMachine::Register(const std::string& pName, std::shared_ptr<FsmState> pState,
                          const ParamArray& pParas) {
    if (!pState || m_StateList.contains(pName)) return;
    pState->Init(pParas);
    m_StateList.emplace(pName, std::move(pState));
}

void FsmMachine::ChangeState(const std::string& pName, const ParamArray& pParas) {
    const auto found = m_StateList.find(pName);
    if (found == m_StateList.end()) return;
    // During OnExit, CurState() still gives the old state; during OnEnter it already gives the new
    // one.
    if (m_CurState) m_CurState->OnExit(pParas);
    m_CurState = found->second;
    m_CurState->OnEnter(pParas);
}

void FsmMachine::Update(float pDeltaTime) {
    if (m_CurState) m_CurState->Update(pDeltaTime);
}
