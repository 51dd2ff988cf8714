/*
 * Runs an arrow tower from its hidden start to the return of its ruin to the pool. Create builds
 * the tower and then binds the hit box and bow, which need a shared owner to refer to weakly. On
 * each Run the tower picks a target, turns the bow and sets the attack flag; the arrow itself
 * leaves only when the bow's animation event calls back into attackplayCall or attackmonterCall.
 * Blood lowers the hit points and ends in Dead, which sets Is_show, the mark of a destroyed tower
 * that the other steps check. Delayed steps also check the pooled object's use, since that object
 * can outlive the tower and serve another.
 */
#include "battle/units/JianTaBase.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/JianMove.h"
#include "battle/units/PlayBase.h"
#include "battle/units/TriggerEnter.h"
#include "engine/core/Log.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

std::string NameOf(const GameObject* go) {
    return go != nullptr ? "'" + go->Name() + "'" : "(no object)";
}

GameObject* DirectChild(GameObject* obj, const char* name) {
    if (obj == nullptr) return nullptr;
    Transform* found = obj->GetTransform()->Find(name);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

template <class T>
void SetEnabled(const Ref<T>& component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

// The first living fighter of `list` at most `range` from `at`, the current one kept while it still is.
template <class Fighter, class Hp>
std::shared_ptr<Fighter> Pick(const std::vector<std::shared_ptr<Fighter>>& list,
                              std::weak_ptr<Fighter>& target, const Vector3& at, float range, Hp hp) {
    // The hit points come through the hp accessor because monsters and units keep them under
    // different names. A fighter exactly at range still counts.
    const auto inReach = [&](const Fighter& f) {
        return hp(f) > 0.0f && Vector3::Distance(f.GetPos(), at) <= range;
    };
    // A target whose object is already destroyed locks to null and falls through to the search in
    // this same frame. One that still exists but is dead or out of reach costs a frame without a
    // target.
    if (const std::shared_ptr<Fighter> current = target.lock()) {
        // A target that died or walked off is dropped; a new one is searched on the next frame.
        if (inReach(*current)) return current;
        target.reset();
        return nullptr;
    }
    for (const std::shared_ptr<Fighter>& f : list) {
        if (f && inReach(*f)) {
            target = f;
            return f;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<JianTaBase> JianTaBase::Create(GameObject* obj, int32_t type, float hp, float maxHp,
                                               float attackSpeed, float attack, const Vector3& pos,
                                               int32_t mid) {
    auto tower = std::make_shared<JianTaBase>(obj, type, hp, maxHp, attackSpeed, attack, pos, mid);
    // Bind needs the finished shared_ptr, which does not exist yet while the constructor runs.
    tower->Bind(tower);
    return tower;
}

JianTaBase::JianTaBase(GameObject* obj, int32_t towerType, float /*hp*/, float maxHp, float /*attackSpeed*/,
                       float attack, const Vector3& pos, int32_t mid)
    : Character(obj), type(towerType), mIndex(mid), use_(PoolUse::Of(obj)) {
    const SkinBuffManager* skins = SkinBuffManager::m_Instance();
    // The skin values are percentages added on top: a maxHp of 500 with mSkinArmy3Hp at 20 gives
    // 600. The tower starts with this raised maximum as its hit points.
    mMaxHp = maxHp * (skins->mSkinArmy3Hp + 100.0f) / 100.0f;
    mhp = mMaxHp;
    mAttack = attack * (skins->mSkinArmy3Attack + 100.0f) / 100.0f;
    // The rest direction of the bow, to which Run turns it back when there is no target; the two
    // sides rest facing opposite ways.
    targetAngels = Quaternion::Euler(0.0f, type == 0 ? 0.0f : 180.0f, 0.0f);
    if (obj == nullptr) {
        Log::Warning("JianTaBase: no scene object; the tower is not shown");
        return;
    }
    Transform* t = obj->GetTransform();
    t->SetPosition(pos);
    effDead = DirectChild(obj, "effdead");
    if (Transform* progress = Extension::ExtFindChild(obj, "HpShow/hpProgress")) {
        HpShow = progress->GetGameObject();
        _mHpProgress = progress->GetGameObject()->GetComponent<SpriteRenderer>();
        // ShowFill scales from this size, so it has to be read before the first ShowFill call
        // below.
        if (_mHpProgress) fullBarSize_ = _mHpProgress->Size();
    }
    modeGame = DirectChild(obj, "jianta");
    hpshowgame = DirectChild(obj, "HpShow");
    _thisBoxCollider = obj->GetComponent<BoxCollider>();
    _thisNav = obj->GetComponent<NavMeshObstacle>();
    if (!effDead || !HpShow || !modeGame || !hpshowgame)
        Log::Warning("JianTaBase: tower " + NameOf(obj) +
                     " lacks one of 'effdead', 'HpShow', 'HpShow/hpProgress' and 'jianta'");
    if (!_thisBoxCollider || !_thisNav)
        Log::Warning("JianTaBase: tower " + NameOf(obj) +
                     " lacks its box collider or its navigation obstacle");

    SetActive(effDead, false);
    SetEnabled(_thisBoxCollider, false);
    SetEnabled(_thisNav, false);
    ShowFill(1.0f);
    Is_show = false;

    // A reused object can still have the ruin on and the model off, as Dead leaves them.
    // Everything is hidden first, and the model is switched on again after the loop, or the loop
    // would hide it too.
    for (int32_t i = 0; i < t->ChildCount(); ++i)
        t->GetChild(i)->GetGameObject()->SetActive(false);
    // Only a player tower gets a shield reference; ShowEffDef returns early for the other side.
    if (type == 0) mEffDef = DirectChild(obj, "eff_hudun");

    gongjian = DirectChild(obj, "gongjian");
    if (GameObject* bow = gongjian.Get()) {
        if (Animator* animator = bow->GetComponent<Animator>()) {
            gong_animator = animator;
            // Kept so that Run can set the bow's flags without fetching the list each frame. It is
            // separate from AnimtorParameters, which belongs to the animator on the object's root.
            gong_animatorParameters = animator->Parameters();
        }
        _AnimationEvent = bow->GetComponent<AnimationEvent>();
        if (!gong_animator || !_AnimationEvent)
            Log::Warning("JianTaBase: the bow of " + NameOf(obj) +
                         " lacks its animator or its AnimationEvent");
        bow->SetActive(false);
    } else {
        Log::Warning("JianTaBase: tower " + NameOf(obj) + " has no bow 'gongjian'; it never shoots");
    }
    SetActive(modeGame, true);
}

// Connects the scene object's callbacks to this tower. They hold it weakly because the components
// stay on the pooled object, and a strong reference there would keep a fallen tower alive.
void JianTaBase::Bind(const std::shared_ptr<JianTaBase>& self) {
    GameObject* obj = mObj.Get();
    if (obj == nullptr) return;
    if (TriggerEnter* hitBox = obj->GetComponent<TriggerEnter>()) {
        hitBox->jianTaBaseMessage(self);
    } else {
        Log::Warning("JianTaBase: tower " + NameOf(obj) +
                     " has no hit box (TriggerEnter); nothing can hit it");
    }
    const std::weak_ptr<JianTaBase> weak = self;
    if (AnimationEvent* receiver = _AnimationEvent.Get()) {
        receiver->setType(type == 0 ? 1 : 2);
        // Each side gets the shot that reads its own target: type 0 fires at _monter, the other at
        // _play.
        if (type == 0) {
            receiver->AttackCall = [weak] {
                if (const std::shared_ptr<JianTaBase> tower = weak.lock()) tower->attackplayCall();
            };
        } else {
            receiver->AttackCall = [weak] {
                if (const std::shared_ptr<JianTaBase> tower = weak.lock()) tower->attackmonterCall();
            };
        }
    }
    // The bow comes back for this tower only: not after a restart has built another one on the object.
    if (gongjian) {
        CoroutineHelper::Instance()->DelayRunByTime(kBowBackAfter, [weak, use = use_] {
            const std::shared_ptr<JianTaBase> tower = weak.lock();
            // The Is_show test covers a tower that falls within its first second: Dead has already
            // hidden the bow, and this step would otherwise show it above the ruin.
            if (!tower || !use.IsCurrent() || tower->Is_show) return;
            SetActive(tower->gongjian, true);
        });
    }
}

Vector3 JianTaBase::GetPos() const {
    return mObj ? mObj->GetTransform()->Position() : Vector3::Zero();
}

// Updates only the target pointer of the tower's own side: _monter for type 0, _play otherwise.
// Without a battle mode both are cleared, so Run sees no target and the bow goes to rest.
void JianTaBase::ChooseTarget() {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) {
        _monter.reset();
        _play.reset();
        return;
    }
    const Vector3 at = GetPos();
    if (type == 0) {
        Pick(mode->monterBaseList, _monter, at, kRange, [](const MonterBase& m) { return m.Hp; });
    } else {
        Pick(mode->playBaseList, _play, at, kRange, [](const PlayBase& p) { return p.mHP; });
    }
}

void JianTaBase::Run(float SecTime) {
    // The tower works while IsEnd is true and stops when it is false, whatever the name suggests.
    // Stopping leaves the bow's flags and rotation as they were.
    if (Is_show || !ModeLogicManager::m_Instance()->IsEnd) return;
    ChooseTarget();
    Transform* bow = gongjian ? gongjian->GetTransform() : nullptr;
    std::optional<Vector3> aim;
    if (const std::shared_ptr<MonterBase> monter = _monter.lock(); monter && type == 0)
        aim = monter->GetPos();
    if (const std::shared_ptr<PlayBase> play = _play.lock(); play && type != 0) aim = play->GetPos();
    if (aim) {
        // This only starts the attack clip; the arrow is fired later by the clip's event. The flag
        // is set again on every frame with a target.
        SetAnimatorBoolParamter(gong_animator.Get(), &gong_animatorParameters, "Attack");
        if (bow != nullptr) {
            const Vector3 from = bow->Position();
            // Height is dropped so that the bow turns about the vertical axis only and does not
            // tilt. A target straight above or below leaves no direction, and the bow then keeps
            // its rotation.
            const Vector3 towards{aim->x - from.x, 0.0f, aim->z - from.z};
            if (towards.SqrMagnitude() > 1e-8f) bow->SetRotation(Quaternion::LookRotation(towards));
        }
    } else {
        if (bow != nullptr)
            bow->SetRotation(Quaternion::Slerp(bow->Rotation(), targetAngels, kRestTurnRate * SecTime));
        ResetAnimatorBoolParamter(gong_animator.Get(), &gong_animatorParameters);
    }
}

JianMove* JianTaBase::TakeArrow(const GameObject* arrowTemplate) {
    if (arrowTemplate == nullptr) return nullptr;  // logged by the controller
    GameObject* arrow = PoolManager::Instance()->Spawn(arrowTemplate);
    if (arrow == nullptr) return nullptr;
    JianMove* move = arrow->GetComponent<JianMove>();
    if (move == nullptr) {
        Log::Error("JianTaBase: the arrow " + NameOf(arrow) + " has no JianMove; it is put back");
        // Put back at once, since an arrow without JianMove has nothing here to return it later.
        PoolManager::Instance()->Unspawn(arrow);
        return nullptr;
    }
    const Vector3 from = gongjian ? gongjian->GetTransform()->Position() : GetPos();
    // The arrow has to be placed before the caller launches it, because JianMove measures its
    // flight direction from the current position.
    arrow->GetTransform()->SetPosition(from + Vector3{0.0f, kShotLift, 0.0f});
    return move;
}

// The event can arrive after the target is gone, so the target is locked again and the shot is
// dropped if that fails. The aim is the monster's position at this moment, raised by kShotLift
// like the arrow's start, so the flight runs parallel to the line from bow to target.
void JianTaBase::attackplayCall() {
    const std::shared_ptr<MonterBase> monter = _monter.lock();
    if (!monter) return;
    if (JianMove* move = TakeArrow(ModeLogicManager::m_Instance()->playJiantajian()))
        move->Setplay(monter->GetPos() + Vector3{0.0f, kShotLift, 0.0f}, monter, mAttack);
}

// The enemy tower's counterpart of attackplayCall, with its own arrow template and a unit from
// _play as the target.
void JianTaBase::attackmonterCall() {
    const std::shared_ptr<PlayBase> play = _play.lock();
    if (!play) return;
    if (JianMove* move = TakeArrow(ModeLogicManager::m_Instance()->monterJianTajian()))
        move->SetMonter(play->GetPos() + Vector3{0.0f, kShotLift, 0.0f}, play, mAttack);
}

void JianTaBase::Blood(float num) {
    // A NaN would turn mhp into NaN, for which every comparison with zero is false, and the tower
    // could then never fall.
    if (!std::isfinite(num)) {
        Log::Warning("JianTaBase: a hit of " + std::to_string(num) + " is ignored");
        return;
    }
    if (Is_show) return;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // This comes before any loss of hit points, so the hit that starts the protection does no
    // damage either.
    if (type == 0 && battle->mPrepareTower) {
        // The tower buff's protection starts at the first hit and lasts until the controller ends it.
        if (!battle->mStartPrepareTower) battle->StartPrepareTower();
        return;
    }
    if (mhp <= 0.0f) return;
    mhp -= num;
    // The fill is the share left: 150 of 600 gives 0.25. A hit larger than what remains is held at
    // 0, so the bar never gets a negative width.
    ShowFill(mMaxHp > 0.0f ? std::max(mhp, 0.0f) / mMaxHp : 0.0f);
    if (mhp <= 0.0f) Dead();
}

void JianTaBase::ShowFill(float r) {
    // The progress object is the bar's own: its sprite shrinks toward the left end of a full bar.
    if (HpShow) {
        Transform* t = HpShow->GetTransform();
        const Vector3 at = t->LocalPosition();
        // Shifting by half of the missing width keeps the left end in place for a sprite centred
        // on its object. With a full width of 2 and r 0.25 the sprite is 0.5 wide at x -0.75, so
        // its left end stays at -1, as on a full bar.
        t->SetLocalPosition({(1.0f - r) * -0.5f * fullBarSize_.x, at.y, at.z});
    }
    if (_mHpProgress) _mHpProgress->SetSize({r * fullBarSize_.x, fullBarSize_.y});
}

void JianTaBase::Dead() {
    // The list may hold the last other owner of this tower.
    const std::shared_ptr<Character> keep = weak_from_this().lock();
    // Set before anything else, so that Run, further hits, the delayed bow and the shield all
    // treat the tower as destroyed from here on.
    Is_show = true;
    SetActive(gongjian, false);
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    std::vector<std::shared_ptr<JianTaBase>>& list = type == 0 ? battle->playjian : battle->monterjian;
    // The tower leaves its list at once, inside the call to Blood. A loop over the same list that
    // deals the hit loses its iterators here.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& t) { return t.get() == this; }),
               list.end());
    SetActive(effDead, true);
    SetActive(modeGame, false);
    // The ruin can no longer be hit, yet its obstacle stays on, so it keeps blocking the way until
    // the object is returned.
    SetEnabled(_thisBoxCollider, false);
    SetEnabled(_thisNav, true);
    SetActive(hpshowgame, false);
    // Returns the ruin only while its object still serves this tower: a restart in the meantime has
    // returned it and may have built another tower on it.
    CoroutineHelper::Instance()->DelayRunByTime(kReturnAfter,
                                                [use = use_] { PoolManager::Instance()->Unspawn(use); });
}

void JianTaBase::ShowUp() {
    // A fallen tower must not be raised again, since its object may already be waiting for its
    // return to the pool.
    if (mhp <= 0.0f || !mObj) return;
    if (CachedAnimator) CachedAnimator->Play("eff_jianta_chuxian");
    mObj->SetActive(true);
    // These are the parts the constructor left off, apart from the model. The bow is not among
    // them: it comes back through the timer set in Bind.
    SetActive(modeGame, true);
    SetEnabled(_thisBoxCollider, true);
    SetEnabled(_thisNav, true);
    SetActive(hpshowgame, true);
}

void JianTaBase::ShowEffDef(bool isShow) {
    if (type != 0) return;
    // Hiding goes through for a destroyed tower as well; only showing is held back.
    SetActive(mEffDef, isShow && !Is_show);
}
