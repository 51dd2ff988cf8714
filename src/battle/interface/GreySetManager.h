#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "framework/Single.h"

namespace engine {
class PrefabAsset;
}

// The grey-screen effect shown over the battle when the headquarters falls: a full-screen quad whose
// material greys ("_LuminosityAmount", 0 colour to 1 grey) and darkens ("_Darken", 1 to 2) what lies
// behind it. The battle camera's frame step raises both values while the fade runs.
class GreySetManager : public Single<GreySetManager> {
public:
    // The effect's switch: assigning true shows the quad and starts the fade, false hides it and puts the
    // values back to colour (a running fade goes on behind the hidden quad).
    class GreyScreenSwitch {
    public:
        GreyScreenSwitch& operator=(bool on);
        operator bool() const { return on_; }

    private:
        bool on_ = false;
    };

    static constexpr std::string_view kLuminosity = "_LuminosityAmount";
    static constexpr std::string_view kDarken = "_Darken";
    static constexpr std::string_view kIosSwitch = "_IosSwitch";

    // Creates the grey-screen object from its template and reads its shader values; called once when the
    // root object first runs. Without the template the battle runs without the fade (logged once).
    void IntiGreyInfo();
    // The longer screen side over the shorter one.
    static float GetAspectRatio();
    // Whether a device model ("iPad5,3": from its fifth character on, two numbers split at ',') is a
    // tablet of the newer kind: a first number 4 or 5, or 2 with a second number of 5 or more.
    bool IsNewerTablet(const std::string& model) const;
    // Writes a value to the quad's material; nothing without a quad.
    void SetShaderValue(std::string_view name, float value);

    // The quad "Quad" under the grey-screen instance; null when the template is missing.
    engine::Ref<engine::GameObject> QuadObj;
    std::string IpadTwos = "2";
    std::string IpadFours = "4";
    std::string IpadFives = "5";
    bool IsIpadAir = false;
    // The fade is running; the battle camera's frame step clears it once the fade is complete.
    bool IsChangeBgColor = false;
    float amoutFloat = 0.0f;
    float BgFloat = 1.0f;
    GreyScreenSwitch IsGreyScreen;

private:
    void SwitchGreyScreen(bool on);

    std::shared_ptr<engine::PrefabAsset> grayscreen_;
    bool warnedNoQuad_ = false;
};
