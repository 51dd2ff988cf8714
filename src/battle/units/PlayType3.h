#pragma once

#include "battle/units/PlayType.h"

// The miner's behaviour.
class PlayType3 : public PlayType {};
