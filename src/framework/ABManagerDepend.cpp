#include "framework/ABManagerDepend.h"

#include "engine/core/Log.h"

using namespace engine;

bool ABManagerDepend::Init(const ParamArray& pParas) {
    Log::Debug("ABManagerDepend: manifest not read");
    return BaseManager<ABManagerDepend>::Init(pParas);
}

bool ABManagerDepend::LoadAssetBundle(const std::string& path, bool /*isMulAssetbundle*/, bool /*isLock*/) {
    Log::Debug("ABManagerDepend: bundle '" + path + "' not loaded");
    return false;
}
