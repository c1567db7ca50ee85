// Slider: a horizontal value from minValue to maxValue (0..1 by default), set by pressing or
// dragging along the track. It draws its own track, fill and handle.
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
    float trackThickness = 8.0f;
    float handleRadius = 12.0f;

    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v);  // clamped; onValueChanged when it changes
    void SetValueWithoutNotify(float v);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Draw(UiPainter& painter, const UiRect& rect) override;

  private:
    void SetFromPointer(const PointerEvent& e);
    float value_ = 0.0f;
};

}  // namespace tt
