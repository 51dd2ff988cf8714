#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stack>
#include <string>
#include <vector>

#include "framework/BaseManager.h"
#include "framework/UIBase.h"

// The panel manager: knows which bundle holds each panel's template, makes a panel on its first opening
// (or ahead of time), keeps the live panels by registry name (the panel's class name), opens and closes
// them with or without animation, drives every open panel once per frame, and destroys a closed panel
// (releasing its bundle) or hides it for the next opening.
class ABUIManagerDepend : public BaseManager<ABUIManagerDepend> {
public:
    using PanelFactory = std::function<std::shared_ptr<UIBase>()>;

    ABUIManagerDepend();

    bool Init(const ParamArray& pParas) override;
    void Update(float SecTime, float unscaledDeltaTime) override;

    // The class behind a registry name (the game registers its panel classes at start).
    template <class T>
    static void RegisterPanel(const std::string& name) {
        Factories()[name] = [] { return std::make_shared<T>(); };
    }
    static bool HasPanelClass(const std::string& name) { return Factories().count(name) != 0; }

    void AddNameToABName(const std::string& name, const std::string& assetBundleName);
    void AddIgnoreEnter(const std::string& name) { mIgnorEnterSet.insert(name); }
    void RemoveIgoreEnter(const std::string& name) { mIgnorEnterSet.erase(name); }

    // Opens a panel by name; null when it cannot be made (a name outside the table, a missing template
    // or class: logged). Opening a visible panel that hides on close does nothing and returns it.
    UIBase* OpenUI(const std::string& name, bool isJumpEnter, std::function<void()> cb, float animationSpeed,
                   bool isMulti, const ParamArray& paras);
    template <class T>
    T* OpenUI(const std::string& name, bool isJumpEnter, std::function<void()> cb, float animationSpeed,
              bool isMulti, const ParamArray& paras) {
        return dynamic_cast<T*>(OpenUI(name, isJumpEnter, std::move(cb), animationSpeed, isMulti, paras));
    }
    UIBase* OpenUINoActiveLimit(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                float animationSpeed, bool isMulti, const ParamArray& paras);
    void PreLoad(const std::string& name, bool isMulti);
    void CloseUI(const std::string& name, bool isJumpAnimation, bool isDestroy,
                 std::function<void()> callback, float animationSpeed, const ParamArray& paras);

    UIBase* GetUI(const std::string& name) const;
    template <class T>
    T* GetUI(const std::string& name) const {
        return dynamic_cast<T*>(GetUI(name));
    }
    bool CheckIsActive(const std::string& name) const;
    void PushUp(const std::string& name);
    void PushDown(const std::string& name);
    void SetScale(const std::string& name, float scaleRate);
    void LockUI(const std::string& name);
    void UnLockUI(const std::string& name);
    void virtualOpenUI(const std::string& name, const ParamArray& paras);
    void virtualCloseUI(const std::string& name);
    void OnApplicationPause(bool isPause);
    void OnApplicationFocus(bool isFocus);
    void OpenWait() {}
    void CloseWait() {}
    void Clear() {}

    // The panel table in the order Init enters it.
    static const std::vector<std::pair<std::string, std::string>>& PanelTable();

    std::vector<std::pair<std::string, std::string>> nameToAssetBundleNameList;
    std::map<std::string, std::string> ResourceList;
    // Live panels in registry order (the order they were made in).
    std::vector<std::pair<std::string, std::shared_ptr<UIBase>>> InstanceList;
    std::stack<std::string> UIStack;
    std::vector<std::string> VirtualUI;
    std::set<std::string> mIgnorEnterSet;

private:
    static std::map<std::string, PanelFactory>& Factories();
    std::shared_ptr<UIBase> MakePanel(const std::string& name, bool isMulti, float speed);
    UIBase* Open(const std::string& name, bool isJumpEnter, std::function<void()> cb, float animationSpeed,
                 bool isMulti, const ParamArray& paras, bool noActiveLimit);
    void Enter(UIBase& panel, bool isJumpEnter, std::function<void()> cb, const ParamArray& paras,
               bool forcePose);
    std::shared_ptr<UIBase> Find(const std::string& name) const;
    bool IsVirtual(const std::string& name) const;
    void RemoveInstance(const std::string& name);
};
