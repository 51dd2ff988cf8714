/*
 * Keeps one preview model per skin and swaps them on a shared stage. ShowSkinMode turns an army
 * number and skin index into a prefab name, gets the prefab from the bundle loader, then reuses
 * the cached instance of that name or makes, scales and places a new one. The model it picks goes
 * into mCurShow and, once the former one is hidden, into mLastShow too. Show switches the whole
 * stage and relies on those two references to wake or hide the model, so it can be called before
 * or after a model is chosen.
 */
#include "meta/SkinModeShowManager.h"

#include <algorithm>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/YawMarker.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

// A stage object and everything under it are drawn by the stage's own camera.
void SetLayerRecursively(GameObject* go, int32_t layer) {
    go->SetLayer(layer);
    for (int32_t i = 0; i < go->GetTransform()->ChildCount(); ++i)
        SetLayerRecursively(go->GetTransform()->GetChild(i)->GetGameObject(), layer);
}

// A null object gives null, so ShowSkinEff can pass the current model unchecked.
GameObject* ChildNamed(GameObject* go, const char* name) {
    Transform* found = go != nullptr ? go->GetTransform()->Find(name) : nullptr;
    return found != nullptr ? found->GetGameObject() : nullptr;
}

// Each missing model is named once a run.
void LogMissingOnce(const std::string& what) {
    // The set lives as long as the process, and insert reports true just for a new name, so
    // choosing a broken skin repeatedly logs one line.
    static std::set<std::string> logged;
    if (logged.insert(what).second) Log::Error("skin preview: missing model " + what);
}

}  // namespace

std::string SkinModeShowManager::ModelName(int32_t armyId, int32_t skin) {
    // Clamping comes first because the army number indexes nameString. Army 2 with skin 0 gives
    // "play_shooter1"; army 9 with skin 20 becomes army 4 with index 8 and gives
    // "eff_jianta_army_8".
    const int32_t army = std::clamp(armyId, 1, 4);
    const int32_t index = std::clamp(skin, 0, 8);
    const int32_t n = army == 4 ? index : index + 1;
    return std::string(nameString[static_cast<size_t>(army)]) + std::to_string(n);
}

// Takes the model number, not the skin index: for armies 1 to 3 it is one higher, so the 0.95 of
// army 1 applies to skin 4. Army 4 is tested first, so its models share one scale.
float SkinModeShowManager::ModelScale(int32_t armyId, int32_t n) {
    if (armyId == 4) return 0.3f;
    if (armyId == 1 && n == 5) return 0.95f;
    if (armyId == 3 && n == 9) return 0.9f;
    if (armyId == 3 && n == 1) return 0.85f;
    return 1.0f;
}

// Blends between the two end positions by rate. For army 4 a rate of 0.5 gives y = -0.47, for the
// others -0.5.
Vector3 SkinModeShowManager::ModelPosition(int32_t armyId, float rate) {
    return armyId == 4 ? Vector3::Lerp(Pos_ModeJianTaShow, Pos_IphoneXModeJianTaShow, rate)
                       : Vector3::Lerp(Pos_ModeShow, Pos_IphoneXModeShow, rate);
}

Transform* SkinModeShowManager::SkinParent() {
    // The flag is set before the search, so a scene without the stage is searched and logged once,
    // not on every call.
    if (!_parent && !parentLooked_) {
        parentLooked_ = true;
        if (GameObject* stage = GameObject::Find("SkinShow")) {
            _parent = Ref<Transform>(stage->GetTransform());
        } else {
            Log::Error("skin preview: the scene has no stage 'SkinShow'");
        }
    }
    return _parent.Get();
}

void SkinModeShowManager::ShowSkinEff(bool isShow) {
    if (GameObject* eff = ChildNamed(mCurShow.Get(), "eff_skin")) eff->SetActive(isShow);
}

void SkinModeShowManager::Show(bool isShow) {
    // Records what was asked for, even when there is no stage to switch.
    shown_ = isShow;
    if (Transform* stage = SkinParent()) stage->GetGameObject()->SetActive(isShow);
    if (isShow) {
        if (GameObject* model = mCurShow.Get()) {
            model->SetActive(true);
            if (auto* animator = model->GetComponent<Animator>()) animator->Play("Idle", 0);
            // Clears an effect left on by PlayChooseEff before the stage was hidden.
            ShowSkinEff(false);
        }
    } else if (GameObject* last = mLastShow.Get()) {
        // The model is hidden on its own as well, which also works without a stage. mCurShow is
        // kept, so the next Show(true) can bring it back.
        last->SetActive(false);
    }
}

void SkinModeShowManager::ShowSkinMode(int32_t armyId, int32_t skin) {
    const int32_t army = std::clamp(armyId, 1, 4);
    // The same numbering as in ModelName, needed again because ModelScale wants the number rather
    // than the name.
    const int32_t n = army == 4 ? std::clamp(skin, 0, 8) : std::clamp(skin, 0, 8) + 1;
    _name = ModelName(army, skin);
    mCurArmyId = army;
    const std::string key = std::string(path) + _name;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    _mode = loader->GetResource<PrefabAsset>(key, _name);
    // The first request finds a prefab the loader already has; the bundle is loaded, and the
    // request repeated, just when that gives nothing.
    if (!_mode) {
        loader->LoadAssetBundleWithKeyPath(key, false);
        _mode = loader->GetResource<PrefabAsset>(key, _name);
    }
    GameObject* model = nullptr;
    // An entry whose reference is empty does not count as cached: the branch below makes a new
    // instance and overwrites the entry.
    if (auto cached = mModeShowList.find(_name); cached != mModeShowList.end() && cached->second) {
        model = cached->second.Get();
        // A reused model may have been turned since it was last shown, so it starts again from the
        // yaw of a new one.
        model->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    } else if (_mode && _mode->Template() != nullptr) {
        Transform* stage = SkinParent();
        model = Instantiate(_mode->Template(), stage);
        model->SetName(_name);
        mModeShowList[_name] = Ref<GameObject>(model);
        const float rate = Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1125, 2436, false);
        // Navigation is switched off before the model is placed, since a preview stands still at
        // its ModelPosition.
        if (army != 4) {
            if (auto* agent = model->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
        }
        const float scale = ModelScale(army, n);
        Transform* t = model->GetTransform();
        t->SetLocalScale({scale, scale, scale});
        // This is a world position, set after parenting, so the stage's own offset does not add to
        // it. Scale and yaw are local.
        t->SetPosition(ModelPosition(army, rate));
        t->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        // The billboards face the camera whatever the yaw: the marker on the ground shows the turn.
        if (model->GetComponent<YawMarker>() == nullptr) model->AddComponent<YawMarker>();
        if (stage != nullptr) SetLayerRecursively(model, stage->GetGameObject()->Layer());
    } else {
        LogMissingOnce(key);
    }
    if (model == nullptr) {
        // Nothing to show for this skin: the model shown before goes.
        if (GameObject* last = mLastShow.Get()) last->SetActive(false);
        // Both references are emptied so that a later Show(true) does not wake the model of an
        // earlier skin.
        mCurShow = {};
        mLastShow = {};
        return;
    }
    mCurShow = Ref<GameObject>(model);
    model->SetActive(true);
    // Needs mCurShow set first, as it looks for the effect under the current model.
    ShowSkinEff(false);
    // Choosing the same skin twice makes last and model the same object; without the comparison it
    // would be hidden here.
    if (GameObject* last = mLastShow.Get(); last != nullptr && last != model) last->SetActive(false);
    mLastShow = mCurShow;
    model->SetActive(true);
    if (auto* animator = model->GetComponent<Animator>()) animator->Play("Idle", 0);
    ShowSkinEff(false);
}
