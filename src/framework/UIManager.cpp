#include "framework/UIManager.h"
