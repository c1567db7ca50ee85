// Show: switches a screen, a widget or an object on or off, skipping references that are not
// set (the menus' files share it).
#pragma once

#include "platform/engine/GameObject.h"

namespace tt::menu {

inline void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

template <class T>
void Show(const Ref<T>& widget, bool on) {
    if (widget) widget->gameObject().SetActive(on);
}

}  // namespace tt::menu
