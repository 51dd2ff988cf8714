/*
 * Polls input on each update; after storing the touch it destroys the component, not the object.
 */
#include "framework/CheckTouch.h"

#include "data/PlayerDate.h"
#include "engine/input/Input.h"

void CheckTouch::Update() {
    if (engine::Input::TouchCount() <= 0 || !PlayerDate::isEventValueFirstTouch) return;
    PlayerDate::SaveEventValueFirstTouch();
    engine::Object::Destroy(this);
}
