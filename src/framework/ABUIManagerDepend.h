#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/BaseManager.h"

// The panel manager: opens panels from their bundles, drives their life cycle and closes them.
class ABUIManagerDepend : public BaseManager<ABUIManagerDepend> {
public:
    bool Init(const ParamArray& pParas) override;
    // Finishes the panels whose close has completed, then runs every open panel.
    void Update(float SecTime, float unscaledDeltaTime) override;
    // Opens the panel `name`; `cb` runs once it is open. Opening a panel that is already visible does
    // nothing.
    void OpenUI(const std::string& name, bool isJumpEnter, std::function<void()> cb, float animationSpeed,
                bool isMulti, std::vector<std::string> paras);
    // True while the panel `name` is open.
    bool CheckIsActive(const std::string& name) const;
};
