#include "services/ATManager.h"
