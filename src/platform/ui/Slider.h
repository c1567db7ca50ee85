// Slider: a horizontal value from minValue to maxValue (0..1 by default), set by pressing or
// dragging along the track, or stepped by keys (StepByKey). It draws its own track, fill and
// handle; the handle sits centred on the track's ends at the extremes, and the whole of it
// catches pointers there too.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tt {

class Slider : public Selectable {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;

    UiEvent<float> onValueChanged;  // every change, also while dragging
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;  // the drag ended: the place to store the value

    // Look, in reference units.
    Vec4 trackColor{0.2f, 0.2f, 0.2f, 0.8f};
    Vec4 fillColor{0.95f, 0.75f, 0.2f, 1.0f};
    Vec4 handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 focusColor{0.95f, 0.75f, 0.2f, 1.0f};  // the ring while focused
    float trackThickness = 8.0f;
    float handleRadius = 12.0f;
    // A pointer this far inside an end (in handle radii), or beyond it, gives the end's value:
    // a finger let go on the drawn end reaches it.
    float endSnap = 0.5f;
    float keyStep = 0.05f;  // of the range, per StepByKey
    bool focused = false;   // takes the keys: drawn with a ring around the handle

    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v);  // clamped; onValueChanged when it changes
    void SetValueWithoutNotify(float v);
    // One key step towards the end direction points to (-1 min, +1 max), reported like a
    // press and release: onPointerDown, onValueChanged when it changes, onPointerUp.
    void StepByKey(int direction);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Draw(UiPainter& painter, const UiRect& rect) override;
    UiRect HitRect(const UiRect& rect, float scale) const override;

  private:
    void SetFromPointer(const PointerEvent& e);
    float value_ = 0.0f;
    float scale_ = 1.0f;  // pixels per unit when last pressed
};

}  // namespace tt
