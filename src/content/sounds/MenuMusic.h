// MenuMusic: "Coast Road", the menu's music: a loop of 32 bars at 120 beats a minute in D
// major, composed and played in code: a lead melody with an echo, a pad of chords, a plucked
// bass, an electric-piano arpeggio and a drum kit, in stereo with a small room.
#pragma once

#include <stop_token>
#include <vector>

namespace tt::sounds {

inline constexpr int MUSIC_RATE = 44100;
inline constexpr double MUSIC_TEMPO = 120.0;  // beats a minute
inline constexpr int MUSIC_BARS = 32;
inline constexpr double MUSIC_SECONDS = MUSIC_BARS * 4 * 60.0 / MUSIC_TEMPO;  // 64 s

// The whole loop, interleaved stereo; its end runs into its start. Empty when stopped early.
std::vector<float> ComposeMenuMusic(std::stop_token stop = {}, int rate = MUSIC_RATE);

}  // namespace tt::sounds
