/*
 * Sets up and switches a grey overlay quad through values on its material. IntiGreyInfo creates
 * the quad, reads its starting values and chooses the shader's platform switch; it has to run
 * before the other calls have a quad to work on. Assigning to IsGreyScreen leads to
 * SwitchGreyScreen, which shows or hides the quad and sets the fade flag or resets the values. If
 * setup fails, the later calls do nothing to the screen and the problem is logged once.
 */
#include "battle/interface/GreySetManager.h"

#include <charconv>
#include <string>

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/BackdropQuad.h"
#include "engine/render/Material.h"
#include "framework/ABManagerDepend.h"

using namespace engine;

namespace {

constexpr const char* kTemplateKey = "single/prefab/grayscreen";
constexpr const char* kTemplateName = "grayscreen";
constexpr const char* kTag = "grayscreen";

// The quad's own material (the grey quad's first); null when it has no grey quad with one.
Material* QuadMaterial(GameObject* quad) {
    BackdropQuad* grey = quad->GetComponent<BackdropQuad>();
    return grey != nullptr ? grey->Materials().Get() : nullptr;
}

}  // namespace

// A plain assignment to IsGreyScreen has side effects: it acts on the shared manager instance,
// even when the value does not change.
GreySetManager::GreyScreenSwitch& GreySetManager::GreyScreenSwitch::operator=(bool on) {
    on_ = on;
    GreySetManager::m_Instance()->SwitchGreyScreen(on);
    return *this;
}

void GreySetManager::IntiGreyInfo() {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    grayscreen_ = loader->GetResource<PrefabAsset>(kTemplateKey, kTemplateName);
    // The template is first looked up as it is; the bundle is loaded when that finds nothing, and
    // the lookup is then repeated.
    if (!grayscreen_) {
        loader->LoadAssetBundleWithKeyPath(kTemplateKey, false);
        grayscreen_ = loader->GetResource<PrefabAsset>(kTemplateKey, kTemplateName);
    }
    if (!grayscreen_ || grayscreen_->Template() == nullptr) {
        warnedNoQuad_ = true;
        Log::Warning(std::string("GreySetManager: no template '") + kTemplateName + "' in " + kTemplateKey +
                     "; the battle runs without the grey screen");
        return;
    }
    Instantiate(grayscreen_->Template());
    // The new instance is found through its tag, so this lookup must follow Instantiate.
    GameObject* screen = GameObject::FindWithTag(kTag);
    Transform* quad = screen != nullptr ? screen->GetTransform()->Find("Quad") : nullptr;
    if (quad == nullptr) {
        warnedNoQuad_ = true;
        Log::Warning(std::string("GreySetManager: the grey screen has no object tagged '") + kTag +
                     "' with a child 'Quad'; the battle runs without the grey screen");
        return;
    }
    QuadObj = Ref<GameObject>(quad->GetGameObject());
    if (const Material* material = QuadMaterial(QuadObj.Get())) {
        amoutFloat = material->GetFloat(kLuminosity);
        BgFloat = material->GetFloat(kDarken);
    }
    // The platform switch of the shader: near-4:3 screens by the tablet model, else by the platform.
    const float ratio = GetAspectRatio();
    const RuntimePlatform platform = Application::Platform();
    // The window is 4:3 (1.3333) plus or minus 0.05. A 2048 by 1536 screen gives 1.333 and is
    // inside; 1920 by 1080 gives 1.778 and goes by platform. On other platforms the material keeps
    // its own switch value.
    if (ratio > 1.2833333730697631 && ratio < 1.3833333730697632) {
        IsIpadAir = IsNewerTablet(Application::DeviceModel());
        SetShaderValue(kIosSwitch, IsIpadAir ? 1.0f : 0.0f);
    } else if (platform == RuntimePlatform::Android || platform == RuntimePlatform::WindowsEditor) {
        SetShaderValue(kIosSwitch, 1.0f);
    } else if (platform == RuntimePlatform::IPhonePlayer) {
        SetShaderValue(kIosSwitch, 0.0f);
    }
}

// "iPad5,3" leaves "5,3" after the first four characters, so the first number "5" is enough.
// "iPad2,5" passes on its second number and "iPad2,4" does not. "iPad13,1" fails because the first
// number is compared as a whole.
bool GreySetManager::IsNewerTablet(const std::string& model) const {
    if (model.size() <= 4) return false;
    const std::string numbers = model.substr(4);
    const size_t comma = numbers.find(',');
    if (comma == std::string::npos) return false;
    const std::string first = numbers.substr(0, comma);
    std::string second = numbers.substr(comma + 1);
    // Anything after a second comma is ignored.
    second = second.substr(0, second.find(','));
    if (first == IpadFours || first == IpadFives) return true;
    if (first != IpadTwos) return false;
    // A second part that is not a number means no such tablet.
    int32_t minor = 0;
    const auto [end, error] = std::from_chars(second.data(), second.data() + second.size(), minor);
    // The whole part must be a number, so "5a" is refused although it starts with a digit.
    if (error != std::errc() || end != second.data() + second.size() || second.empty()) return false;
    return minor >= 5;
}

float GreySetManager::GetAspectRatio() {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // An unknown screen size gives 1, which lies outside the near-4:3 window.
    if (width <= 0.0f || height <= 0.0f) return 1.0f;
    return width > height ? width / height : height / width;
}

void GreySetManager::SetShaderValue(std::string_view name, float value) {
    if (!QuadObj) {
        // The flag is shared with IntiGreyInfo, so a failure already logged there is not logged
        // again here.
        if (!warnedNoQuad_) {
            warnedNoQuad_ = true;
            Log::Warning("GreySetManager: no grey-screen quad; the battle runs without the grey screen");
        }
        return;
    }
    if (Material* material = QuadMaterial(QuadObj.Get())) material->SetFloat(name, value);
}

void GreySetManager::SwitchGreyScreen(bool on) {
    if (QuadObj) QuadObj->SetActive(on);
    if (on) {
        // Raises the flag without touching the values, so the fade starts from what amoutFloat and
        // BgFloat hold.
        IsChangeBgColor = true;
        return;
    }
    // The fields and the material are reset together; otherwise the next fade would start from
    // values that differ from what the quad shows.
    amoutFloat = 0.0f;
    BgFloat = 1.0f;
    SetShaderValue(kLuminosity, 0.0f);
    SetShaderValue(kDarken, 1.0f);
}
