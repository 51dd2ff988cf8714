#pragma once

#include "battle/units/PlayType.h"

// The sword's behaviour.
class PlayType1 : public PlayType {};
