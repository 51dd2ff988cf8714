#include "support/HeadlessWorld.h"
