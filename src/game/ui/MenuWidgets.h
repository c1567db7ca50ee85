// The menus' widget helpers: switching a screen or widget on and off, a widget's layout
// rectangle, a picture from a set, a text. Each skips a reference that is not set.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tt::menu {

using Sprites = std::vector<std::shared_ptr<Sprite>>;

inline GameObject* ObjectOf(const Ref<GameObject>& object) {
    return object.Get();
}

template <class T>
GameObject* ObjectOf(const Ref<T>& widget) {
    return widget ? &widget->gameObject() : nullptr;
}

template <class T>
void Show(const Ref<T>& widget, bool on) {
    if (GameObject* object = ObjectOf(widget)) object->SetActive(on);
}

// The layout rectangle on a widget's own object.
template <class T>
RectTransform* RectOf(const Ref<T>& widget) {
    GameObject* object = ObjectOf(widget);
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

// A layout rectangle cached on the first frame; looked up from its widget when an operation
// runs before that frame.
template <class T>
RectTransform* Cached(Ref<RectTransform>& cache, const Ref<T>& widget) {
    if (!cache) cache = RectOf(widget);
    return cache.Get();
}

// The picture on a button's own object: its background.
template <class T>
Image* BackgroundOf(const Ref<T>& widget) {
    GameObject* object = ObjectOf(widget);
    return object ? object->GetComponent<Image>() : nullptr;
}

// Sprite `index` of a set, or nothing when the set or the entry is missing.
inline std::shared_ptr<Sprite> SpriteAt(const Sprites* set, int index) {
    if (!set || index < 0 || index >= int(set->size())) return nullptr;
    return (*set)[std::size_t(index)];
}

// The image shows sprite `index` of the set, and nothing when the set lacks it.
inline void ShowSpriteOrNone(Image* image, const Sprites* set, int index) {
    if (image) image->SetSprite(SpriteAt(set, index));
}
inline void ShowSpriteOrNone(const Ref<Image>& image, const Sprites* set, int index) {
    ShowSpriteOrNone(image.Get(), set, index);
}

// The image shows sprite `index` of the set; a set without it leaves the picture as it was.
inline void ShowSpriteIfAny(const Ref<Image>& image, const Sprites& set, int index) {
    if (image && index >= 0 && index < int(set.size())) image->SetSprite(set[std::size_t(index)]);
}

inline void SetText(const Ref<Text>& text, std::string_view s) {
    if (text) text->SetText(std::string(s));
}

}  // namespace tt::menu
