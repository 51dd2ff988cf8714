#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Small builders for UI tests. A root canvas without a scaler has scale 1, so a child anchored at the
// lower-left corner with pivot 0.5 sits with its centre at its anchored position in screen pixels.
namespace uitest {

inline engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    return object->AddComponent<engine::RectTransform>();
}

inline engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int32_t sortingOrder = 0) {
    engine::RectTransform* rect = MakeRect(name);
    auto* canvas = rect->GetGameObject()->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

// A rect of `size` centred on `center`, measured from the parent rect's lower-left corner (screen pixels
// directly under a scale-1 root canvas).
inline engine::RectTransform* MakeBox(const std::string& name, engine::Transform* parent,
                                      engine::Vector2 center, engine::Vector2 size) {
    engine::RectTransform* rect = MakeRect(name, parent);
    rect->SetLayout({0.0f, 0.0f}, {0.0f, 0.0f}, center, size);
    return rect;
}

inline engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                engine::Vector2 size, engine::Color color = engine::Color::White()) {
    engine::RectTransform* rect = MakeBox(name, parent, center, size);
    auto* image = rect->GetGameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

inline void Pointer(engine::InputEvent::Kind kind, engine::Vector2 position) {
    engine::Input::Queue(engine::InputEvent{kind, engine::KeyCode::None, position});
}

// Down and up at one point in one frame.
inline void Tap(engine::Vector2 position) {
    Pointer(engine::InputEvent::Kind::PointerDown, position);
    Pointer(engine::InputEvent::Kind::PointerUp, position);
    engine::World::Current().Step();
}

}  // namespace uitest
