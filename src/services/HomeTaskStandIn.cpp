// The home panel's task button and red dots in their least form, until the home frame brings its own:
// the button tests the network time first, the red dot follows TaskManager.CheckTaskFinish.
#include "data/PlayerDate.h"
#include "engine/core/Color.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ABManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/KUI_TaskPanel.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// The task button's red dot, made on the button the first time it is needed.
GameObject* TaskRedDot(KUI_CompoundPanel& home, bool create) {
    GameObject* root = home.Resource();
    Transform* button = root != nullptr ? root->GetTransform()->Find("Btn_task") : nullptr;
    if (button == nullptr) return nullptr;
    if (Transform* dot = button->Find("Img_red")) return dot->GetGameObject();
    if (!create) return nullptr;
    GameObject* dot = GameObject::Create("Img_red", button);
    auto* rect = dot->AddComponent<RectTransform>();
    rect->SetLayout({1.0f, 1.0f}, {1.0f, 1.0f}, {-6.0f, -6.0f}, {34.0f, 34.0f});
    auto* image = dot->AddComponent<Image>();
    // The badge of the home's other red dots; a plain red square when the atlas lacks it.
    if (auto badge = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", "badgesp")) {
        image->SetSprite(badge);
    } else {
        image->SetColor(Color(0.92f, 0.12f, 0.12f, 1.0f));
    }
    image->SetRaycastTarget(false);
    dot->SetActive(false);
    return dot;
}

}  // namespace

void KUI_CompoundPanel::OnClickTaskBtn() {
    if (CheckIsLock() || !IsCanOnClick()) return;
    PlayBtnSound();
    TaskManager* tasks = TaskManager::m_Instance();
    if (tasks->CheckServerTime()) {
        if (SDKManager* hub = SDKManager::Instance()) {
            const bool chinese = LocalizationManager::m_Instance()->IsChinese();
            hub->Tips(TipsType::Tips_ClickTaskBtn,
                      chinese ? "网络连接失败，请重试！" : "Connection failed. Please try again!");
        }
        return;
    }
    if (SDKManager* hub = SDKManager::Instance()) {
        hub->CustomEvent("Button_1:Task", std::to_string(tasks->mTaskDay));
        hub->GALevelevent("Button_1_Task", std::to_string(tasks->mTaskDay));
    }
    if (GameObject* dot = TaskRedDot(*this, false)) dot->SetActive(false);
    KUI_TaskPanel::Open();
}

void KUI_CompoundPanel::UpdateTask() {
    // The task part of the entry's unlock stages: from the task stage on the tasks are open.
    if (PlayerDate::mPlayLevel >= PlayerDate::mUnLockTaskLevel) {
        if (!PlayerPrefs::HasKey("isStartTask")) PlayerPrefs::SetInt("isStartTask", 0);
        TaskManager::m_Instance()->isStartTask = true;
    }
    const bool finished = TaskManager::m_Instance()->CheckTaskFinish();
    if (GameObject* dot = TaskRedDot(*this, finished)) dot->SetActive(finished);
}

void KUI_CompoundPanel::UpdateSignIn() {}
