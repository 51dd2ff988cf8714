#include "framework/Global.h"

#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameIconArmyManager.h"
#include "data/ArmyManager.h"
#include "engine/core/Log.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "meta/SignInManager.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"

bool Global::Init(const ParamArray& pParas) {
    InitInfo();
    BaseManager<Global>::Init(pParas);
    return true;
}

// The manager start-up order: the bundle loader first (every later step may load content), the panel
// manager before the battle controller, the icon texts last.
void Global::InitInfo() {
    ABManagerDepend::m_Instance()->Init({});
    ArmyManager::m_Instance()->Init({});
    ABUIManagerDepend::m_Instance()->Init({});
    ModeLogicManager::m_Instance()->Init({});
    GameModeManager::m_Instance()->Init();
    TaskManager::m_Instance()->Init();
    ABManagerDepend::m_Instance()->LoadAssetBundle("chatinfo", true, false);
    GameIconArmyManager::m_Instance()->Init();
    engine::Log::Info("start-up: managers ready");
}

void Global::Update(float SecTime, float unscaledDeltaTime) {
    ModeLogicManager::m_Instance()->Update(SecTime, unscaledDeltaTime);
    ABUIManagerDepend::m_Instance()->Update(SecTime, unscaledDeltaTime);
    TaskManager::m_Instance()->Update(SecTime, unscaledDeltaTime);
    SignInManager::m_Instance()->Update(SecTime, unscaledDeltaTime);
    SkinManager::m_Instance()->Update(SecTime, unscaledDeltaTime);
}
