// CarSounds: the thirteen sounds of the player's cars, made in code, and each car kind's voice.
//
// Index
//   [SECTION] Engine
//   [SECTION] Other sounds
//   [SECTION] Clip sets
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vehicle/CarSound.h"

namespace tt {

class Audio;

namespace sounds {

inline constexpr int CAR_RATE = 44100;

// [SECTION] Engine

// How one car's engine sounds.
struct EngineVoice {
    int cylinders = 4;    // four-stroke: cylinders / 2 firings per revolution
    bool diesel = false;  // the hard knock of compression ignition
    float idleRpm = 850.0f, redLineRpm = 5800.0f;
    float exhaust = 110.0f;  // Hz, the silencer's body resonance
    float pipe = 0.010f;     // seconds before the tail pipe's reflection returns
    float bark = 0.5f;       // 0 mellow .. 1 raspy, under load
    float rough = 0.05f;     // differences between cylinders and between strokes
    std::uint32_t seed = 1;
};

// The engine speeds the layers are recorded at: just above idle, the middle, near the red line.
std::array<float, 3> EngineLayerRpms(const EngineVoice& voice);
// Length of an engine loop at rpm: a whole number of engine cycles, about a second.
double EngineLoopSeconds(float rpm);
// One loop of the engine at a steady rpm, under throttle (load) or coasting.
std::vector<float> EngineLoop(const EngineVoice& voice, float rpm, bool load, int rate = CAR_RATE);

// [SECTION] Other sounds

// Seconds of each sound other than the engine layers (loops repeat, one-shots play once).
double SoundSeconds(CarSound::Id id);
// The sound of id (not the engine layers); rate in samples per second.
std::vector<float> CarSoundSamples(CarSound::Id id, int rate = CAR_RATE);
// The road speed, m/s, at which the transmission whine was recorded.
inline constexpr float TRANSMISSION_SPEED = 20.0f;

// [SECTION] Clip sets

// Each player car kind's engine (0..5, Constants::Auto).
EngineVoice CarEngineVoice(int kind);
// The thirteen volumes each kind is built with, in CarSound::Id order.
std::array<float, CarSound::COUNT> CarVolumes(int kind);

// The clips of every kind, made on the audio service's worker; none without a service.
std::array<std::shared_ptr<const CarSound::Clips>, 6> MakeCarSoundClips(Audio* audio);
// Sets a car's clips and volumes for its kind.
void VoiceCar(CarSound& sound, int kind,
              const std::array<std::shared_ptr<const CarSound::Clips>, 6>& clips);

}  // namespace sounds
}  // namespace tt
