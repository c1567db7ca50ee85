/*
 * Creates objects under a parent and returns the part a caller goes on working with. Placing is
 * kept apart from drawing: one pair of helpers makes an object with a rectangle, fixed or
 * stretched, and a text or image is then added to it. The framed window and the labelled button
 * are put together from those same helpers.
 */
#include "content/screens/ScreenWidgets.h"

#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tt {

GameObject& Widget(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor,
                   Vec2 position, Vec2 size, Vec2 pivot) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchor(anchor);
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

GameObject& Fill(Scene& scene, GameObject& parent, const std::string& name) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    object.AddComponent<RectTransform>().Stretch();
    return object;
}

Text& Label(GameObject& object, float fontSize, Vec4 color, TextAnchor alignment) {
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    return text;
}

GameObject& Window(Scene& scene, GameObject& parent, const std::string& name, Vec2 position,
                   Vec2 size) {
    using namespace ScreenStyle;
    // The rim carries the given name, position and size, so moving or hiding the whole window
    // means acting on the returned face's parent.
    GameObject& rim = Widget(scene, parent, name, {0.5f, 0.5f}, position, size);
    auto& rimImage = rim.AddComponent<Image>();
    rimImage.color = FRAME;
    rimImage.cornerRadius = WINDOW_RADIUS;
    GameObject& face = Fill(scene, rim, name + "_face");
    auto& faceImage = face.AddComponent<Image>();
    faceImage.color = WINDOW;
    // 14 - 3 = 11 keeps the inner and outer corners concentric, so the rim is equally wide round
    // the bends.
    faceImage.cornerRadius = WINDOW_RADIUS - RIM;
    // On a stretched rectangle this is added to the parent's size: -6 on each axis leaves 3 units
    // on every side.
    face.GetComponent<RectTransform>()->sizeDelta = Vec2(-2 * RIM);  // inset by the rim
    return face;
}

Button& MenuButton(Scene& scene, GameObject& parent, const std::string& name,
                   const std::string& labelName, const std::string& text, Vec2 anchor,
                   Vec2 position, Vec2 size, ManagerMenu& menu, MenuHandler click, Text** label) {
    GameObject& object = Widget(scene, parent, name, anchor, position, size);
    auto& plate = object.AddComponent<Image>();
    plate.color = ScreenStyle::BUTTON;
    plate.cornerRadius = ScreenStyle::BUTTON_RADIUS;
    auto& button = object.AddComponent<Button>();
    // The listener keeps a Ref and tests it at each click; when it is empty the click does
    // nothing.
    Ref<ManagerMenu> owner(menu);
    button.onClick.AddListener([owner, click] {
        if (owner) (owner.Get()->*click)();
    });
    Text& t = Label(Fill(scene, object, labelName), 18);
    t.wrap = false;
    t.SetText(text);
    if (label) *label = &t;
    return button;
}

}  // namespace tt
