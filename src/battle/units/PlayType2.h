#pragma once

#include "battle/units/PlayType.h"

// The archer's behaviour.
class PlayType2 : public PlayType {};
