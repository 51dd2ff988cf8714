#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

namespace engine {
class Text;
}

// A button of the home's chest shelf (mId 0 the normal chest, 1 the advanced chest): the stock ("x2"),
// the running countdown, an empty and a ready marker; a tap opens the home's chest pop-up. It reads the
// chest fields of PlayerDate and writes nothing.
class BoxPropItem : public engine::Script {
    LANEKEEP_COMPONENT(BoxPropItem)

public:
    void Awake() override;
    void Update() override;
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    void UpdateShow();
    void OnClickBoxPropBtn();
    // The shelf's countdown text: the advanced chest with hours, the normal one as minutes of the hour.
    static std::string CountdownText(int32_t id, float seconds);

    int32_t mId = 0;

private:
    engine::GameObject* Widget(const char* path, engine::Ref<engine::GameObject>& cache);
    engine::Ref<engine::GameObject> count_;
    engine::Ref<engine::GameObject> open_;
    engine::Ref<engine::GameObject> rootTime_;
    engine::Ref<engine::GameObject> time_;
    engine::Ref<engine::GameObject> none_;
};
