#pragma once

#include "battle/units/PlayType.h"

// The mage's behaviour.
class PlayType4 : public PlayType {};
