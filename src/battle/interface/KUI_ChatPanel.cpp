/*
 * Decides whether a unit may show a speech or emoji bubble and supplies the bubble for it. Each
 * request first runs a check that refuses it or fills mCurShowOtherChatList with the bubbles
 * already showing. A hidden bubble is then reused or a template copied, and that list is handed to
 * it. The list is shared scratch space, so the check must run directly before the bubble is shown.
 */
#include "battle/interface/KUI_ChatPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// A missing child or component is logged and gives an empty reference; Copy then returns null and
// the request ends without a bubble.
Ref<GameChatSoloItem> Template(GameObject* root, const char* name) {
    Transform* child = root != nullptr ? root->GetTransform()->Find(name) : nullptr;
    GameChatSoloItem* item =
        child != nullptr ? child->GetGameObject()->GetComponent<GameChatSoloItem>() : nullptr;
    if (item == nullptr) Log::Warning(std::string("KUI_ChatPanel: no bubble template '") + name + "'");
    return Ref<GameChatSoloItem>(item);
}

bool Active(const Ref<GameChatSoloItem>& item) {
    return item && item->GetGameObject()->ActiveSelf();
}

}  // namespace

void KUI_ChatPanel::Init() {
    // The templates are bound before the base class finishes its own Init.
    InitUI();
    UIBase::Init();
}

void KUI_ChatPanel::InitUI() {
    _mSoloChat = Template(Resource(), "SoloChat");
    _mSoundChat = Template(Resource(), "SoundChat");
}

// Appends without clearing, so the caller must empty the list first.
void KUI_ChatPanel::CheckSoloChat() {
    for (const Ref<GameChatSoloItem>& item : mSoloList)
        if (item && item->mIsShow) mCurShowOtherChatList.push_back(item);
}

void KUI_ChatPanel::CheckSoundChat() {
    if (mSoundList.size() == 1 && Active(mSoundList[0])) mCurShowOtherChatList.push_back(mSoundList[0]);
}

bool KUI_ChatPanel::CheckShowSoloSoundChat() {
    mCurShowOtherChatList.clear();
    CheckSoloChat();
    // An emoji request passes while there is no emoji bubble yet or the first one is hidden.
    return mSoundList.empty() || !Active(mSoundList[0]);
}

// With one bubble following unit A, a second request for A is refused, while one for B passes and
// receives A's bubble among the others. With two bubbles the request is also refused when both are
// showing.
bool KUI_ChatPanel::CheckShowSoloChat(PlayBase* unit) {
    mCurShowOtherChatList.clear();
    const auto follows = [unit](const Ref<GameChatSoloItem>& item) {
        return item && item->mIsShow && item->FollowedUnit() == unit;
    };
    if (mSoloList.size() == 1) {
        if (follows(mSoloList[0])) return false;
        if (mSoloList[0] && mSoloList[0]->mIsShow) mCurShowOtherChatList.push_back(mSoloList[0]);
    } else if (mSoloList.size() >= 2) {
        const bool bothShow = mSoloList[0] && mSoloList[0]->mIsShow && mSoloList[1] && mSoloList[1]->mIsShow;
        if (bothShow || follows(mSoloList[0]) || follows(mSoloList[1])) return false;
        for (size_t i = 0; i < 2; ++i)
            if (mSoloList[i] && mSoloList[i]->mIsShow) mCurShowOtherChatList.push_back(mSoloList[i]);
    }
    // A speech bubble must also keep clear of the emoji bubble, so that one joins the list last.
    CheckSoundChat();
    return true;
}

GameChatSoloItem* KUI_ChatPanel::Copy(const Ref<GameChatSoloItem>& from) {
    if (!from || Resource() == nullptr) return nullptr;
    GameObject* copy = Instantiate(from->GetGameObject(), Resource()->GetTransform(), false);
    // The copy is activated here because the template it comes from may be inactive.
    copy->SetActive(true);
    return copy->GetComponent<GameChatSoloItem>();
}

GameChatSoloItem* KUI_ChatPanel::GetSoundChatItem() {
    for (const Ref<GameChatSoloItem>& item : mSoundList) {
        // Reuse goes by the object's active state, and the bubble is activated before it is
        // returned, so the same one is not handed out again while it stays active.
        if (item && !item->GetGameObject()->ActiveSelf()) {
            item->GetGameObject()->SetActive(true);
            return item.Get();
        }
    }
    GameChatSoloItem* item = Copy(_mSoundChat);
    if (item != nullptr) mSoundList.emplace_back(item);
    return item;
}

GameChatSoloItem* KUI_ChatPanel::GetSoloChatItem() {
    for (const Ref<GameChatSoloItem>& item : mSoloList) {
        if (item && !item->GetGameObject()->ActiveSelf()) {
            item->GetGameObject()->SetActive(true);
            return item.Get();
        }
    }
    GameChatSoloItem* item = Copy(_mSoloChat);
    if (item == nullptr) return nullptr;
    // Speech copies are named "1", "2" and so on; a reused bubble keeps its name.
    item->GetGameObject()->SetName(std::to_string(nameIndex++));
    mSoloList.emplace_back(item);
    return item;
}

void KUI_ChatPanel::ShowChatSoundItem(PlayBase* unit) {
    if (!CheckShowSoloSoundChat()) return;
    if (GameChatSoloItem* item = GetSoundChatItem()) item->ShowSoundChat(unit, mCurShowOtherChatList);
}

void KUI_ChatPanel::ShowChatSoloItem(PlayBase* unit, SoloChatType kind) {
    if (!CheckShowSoloChat(unit)) return;
    if (GameChatSoloItem* item = GetSoloChatItem()) item->ShowSoloChat(unit, kind, mCurShowOtherChatList);
}

void KUI_ChatPanel::CloseSoundChat(PlayBase* unit) {
    // A bubble is closed here when it is active in the hierarchy, so nothing happens while the
    // panel itself is inactive. CloseChat has no such condition.
    for (const Ref<GameChatSoloItem>& item : mSoundList)
        if (item && item->GetGameObject()->ActiveInHierarchy() && item->FollowedUnit() == unit)
            item->HideItem();
}

void KUI_ChatPanel::CloseSoloChat(PlayBase* unit) {
    for (const Ref<GameChatSoloItem>& item : mSoloList)
        if (item && item->GetGameObject()->ActiveInHierarchy() && item->FollowedUnit() == unit)
            item->HideItem();
}

void KUI_ChatPanel::CloseChat() {
    for (const Ref<GameChatSoloItem>& item : mSoloList)
        if (item) item->HideItem();
    for (const Ref<GameChatSoloItem>& item : mSoundList)
        if (item) item->HideItem();
}
