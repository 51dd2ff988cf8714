#include "framework/BaseSingle.h"
