#include "framework/GameComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "framework/BaseSingle.h"
#include "framework/FpsManager.h"
#include "framework/GameMain.h"
#include "framework/Loading.h"
#include "framework/Utils.h"
#include "services/SDKManager.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<BaseSingle>("BaseSingle");
    ComponentRegistry::Register<Loading>("Loading");
    ComponentRegistry::Register<AsyncLoadScene>("AsyncLoadScene");
    ComponentRegistry::Register<GameMain>("GameMain");
    ComponentRegistry::Register<Utils>("Utils");
    ComponentRegistry::Register<SDKManager>("SDKManager");
    ComponentRegistry::Register<FpsManager>("FpsManager");
}
