#include "framework/ABUIManagerDepend.h"

#include "engine/core/Log.h"

using namespace engine;

bool ABUIManagerDepend::Init(const ParamArray& pParas) {
    Log::Debug("ABUIManagerDepend: main-button bar not created");
    return BaseManager<ABUIManagerDepend>::Init(pParas);
}

void ABUIManagerDepend::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {}

void ABUIManagerDepend::OpenUI(const std::string& name, bool /*isJumpEnter*/, std::function<void()> /*cb*/,
                               float /*animationSpeed*/, bool /*isMulti*/,
                               std::vector<std::string> /*paras*/) {
    Log::Info("OpenUI " + name);
}

bool ABUIManagerDepend::CheckIsActive(const std::string& /*name*/) const {
    return false;
}
