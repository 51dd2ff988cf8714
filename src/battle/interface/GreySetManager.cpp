#include "battle/interface/GreySetManager.h"

#include <string>

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/ABManagerDepend.h"

using namespace engine;

namespace {

constexpr const char* kTemplateKey = "single/prefab/grayscreen";
constexpr const char* kTemplateName = "grayscreen";
constexpr const char* kTag = "grayscreen";

// The quad's own material; null when it has no renderer with one.
Material* QuadMaterial(GameObject* quad) {
    SpriteRenderer* renderer = quad->GetComponent<SpriteRenderer>();
    return renderer != nullptr ? renderer->Materials().Get() : nullptr;
}

}  // namespace

GreySetManager::GreyScreenSwitch& GreySetManager::GreyScreenSwitch::operator=(bool on) {
    on_ = on;
    GreySetManager::m_Instance()->SwitchGreyScreen(on);
    return *this;
}

void GreySetManager::IntiGreyInfo() {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    grayscreen_ = loader->GetResource<PrefabAsset>(kTemplateKey, kTemplateName);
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
}

void GreySetManager::SetShaderValue(std::string_view name, float value) {
    if (!QuadObj) {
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
        IsChangeBgColor = true;
        return;
    }
    amoutFloat = 0.0f;
    BgFloat = 1.0f;
    SetShaderValue(kLuminosity, 0.0f);
    SetShaderValue(kDarken, 1.0f);
}
