/*
 * Shows the state of one chest from PlayerDate on a shelf button and passes a tap on to the home
 * panel. Update rewrites just the countdown text, while UpdateShow sets the stock and the markers
 * and has to be called again when those fields change. Both take a fresh snapshot through ChestOf,
 * and child objects are looked up by path on first use and then cached.
 */
#include "home/BoxPropItem.h"

#include <set>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/Global.h"
#include "framework/InputArea.h"
#include "home/KUI_CompoundPanel.h"
#include "services/AnalyzeManager.h"

using namespace engine;

namespace {

struct Chest {
    int32_t count;
    float time;
    bool waiting;
};

// Copies the fields at the moment of the call. Any id other than 1 reads chest 0.
Chest ChestOf(int32_t id) {
    if (id == 1)
        return {PlayerDate::mBoxProp1Count, PlayerDate::mBoxProp1CurTime, PlayerDate::mBoxProp1WaitOpen};
    return {PlayerDate::mBoxProp0Count, PlayerDate::mBoxProp0CurTime, PlayerDate::mBoxProp0WaitOpen};
}

}  // namespace

void BoxPropItem::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "mId", mId, context);
}

void BoxPropItem::Awake() {
    InputArea::AttachKUIOnClick(GetGameObject(), [this](GameObject*) { OnClickBoxPropBtn(); });
}

// A miss is not cached, so the lookup is repeated at the next call and a child added later is
// still found. Callers have to accept null.
GameObject* BoxPropItem::Widget(const char* path, Ref<GameObject>& cache) {
    if (cache) return cache.Get();
    Transform* found = GetTransform()->Find(path);
    if (found == nullptr) {
        // Logged once per shelf button and path.
        static std::set<std::string> reported;
        if (reported.insert(GetGameObject()->Name() + "/" + path).second)
            Log::Warning("BoxPropItem: '" + GetGameObject()->Name() + "' has no child '" + path + "'");
        return nullptr;
    }
    cache = Ref<GameObject>(found->GetGameObject());
    return cache.Get();
}

std::string BoxPropItem::CountdownText(int32_t id, float seconds) {
    // The cast drops the fraction, so 59.9 seconds is formatted as 59.
    const auto whole = static_cast<int32_t>(seconds);
    return id == 1 ? Global::FormatIntToStringDateBoxValue(whole) : Global::FormatIntToStringDate(whole);
}

void BoxPropItem::UpdateShow() {
    const Chest chest = ChestOf(mId);
    GameObject* rootTime = Widget("RootTime", rootTime_);
    GameObject* none = Widget("None", none_);
    // A waiting chest hides both markers whatever its stock; otherwise the stock shows exactly one
    // of the two.
    if (chest.waiting) {
        if (rootTime != nullptr) rootTime->SetActive(false);
        if (none != nullptr) none->SetActive(false);
    } else {
        if (rootTime != nullptr) rootTime->SetActive(chest.count > 0);
        if (none != nullptr) none->SetActive(chest.count <= 0);
    }
    if (GameObject* count = Widget("Count", count_))
        if (Text* text = count->GetComponent<Text>()) text->SetText("x" + std::to_string(chest.count));
    if (GameObject* open = Widget("Open", open_)) open->SetActive(chest.waiting);
}

void BoxPropItem::Update() {
    const Chest chest = ChestOf(mId);
    if (chest.waiting) return;
    if (GameObject* time = Widget("RootTime/Time", time_))
        if (Text* text = time->GetComponent<Text>()) text->SetText(CountdownText(mId, chest.time));
}

void BoxPropItem::OnClickBoxPropBtn() {
    const Chest chest = ChestOf(mId);
    if (chest.count <= 0) return;
    // The click is reported only while time is left on the countdown; the pop-up is requested
    // either way.
    if (chest.time > 0.0f)
        AnalyzeManager::m_Instance()->AdsSceneClick("主界面",
                                                    mId == 1 ? "主界面-高级宝箱" : "主界面-普通宝箱", "0");
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowBoxPopup(mId);
}
