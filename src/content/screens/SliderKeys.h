// SliderKeys: the arrow keys move the sliders of a window while it is shown and on top. Left
// and Right step the focused slider (and store it, as a release does); Up and Down move the
// focus between the window's sliders; a press on a slider focuses it. The first slider is
// focused when the window opens.
#pragma once

#include <vector>

namespace tt {

class GameObject;
class Slider;

void SetSliderKeys(GameObject& window, const std::vector<Slider*>& sliders);

}  // namespace tt
