#pragma once

#include "battle/units/PlayType.h"

// The bomber's behaviour.
class PlayType5 : public PlayType {};
