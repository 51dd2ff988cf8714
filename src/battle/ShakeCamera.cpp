/*
 * Forwards each frame to VitManager's stamina tick while IsCanJiSuan is set.
 */
#include "battle/ShakeCamera.h"

#include "meta/VitManager.h"

void ShakeCamera::Update() {
    if (IsCanJiSuan) VitManager::m_Instance()->OnlineReduceVit();
}
