#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

// One reward chest of the results screen: closed ("Box", with its animator "Box/Box" and its need-a-key
// text "Box/Box/NeedKey"), opened ("Award" with the icon "Award/Icon", its overlay "Award/Icon/LevelUp"
// and the text "Award/Des"), and the guide pointer "TutorialTips". A tap opens it when the results
// screen gives a key; GameManager records what it held and pays it when the player collects.
//
// A child or sprite missing from the content is logged once by name; the chest then goes without that
// part of its look but still opens and pays.
class EndBoxItem : public engine::Script {
    LANEKEEP_COMPONENT(EndBoxItem)

public:
    EndBoxItem() = default;
    // A copy starts with no parts found: they are the copy's own children.
    EndBoxItem(const EndBoxItem& other) : Script(other), mId(other.mId), isClick(other.isClick) {}

    // Child paths under the chest object, and the animator states of PlayBoxAnim 0 to 3.
    static constexpr const char* kBox = "Box";
    static constexpr const char* kAward = "Award";
    static constexpr const char* kBoxAnim = "Box/Box";
    static constexpr const char* kNeedKey = "Box/Box/NeedKey";
    static constexpr const char* kIcon = "Award/Icon";
    static constexpr const char* kDes = "Award/Des";
    static constexpr const char* kLevelUp = "Award/Icon/LevelUp";
    static constexpr const char* kTips = "TutorialTips";
    static constexpr const char* kAnimStates[4] = {"Btn_CountAwardAnim_1_zc", "Btn_CountAwardAnim_1",
                                                   "Btn_CountAwardAnim_1_open",
                                                   "Btn_CountAwardAnim_1_dianji"};

    // Chest index `id`; a tap on the chest object opens it.
    void Init(int32_t id);
    // Closed again: "Box" shown, "Award" and the pointer and overlay hidden, the rest animation.
    void OnEnter();
    void ShowTutorialTips(bool isShow);
    // 0 rest, 1 idle shake, 2 opening, 3 tap; nothing while the chest's animator is off.
    void PlayBoxAnim(int32_t animId);
    // A tap: asks the results screen for a key; refused, the need-a-key text (language key "21")
    // shows; given, the chest opens and its content is recorded for the payment.
    void OnClickOpenBox();

    int32_t mId = 0;
    bool isClick = false;

    // The tutorial runs at step 6 or below: its scripted results own the chests.
    static bool GuidedResults();

private:
    engine::GameObject* Child(const std::string& path);
    template <class T>
    T* Part(const std::string& path);
    // A sprite of the shared atlas; `cache` keeps it for later uses.
    std::shared_ptr<engine::Sprite> AtlasSprite(const std::string& name, bool cache);
    void Missing(const std::string& what);
    void UpdateAwardShow();
    // The opened look of the chest's content.
    void UpdateItemShow();
    void SetNeedKeyText(const std::string& text);

    std::map<std::string, engine::Ref<engine::GameObject>> children_;
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites_;
    std::set<std::string> missing_;
    bool bound_ = false;
};
