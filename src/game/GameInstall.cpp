/*
 * Connects the engine to the game's own code before any scene is loaded. It installs the engine
 * modules, hands the engine functions that turn asset references from prefabs into sprites and
 * animator controllers, and registers component and panel types under string names. The resolvers
 * are only handed over here and do their lookups later, when a reference has to be resolved. The
 * names are plain strings beside the types, so the compiler does not notice when the two drift
 * apart.
 */
#include "game/GameInstall.h"

#include <memory>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/CameraMove.h"
#include "battle/CoroutinesManager.h"
#include "battle/ShakeCamera.h"
#include "battle/StartCreateOre.h"
#include "battle/enemies/MonsterTag.h"
#include "battle/interface/EndBoxItem.h"
#include "battle/interface/EndProgressAnim.h"
#include "battle/interface/GameAwardEffState.h"
#include "battle/interface/GameChatSoloItem.h"
#include "battle/interface/KUI_ChatPanel.h"
#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "battle/interface/KUI_PausePanel.h"
#include "battle/interface/KUI_PreparePanel.h"
#include "battle/interface/KUI_QuitPanel.h"
#include "battle/interface/KUI_RelivePanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/MessageInfoManagr.h"
#include "battle/interface/MultiHpBar.h"
#include "battle/interface/PrepareBuffItem.h"
#include "battle/interface/SlowHpBar.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/JianMove.h"
#include "battle/units/Radar.h"
#include "battle/units/Skill.h"
#include "battle/units/SkillMessage.h"
#include "battle/units/TriggerBow.h"
#include "battle/units/TriggerEnter.h"
#include "board/CompositeShopItem.h"
#include "board/NewCompositeItem.h"
#include "board/SliderJudge.h"
#include "data/BattleConfig.h"
#include "engine/EngineModules.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/BaseSingle.h"
#include "framework/BillBoard.h"
#include "framework/CameraAdptio.h"
#include "framework/CanvasDontDestoryOnLoad.h"
#include "framework/CheckTouch.h"
#include "framework/CurveMono.h"
#include "framework/EmojiText.h"
#include "framework/EnhanceScrollView.h"
#include "framework/EventTriggerListener.h"
#include "framework/FpsCounter.h"
#include "framework/FpsManager.h"
#include "framework/GameMain.h"
#include "framework/InputCheckMono.h"
#include "framework/Loading.h"
#include "framework/LocalizationComponents.h"
#include "framework/MiddleScrollRect.h"
#include "framework/RapidBlurEffect.h"
#include "framework/ScrollRectLoop.h"
#include "framework/TestTools.h"
#include "framework/TouchIgnore.h"
#include "framework/UiAnimtorEnter.h"
#include "framework/Utils.h"
#include "home/BoxPropItem.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/UI_Animation_FlyCoins.h"
#include "home/UI_GameMode.h"
#include "meta/KUI_BlindBox.h"
#include "meta/KUI_Coins.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "meta/KUI_OnlineRewardsPanel.h"
#include "meta/KUI_ShopPanel.h"
#include "meta/KUI_SignInPanel.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/KUI_TaskPanel.h"
#include "services/SDKManager.h"

namespace {

// Prefabs of the game name assets of other bundles as "key:asset", loaded through the bundle manager; a
// plain name stays the engine's lookup in the bundle being loaded.
std::shared_ptr<engine::AnimatorController> ResolveController(const std::string& reference) {
    // Only the first colon splits: "ui:hero" asks for asset "hero" under key "ui", and "a:b:c"
    // asks for "b:c" under "a". A leading colon counts too and gives an empty key, because the
    // test is for presence and not for position.
    const size_t colon = reference.find(':');
    if (colon != std::string::npos) {
        return ABManagerDepend::m_Instance()->GetResource<engine::AnimatorController>(
            reference.substr(0, colon), reference.substr(colon + 1));
    }
    // Depends on the bundle being loaded at that moment, so the same plain name can lead to
    // different controllers when it is resolved from different bundles. References with a key do
    // not depend on this.
    return engine::FindInLoadingBundle<engine::AnimatorController>(reference);
}

// Passes the whole reference on, without splitting it here as ResolveController does; any handling
// of a key is left to the bundle manager. Images and sprite renderers share this function, so a
// change to it affects both.
std::shared_ptr<engine::Sprite> ResolveSprite(const std::string& reference) {
    return ABManagerDepend::m_Instance()->ResolveSprite(reference);
}

// Fills two separate registries: components go to ComponentRegistry, panels to ABUIManagerDepend.
// A new class needs its header included above and one line in the matching group, and a panel
// registered only as a component would be absent from the panel registry.
void RegisterGameComponents() {
    using engine::ComponentRegistry;
    // Each line ties a type to the string it is looked up by. The strings repeat the class names
    // letter for letter, odd spellings included. Renaming a class does not change its string, and
    // changing a string breaks whatever still refers to the old one.
    ComponentRegistry::Register<BaseSingle>("BaseSingle");
    ComponentRegistry::Register<Loading>("Loading");
    // Some types have no header of their own name in the list above, such as this one, and arrive
    // through a header named after another class. Removing an include that looks unrelated can
    // therefore break a registration further down.
    ComponentRegistry::Register<AsyncLoadScene>("AsyncLoadScene");
    ComponentRegistry::Register<GameMain>("GameMain");
    ComponentRegistry::Register<Utils>("Utils");
    ComponentRegistry::Register<SDKManager>("SDKManager");
    ComponentRegistry::Register<FpsManager>("FpsManager");
    ComponentRegistry::Register<FpsCounter>("FpsCounter");
    ComponentRegistry::Register<CameraAdptio>("CameraAdptio");
    ComponentRegistry::Register<CanvasDontDestoryOnLoad>("CanvasDontDestoryOnLoad");
    ComponentRegistry::Register<CheckTouch>("CheckTouch");
    ComponentRegistry::Register<TouchIgnore>("TouchIgnore");
    ComponentRegistry::Register<SceneContentChange>("SceneContentChange");
    ComponentRegistry::Register<MainTest>("MainTest");
    ComponentRegistry::Register<NameTest>("NameTest");
    ComponentRegistry::Register<BattleConfig>("BattleConfig");
    ComponentRegistry::Register<MessageInfoManagr>("MessageInfoManagr");
    ComponentRegistry::Register<CoroutinesManager>("CoroutinesManager");
    ComponentRegistry::Register<ResourceManager>("ResourceManager");
    // The spelling "Localizition" belongs to the registered name, although the header and the
    // manager class are spelled "Localization". Correcting it only here would register a different
    // name.
    ComponentRegistry::Register<LocalizitionText>("LocalizitionText");
    ComponentRegistry::Register<LocalizitionImage>("LocalizitionImage");
    ComponentRegistry::Register<DropDownManager>("DropDownManager");
    ComponentRegistry::Register<AnimationControl>("AnimationControl");
    ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
    ComponentRegistry::Register<EventTriggerLongPress>("EventTriggerLongPress");
    ComponentRegistry::Register<RapidBlurEffect>("RapidBlurEffect");
    ComponentRegistry::Register<InputCheckMono>("InputCheckMono");
    ComponentRegistry::Register<EnhanceScrollView>("EnhanceScrollView");
    // The scroll view and its item types are registered one by one. Registering a class says
    // nothing about classes derived from it, so every concrete type that is to be found by name
    // needs its own line.
    ComponentRegistry::Register<EnhanceItem>("EnhanceItem");
    ComponentRegistry::Register<MyKUIEnhanceItem>("MyKUIEnhanceItem");
    ComponentRegistry::Register<UDragEnhanceView>("UDragEnhanceView");
    // The type sits in a namespace of the same name and so has to be qualified, but its registered
    // name is the short one without the namespace.
    ComponentRegistry::Register<EmojiText::EmojiText>("EmojiText");
    ComponentRegistry::Register<MiddleScrollRect>("MiddleScrollRect");
    ComponentRegistry::Register<CameraMove>("CameraMove");
    ComponentRegistry::Register<CameraAnimatior>("CameraAnimatior");
    ComponentRegistry::Register<ShakeCamera>("ShakeCamera");
    ComponentRegistry::Register<StartCreateOre>("StartCreateOre");
    // The loop and its proxy are separate entries, each with its own name; neither line brings in
    // the other.
    ComponentRegistry::Register<ScrollRectLoop>("ScrollRectLoop");
    ComponentRegistry::Register<ScrollRectLoopProxy>("ScrollRectLoopProxy");
    ComponentRegistry::Register<CurveMono>("CurveMono");
    ComponentRegistry::Register<UI_Animation_FlyCoins>("UI_Animation_FlyCoins");
    ComponentRegistry::Register<BillBoard>("BillBoard");
    ComponentRegistry::Register<UiAnimtorEnter>("UiAnimtorEnter");
    ComponentRegistry::Register<NewCompositeItem>("NewCompositeItem");
    ComponentRegistry::Register<BoxPropItem>("BoxPropItem");
    // Note the prefixes: two of these names begin with "Slider" and the recycle one with "Slide".
    // A lookup has to follow that difference.
    ComponentRegistry::Register<SliderJudgeBse>("SliderJudgeBse");
    ComponentRegistry::Register<SliderJudgeItem>("SliderJudgeItem");
    ComponentRegistry::Register<SlideJudgeRecycle>("SlideJudgeRecycle");
    ComponentRegistry::Register<CompositeShopItem>("CompositeShopItem");
    ComponentRegistry::Register<MonsterTag>("MonsterTag");
    ComponentRegistry::Register<TriggerEnter>("TriggerEnter");
    ComponentRegistry::Register<AnimationEvent>("AnimationEvent");
    ComponentRegistry::Register<Radar>("Radar");
    ComponentRegistry::Register<TriggerBow>("TriggerBow");
    ComponentRegistry::Register<SkillMessage>("SkillMessage");
    ComponentRegistry::Register<Skill>("Skill");
    ComponentRegistry::Register<JianMove>("JianMove");
    ComponentRegistry::Register<GameChatSoloItem>("GameChatSoloItem");
    ComponentRegistry::Register<MultiHpBar>("MultiHpBar");
    ComponentRegistry::Register<SlowHpBar>("SlowHpBar");
    ComponentRegistry::Register<EndBoxItem>("EndBoxItem");
    ComponentRegistry::Register<EndProgressAnim>("EndProgressAnim");
    ComponentRegistry::Register<GameAwardEffState>("GameAwardEffState");
    ComponentRegistry::Register<PrepareBuffItem>("PrepareBuffItem");

    // Panels are registered with their concrete type as the template argument, so the panel
    // manager can go from a name to a type without this list being repeated elsewhere. As with
    // components, the string has to be kept in step with whatever asks for the panel by name.
    ABUIManagerDepend::RegisterPanel<KUI_CompoundPanel>("KUI_CompoundPanel");
    ABUIManagerDepend::RegisterPanel<KUI_HintPanel>("KUI_HintPanel");
    ABUIManagerDepend::RegisterPanel<KUI_PausePanel>("KUI_PausePanel");
    ABUIManagerDepend::RegisterPanel<KUI_RelivePanel>("KUI_RelivePanel");
    ABUIManagerDepend::RegisterPanel<KUI_QuitPanel>("KUI_QuitPanel");
    ABUIManagerDepend::RegisterPanel<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn");
    ABUIManagerDepend::RegisterPanel<KUI_TaskPanel>("KUI_TaskPanel");
    ABUIManagerDepend::RegisterPanel<KUI_NoEnoughCoins>("KUI_NoEnoughCoins");
    ABUIManagerDepend::RegisterPanel<KUI_GamePanel>("KUI_GamePanel");
    ABUIManagerDepend::RegisterPanel<KUI_EndPanel>("KUI_EndPanel");
    ABUIManagerDepend::RegisterPanel<KUI_ChatPanel>("KUI_ChatPanel");
    ABUIManagerDepend::RegisterPanel<KUI_Coins>("KUI_Coins");
    ABUIManagerDepend::RegisterPanel<KUI_TutorialPanel>("KUI_TutorialPanel");
    ABUIManagerDepend::RegisterPanel<KUI_ShopPanel>("KUI_ShopPanel");
    ABUIManagerDepend::RegisterPanel<KUI_SkinPanel>("KUI_SkinPanel");
    ABUIManagerDepend::RegisterPanel<KUI_BlindBox>("KUI_BlindBox");
    ABUIManagerDepend::RegisterPanel<KUI_SignInPanel>("KUI_SignInPanel");
    ABUIManagerDepend::RegisterPanel<KUI_OnlineRewardsPanel>("KUI_OnlineRewardsPanel");
    ABUIManagerDepend::RegisterPanel<KUI_PreparePanel>("KUI_PreparePanel");
    ABUIManagerDepend::RegisterPanel<KUI_InterimPanel>("KUI_InterimPanel");
}

}  // namespace

// GameBootstrap calls this after the services, settings and random seed are set up and before it
// reads the scene list. Called later than the first scene load, it would leave that scene without
// the game's types and resolvers.
void InstallGame() {
    // The engine's own modules go first, so the game's resolvers and types are added on top of an
    // engine that is already set up.
    engine::InstallModules();
    // Images and sprite renderers each hold their own resolver, so both have to be set; leaving
    // one out would affect only that kind of sprite user.
    engine::Image::SetSpriteResolver(ResolveSprite);
    engine::SpriteRenderer::SetSpriteResolver(ResolveSprite);
    // The animator gets the controller version, as its references lead to a different asset type
    // and plain names are looked up in the loading bundle.
    engine::Animator::SetControllerResolver(ResolveController);
    RegisterGameComponents();
}
