#include "framework/ManualSwitchManager.h"
