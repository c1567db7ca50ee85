// UiSounds: the menu's two one-shots, made in code: the button click and the achievement chime.
#pragma once

#include <vector>

namespace tt::sounds {

inline constexpr int UI_RATE = 44100;
inline constexpr double BUTTON_CLICK_SECONDS = 0.06;
inline constexpr double ACHIEVEMENT_CHIME_SECONDS = 1.8;

// A short dry tick, like a good plastic switch: a bright transient over a small body.
std::vector<float> ButtonClick(int rate = UI_RATE);
// Four bell notes rising through a major chord, ringing on in a small room.
std::vector<float> AchievementChime(int rate = UI_RATE);

}  // namespace tt::sounds
