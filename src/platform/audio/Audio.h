// Audio: the audio service over OpenAL Soft: the device, the voices of every AudioSource,
// one-shots, the listener, clips made on a worker thread, and pausing everything at once.
//
// Index
//   [SECTION] Options
//   [SECTION] Service
//
// Without a device (headless, tests, no sound card, a device that failed to open or went away)
// everything runs the same and is silent: sources keep their state and clocks, one-shots last
// as long as their clips. A device that fails or disconnects is tried again every few seconds,
// and every sound continues when one returns. Errors are one "AUDIO: " line on stderr.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Service.h"

namespace tt {

class Scene;
class AudioSource;
class AudioListener;

// [SECTION] Options
struct AudioOptions {
    bool device = true;           // false: the null device; nothing is synthesised or heard
    std::string deviceName = {};  // empty: the system's default output
    int maxVoices = 0;            // sources mixed at once; 0: as many as the device allows
    // Above 0: no output device, but a loopback one of this many stereo frames a second that
    // mixes only when Render asks, so a test hears exactly the frames it ran.
    int loopbackRate = 0;
};

// [SECTION] Service
class Audio : public Service {
  public:
    explicit Audio(Scene& scene, AudioOptions options = {});
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool hasDevice() const { return device_ != nullptr; }  // open and connected
    int voicesInUse() const { return voices_in_use_; }
    int maxVoices() const { return max_voices_; }

    // Everything stops at once and goes on where it was (focus lost, app in the background,
    // an advert). Calls nest: sound returns after as many ResumeAll as PauseAll. The voices
    // are held, never the device, whose output (a recording too) runs on in silence; what
    // is played meanwhile waits for the resume.
    void PauseAll();
    void ResumeAll();
    bool allPaused() const { return pause_count_ > 0; }

    // Plays clip once, as is in both ears, at gain (0..1).
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float gain);
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float gain = 1.0f;
        double time = 0.0;  // seconds played
        unsigned al_source = 0;
        bool started = false, done = false;
    };
    const std::deque<OneShot>& oneShots() const { return one_shots_; }  // still sounding

    // A clip of the given length made by make on the worker thread, while a device is there to
    // hear it; silent until then. make gets a stop token for a quick exit. WhenPlayed waits
    // to make it until a source plays it: a long clip that may not be heard costs nothing.
    using Synthesis = std::function<std::vector<float>(std::stop_token)>;
    enum class Making { AtOnce, WhenPlayed };
    std::shared_ptr<AudioClip> Generate(std::string name, ClipFormat format, double seconds,
                                        Synthesis make, Making when = Making::AtOnce);
    int clipsPending() const;  // still being made
    void WaitForClips();       // blocks until every clip asked for is made, and fills them

    // Closes and opens the device again, every sound keeping its place. False: no device.
    bool Reopen();

    // A loopback device's next `frames` stereo frames, interleaved, -1..1; nothing without one.
    std::vector<float> Render(int frames);

    void OnFrameBegin() override;  // fills the clips the worker finished
    void OnFrameEnd() override;    // voices to the device, clocks, finished one-shots

    // Sources and listeners register themselves while enabled.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);

  private:
    struct Job {
        std::shared_ptr<AudioClip> clip;
        Synthesis make;
    };
    struct Done {
        std::shared_ptr<AudioClip> clip;
        std::vector<std::int16_t> pcm;
        std::shared_ptr<struct AlBuffer> buffer;  // uploaded on the worker, off the frame
    };
    bool OpenDevice(bool report);
    void CloseDevice();
    void WatchConnection();
    unsigned AcquireVoice(bool oneShot);
    void ReleaseVoice(unsigned& id);
    bool Upload(AudioClip& clip);
    static bool Playable(const AudioClip& clip);
    void RemakeDropped();
    std::shared_ptr<struct AlBuffer> MakeBuffer(const std::vector<std::int16_t>& pcm,
                                                ClipFormat format);
    void SyncSource(AudioSource& s, float dt);
    void SyncOneShots(float dt);
    void SyncListener();
    void Queue(Job job);
    void StartWorker();
    void WorkerLoop(std::stop_token stop);
    bool WaitedFor(const AudioClip& clip) const;  // a playing source has it
    void QueuePlayed();
    void HeardFirst();
    void ApplyDone();

    Scene& scene_;
    AudioOptions options_;
    void* device_ = nullptr;                  // ALCdevice*
    void* context_ = nullptr;                 // ALCcontext*
    std::shared_ptr<int> device_life_;        // buffers made on this device die with it
    std::atomic<bool> upload_failed_{false};  // said once: a clip that cannot be uploaded
    bool can_watch_connection_ = false;
    bool can_defer_ = false;
    double retry_timer_ = 0.0;
    bool reported_failure_ = false;
    bool reported_full_ = false;

    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;  // the last one hears
    std::vector<unsigned> all_voices_;
    std::deque<OneShot> one_shots_;
    std::vector<unsigned> free_voices_;
    int voices_made_ = 0;
    int voices_in_use_ = 0;
    int max_voices_ = 0;
    int pause_count_ = 0;

    // Held while the device opens or closes, and by the worker while it uploads a clip.
    std::mutex device_mutex_;
    // Worker: clips waiting for a source to play them, for a device, being made, and made.
    std::vector<Job> unplayed_;
    std::vector<Job> waiting_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    int running_ = 0;
    // Clips whose samples live only on the device: made again for the next one.
    std::vector<std::pair<std::weak_ptr<AudioClip>, Synthesis>> device_only_;
    std::jthread worker_;
};

}  // namespace tt
