// The tutorial's two pointers on the home bar: the skin entry (step 10) and the blind box (step 11).
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/InputArea.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_MainInterfaceBtn.h"

using namespace engine;

namespace {

constexpr const char* kSkinPointer = "Root_Bottom/Buttom/Tutorial_Skin";
constexpr const char* kBoxPointer = "Root_Bottom/Buttom/Tutorial_Box";

bool AtStep(int32_t step) {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    return tutorial->isTutorial && tutorial->mCurtTutorialStep == step;
}

}  // namespace

void KUI_MainInterfaceBtn::ShowPointer(const char* path, bool isShow, std::function<void()> onTap) {
    GameObject* pointer = PanelWidgets("KUI_MainInterfaceBtn", Resource()).Child(path);
    if (pointer == nullptr) return;
    bool& bound = path == kSkinPointer ? tutorialSkinBound_ : tutorialBoxBound_;
    if (!bound) {
        bound = true;
        InputArea::AttachKUIOnClick(pointer, [tap = std::move(onTap)](GameObject*) { tap(); });
    }
    if (!isShow) {
        pointer->SetActive(false);
        return;
    }
    pointer->SetActive(true);
    CanvasGroup* group = pointer->GetComponent<CanvasGroup>();
    if (group == nullptr) return;
    group->SetAlpha(0.0f);
    Tweens::Alpha(group, 1.0f, 0.3f).SetDelay(0.5f);
}

void KUI_MainInterfaceBtn::ShowTutorialSkin(bool isShow) {
    ShowPointer(kSkinPointer, isShow, [] {
        // The hero page with the skins comes with the home frame; the tap ends the step.
        Log::Info("tab bar: skin entry");
        if (!AtStep(10)) return;
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep10();
    });
}

void KUI_MainInterfaceBtn::ShowTutorialBox(bool isShow) {
    ShowPointer(kBoxPointer, isShow, [] {
        Log::Info("tab bar: blind box");
        if (!AtStep(11)) return;
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep11();
    });
}
