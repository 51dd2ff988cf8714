#pragma once

#include <string>

// Shows `text` as a short notice in the game-wide hint panel (yellow, size 48), opening the panel or
// bringing it to the front first. While a notice is showing, the panel takes no other.
void ShowToast(const std::string& text);
