/*
 * Ties C++ types to text names through two separate calls: ComponentRegistry for components and
 * ABUIManagerDepend for panels. GameBootstrap::Start runs it before it installs and loads the
 * scenes, so the names are in place when content is read. The type and its text are linked only by
 * the pair written on each line.
 */
#include "framework/GameComponents.h"

#include "battle/interface/KUI_HintPanel.h"
#include "data/BattleConfig.h"
#include "engine/content/ComponentRegistry.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/BaseSingle.h"
#include "framework/EmojiText.h"
#include "framework/EnhanceScrollView.h"
#include "framework/EventTriggerListener.h"
#include "framework/FpsManager.h"
#include "framework/GameMain.h"
#include "framework/InputCheckMono.h"
#include "framework/Loading.h"
#include "framework/LocalizationComponents.h"
#include "framework/MiddleScrollRect.h"
#include "framework/RapidBlurEffect.h"
#include "framework/ScrollRectLoop.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_TaskPanel.h"
#include "services/SDKManager.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    // The compiler does not check that a string matches its type. If a class is renamed, its
    // string has to stay as it is, or scene and prefab files that carry the old text no longer
    // find the component.
    ComponentRegistry::Register<BaseSingle>("BaseSingle");
    ComponentRegistry::Register<Loading>("Loading");
    ComponentRegistry::Register<AsyncLoadScene>("AsyncLoadScene");
    ComponentRegistry::Register<GameMain>("GameMain");
    ComponentRegistry::Register<Utils>("Utils");
    ComponentRegistry::Register<SDKManager>("SDKManager");
    ComponentRegistry::Register<FpsManager>("FpsManager");
    ComponentRegistry::Register<BattleConfig>("BattleConfig");
    ComponentRegistry::Register<ResourceManager>("ResourceManager");
    ComponentRegistry::Register<LocalizitionText>("LocalizitionText");
    ComponentRegistry::Register<LocalizitionImage>("LocalizitionImage");
    ComponentRegistry::Register<DropDownManager>("DropDownManager");
    ComponentRegistry::Register<AnimationControl>("AnimationControl");
    ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
    ComponentRegistry::Register<EventTriggerLongPress>("EventTriggerLongPress");
    ComponentRegistry::Register<RapidBlurEffect>("RapidBlurEffect");
    ComponentRegistry::Register<InputCheckMono>("InputCheckMono");
    ComponentRegistry::Register<EnhanceScrollView>("EnhanceScrollView");
    ComponentRegistry::Register<EnhanceItem>("EnhanceItem");
    // This type sits inside a scope of the same name, so the C++ side is qualified while the key
    // stays the bare word.
    ComponentRegistry::Register<EmojiText::EmojiText>("EmojiText");
    ComponentRegistry::Register<MiddleScrollRect>("MiddleScrollRect");
    ComponentRegistry::Register<ScrollRectLoop>("ScrollRectLoop");
    ComponentRegistry::Register<ScrollRectLoopProxy>("ScrollRectLoopProxy");

    // Panels are registered with the panel manager because they are opened by text: GameMain
    // passes "KUI_CompoundPanel" and "KUI_HintPanel" to OpenUI. A key here must be spelled exactly
    // as its callers spell it.
    ABUIManagerDepend::RegisterPanel<KUI_CompoundPanel>("KUI_CompoundPanel");
    ABUIManagerDepend::RegisterPanel<KUI_HintPanel>("KUI_HintPanel");
    ABUIManagerDepend::RegisterPanel<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn");
    ABUIManagerDepend::RegisterPanel<KUI_TaskPanel>("KUI_TaskPanel");
}
