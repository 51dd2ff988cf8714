#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABUIManagerDepend.h"

// What the blind-box guide asks of the blind box, until the blind box offers it: its jackpot icon,
// the places of its jackpot frame and buy button, its price text, its buy, its centre card and its
// close. The stand-in blind box has none of these widgets, so the guide's boxes stay where the layout
// put them and the buy and the card only log.
struct BlindBoxGuideStandIn {
    static engine::GameObject* Child(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("Canvas/UI/KUI_BlindBox");
        engine::Transform* found = root != nullptr ? root->GetTransform()->Find(path) : nullptr;
        return found != nullptr ? found->GetGameObject() : nullptr;
    }
    static std::shared_ptr<engine::Sprite> JackpotIconShadow() { return nullptr; }
    static std::string PriceText() { return {}; }
    static void OnBuy() { engine::Log::Info("blind box: buy"); }
    static void OpenCentreCard() { engine::Log::Info("blind box: centre card"); }
    static void Close() {
        ABUIManagerDepend::m_Instance()->CloseUI("KUI_BlindBox", false, true, nullptr, 1.0f, {});
    }
};
