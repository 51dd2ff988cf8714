#pragma once

#include <memory>

#include "engine/scene/Component.h"

class MonterBase;
class PlayBase;

// The link from a unit's or a monster's scene object to its logic object, through which colliders find
// whom they touched. It refers to the logic object weakly: the battle's lists own it.
class MonsterTag : public engine::Component {
    LANEKEEP_COMPONENT(MonsterTag)

public:
    bool isMonster = false;
    std::weak_ptr<MonterBase> mb;
    std::weak_ptr<PlayBase> pb;
};
