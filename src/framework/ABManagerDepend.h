#pragma once

#include <string>

#include "framework/BaseManager.h"

// The asset-bundle loader: the manifest, the loaded bundles and their references.
class ABManagerDepend : public BaseManager<ABManagerDepend> {
public:
    // Reads the manifest; the first step of the start-up sequence.
    bool Init(const ParamArray& pParas) override;
    // Loads the bundle at `path` (under "multi/" when isMulAssetbundle) with its dependencies; true when
    // it is loaded.
    bool LoadAssetBundle(const std::string& path, bool isMulAssetbundle, bool isLock);
};
