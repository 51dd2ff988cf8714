#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// Marks a view field for binding to the child object of this name (or a component on that child).
class AutoInjectAttribute {
public:
    explicit AutoInjectAttribute(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// One marked field of a view: its marker and how to fill it from below a root object. `bind` returns
// false when nothing of the wanted kind was found; the field is then left as it was.
template <class View>
struct AutoInjectField {
    AutoInjectAttribute attribute;
    std::function<bool(View& view, engine::GameObject* root, const std::string& name)> bind;
};

// The marked fields of a view class, in declaration order. A view class lists exactly its bindable
// fields (private members holding a Ref to a GameObject or to a component type) in a public static
// `AutoInjectFields()`; unlisted fields are never touched. The name is the class's name for the log.
template <class View>
struct AutoInjectTable {
    std::string viewTypeName;
    std::vector<AutoInjectField<View>> fields;
};

// Lookups of objects by name below a root, and the binding of a view's marked fields.
class Tools {
public:
    // The first object named goName among rootObject and all its descendants, inactive ones included,
    // depth first with the root first; null when rootObject is null or no object has the name.
    static engine::GameObject* FindSceneObject(engine::GameObject* rootObject, std::string_view goName);

    // The first component of type C on go or a descendant (same order, inactive included) whose object
    // is named elementName; null when go is null or there is none.
    template <class C>
    static C* FindScriptInChild(engine::GameObject* go, std::string_view elementName) {
        static_assert(std::is_base_of_v<engine::Component, C>);
        if (go == nullptr) return nullptr;
        return FindScriptInChildImpl<C>(go, elementName);
    }

    // Fills every marked field of view from below go; a field whose child (or component) is missing is
    // logged as "<name>. is not find in <view type>" and keeps its value. Run once, by the view's own
    // initialisation.
    template <class View>
    static void AutoInjectProperty(View& view, engine::GameObject* go) {
        const AutoInjectTable<View>& table = View::AutoInjectFields();
        for (const AutoInjectField<View>& field : table.fields) {
            const std::string& name = field.attribute.Name();
            if (!field.bind(view, go, name))
                engine::Log::Error(name + ". is not find in " + ViewTypeName(view, table));
        }
    }

private:
    template <class C>
    static C* FindScriptInChildImpl(engine::GameObject* go, std::string_view elementName) {
        if (go->Name() == elementName) {
            if (C* own = go->GetComponent<C>()) return own;
        }
        engine::Transform* transform = go->GetTransform();
        for (int32_t i = 0; i < transform->ChildCount(); ++i) {
            if (C* found = FindScriptInChildImpl<C>(transform->GetChild(i)->GetGameObject(), elementName))
                return found;
        }
        return nullptr;
    }

    // A component view is named by its runtime type; any other view by its table.
    template <class View>
    static std::string ViewTypeName(const View& view, const AutoInjectTable<View>& table) {
        if constexpr (std::is_base_of_v<engine::Component, View>) {
            return std::string(view.TypeName());
        } else {
            return table.viewTypeName;
        }
    }
};

// Entries of an AutoInjectTable: a field holding the child object itself, or a component on it.
template <class View>
AutoInjectField<View> AutoInject(std::string name, engine::Ref<engine::GameObject> View::*field) {
    return {AutoInjectAttribute(std::move(name)),
            [field](View& view, engine::GameObject* root, const std::string& childName) {
                engine::GameObject* found = Tools::FindSceneObject(root, childName);
                if (found == nullptr) return false;
                view.*field = engine::Ref<engine::GameObject>(found);
                return true;
            }};
}

template <class View, class C>
AutoInjectField<View> AutoInject(std::string name, engine::Ref<C> View::*field) {
    static_assert(std::is_base_of_v<engine::Component, C>, "a bound field holds a GameObject or a component");
    return {AutoInjectAttribute(std::move(name)),
            [field](View& view, engine::GameObject* root, const std::string& childName) {
                C* found = Tools::FindScriptInChild<C>(root, childName);
                if (found == nullptr) return false;
                view.*field = engine::Ref<C>(found);
                return true;
            }};
}
