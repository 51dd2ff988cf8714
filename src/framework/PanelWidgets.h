#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

// Looking up a panel's widgets by child path. A missing path is logged with the panel and the path
// ("KUI_HintPanel: missing child 'Root/Text'") and gives null, so the panel goes on without the widget;
// the content test fails on any such line.
class PanelWidgets {
public:
    PanelWidgets(std::string panelName, engine::GameObject* root)
        : panel_(std::move(panelName)), root_(root) {}

    engine::GameObject* Child(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = Child(path);
        if (go == nullptr) return nullptr;
        T* component = go->GetComponent<T>();
        if (component == nullptr) Missing(path + " (component)");
        return component;
    }
    // Calls `handler` on each click of the button at `path`; the connection ends with `connections`.
    void OnClick(const std::string& path, std::function<void()> handler,
                 std::vector<engine::ScopedConnection>& connections) const;

private:
    void Missing(const std::string& what) const;

    std::string panel_;
    engine::GameObject* root_;
};
