#include "platform/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL has no extension header: the names of the look-ups, which find nothing
// there.
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice*);
using LPALCDEVICERESUMESOFT = void (*)(ALCdevice*);
constexpr ALCenum ALC_CONNECTED = 0x313;
#ifndef AL_APIENTRY
#define AL_APIENTRY  // the calling convention of its entry points: the default one
#endif
#else
#include <AL/alext.h>
#endif

#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace tt {

// The device's copy of a clip. Freed with the clip while its device lives; a closed device
// has freed it already.
struct AlBuffer {
    ALuint id = 0;
    std::weak_ptr<int> life;
    ~AlBuffer() {
        if (!life.expired()) alDeleteBuffers(1, &id);
    }
};

namespace {

constexpr double RETRY_SECONDS = 3.0;  // between attempts to find a device
constexpr int FALLBACK_VOICES = 32;    // when the device does not say
constexpr float MIN_PITCH = 0.05f;
constexpr float MAX_PITCH = 4.0f;

// The system's sound libraries write their own complaints to stderr while a device is looked
// for (several lines a try when there is no sound card); the game says it once itself.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

ALCdevice* AsDevice(void* d) {
    return static_cast<ALCdevice*>(d);
}

// Optional entry points of OpenAL Soft.
template <class F>
F Proc(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}
template <class F>
F AlProc(const char* name) {
    return reinterpret_cast<F>(alGetProcAddress(name));
}

}  // namespace

Audio::Audio(Scene& scene, AudioOptions options) : scene_(scene), options_(std::move(options)) {
    if (options_.device) OpenDevice(true);
}

Audio::~Audio() {
    worker_.request_stop();
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (AudioSource* s : sources_) s->audio_ = nullptr;
    for (AudioListener* l : listeners_) l->audio_ = nullptr;
    one_shots_.clear();
    CloseDevice();
}

// [SECTION] Device

bool Audio::OpenDevice(bool report) {
    std::unique_lock lock(device_mutex_);
    const char* name = options_.deviceName.empty() ? nullptr : options_.deviceName.c_str();
    ALCdevice* device = nullptr;
    std::vector<ALCint> attributes;
#ifdef ALC_SOFT_loopback  // OpenAL Soft's; the browser's OpenAL has none
    if (options_.loopbackRate > 0) {
        if (auto open = Proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT"))
            device = open(nullptr);
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      options_.loopbackRate,
                      0};
        name = "loopback";
    } else
#endif
    {
        QuietStderr quiet;
        device = alcOpenDevice(name);
    }
    ALCcontext* context =
        device ? alcCreateContext(device, attributes.empty() ? nullptr : attributes.data())
               : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        if (report && !reported_failure_)
            Log("AUDIO", "no audio device ({}); the game runs silent",
                name ? name : "the default output");
        reported_failure_ = true;
        return false;
    }
    device_ = device;
    context_ = context;
    device_life_ = std::make_shared<int>(0);
    can_watch_connection_ = alcIsExtensionPresent(device, "ALC_EXT_disconnect");
    can_defer_ = alIsExtensionPresent("AL_SOFT_deferred_updates");
    ALCint mono = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    max_voices_ = mono > 0 ? mono : FALLBACK_VOICES;
    if (options_.maxVoices > 0) max_voices_ = std::min(max_voices_, options_.maxVoices);
    voices_made_ = voices_in_use_ = 0;
    reported_full_ = false;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);

    lock.unlock();
    RemakeDropped();
    // Clips asked for while no device could hear them are made now.
    if (!waiting_.empty()) {
        {
            std::lock_guard requeue(mutex_);
            for (Job& job : waiting_) jobs_.push_back(std::move(job));
        }
        waiting_.clear();
        StartWorker();
        wake_.notify_all();
    }
    return true;
}

// Every voice lets go of the device; sources keep their state and place for the next one.
void Audio::CloseDevice() {
    std::lock_guard lock(device_mutex_);
    if (!device_) return;
    for (AudioSource* s : sources_) {
        if (s->al_source_ && s->state_ != AudioSource::State::Stopped) {
            ALfloat offset = 0.0f;
            alGetSourcef(s->al_source_, AL_SEC_OFFSET, &offset);
            if (alGetError() == AL_NO_ERROR && offset > 0.0f) s->time_ = offset;
        }
        s->al_source_ = 0;
        s->sent_clip_.reset();
        s->sent_state_ = AudioSource::State::Stopped;
    }
    for (OneShot& o : one_shots_) o.al_source = 0;
    device_life_.reset();  // the device frees its buffers itself
    if (!all_voices_.empty()) {
#ifdef __EMSCRIPTEN__
        // The browser's alSourceStopv takes the names for sources and throws: one at a time.
        for (ALuint voice : all_voices_) alSourceStop(voice);
#else
        alSourceStopv(ALsizei(all_voices_.size()), all_voices_.data());
#endif
        alDeleteSources(ALsizei(all_voices_.size()), all_voices_.data());
    }
    all_voices_.clear();
    free_voices_.clear();
    voices_made_ = voices_in_use_ = 0;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(AsDevice(device_));
    device_ = context_ = nullptr;
}

std::vector<float> Audio::Render(int frames) {
    std::vector<float> out;
    if (!device_ || options_.loopbackRate <= 0 || frames <= 0) return out;
#ifdef ALC_SOFT_loopback
    auto render = Proc<LPALCRENDERSAMPLESSOFT>(AsDevice(device_), "alcRenderSamplesSOFT");
    if (!render) return out;
    out.resize(std::size_t(frames) * 2);
    std::lock_guard lock(device_mutex_);
    render(AsDevice(device_), out.data(), frames);
#endif
    return out;
}

bool Audio::Reopen() {
    CloseDevice();
    return options_.device && OpenDevice(false);
}

// A device that went away (a headset unplugged) is closed; another is looked for every few
// seconds, and so is one that never opened.
void Audio::WatchConnection() {
    if (device_ && can_watch_connection_) {
        ALCint connected = 1;
        alcGetIntegerv(AsDevice(device_), ALC_CONNECTED, 1, &connected);
        if (!connected) {
            Log("AUDIO", "the audio device went away; sound returns with one");
            CloseDevice();
            retry_timer_ = RETRY_SECONDS;
        }
    }
    if (device_ || !options_.device) return;
    retry_timer_ -= scene_.time.unscaledDeltaTime;
    if (retry_timer_ > 0.0) return;
    retry_timer_ = RETRY_SECONDS;
    if (OpenDevice(false) && reported_failure_) {
        Log("AUDIO", "an audio device is back");
        reported_failure_ = false;
    }
}

// [SECTION] Pausing everything

// Each voice is held rather than the device: the device goes on mixing silence, so what it
// feeds (a recording's file among them) runs on unbroken.
void Audio::PauseAll() {
    if (pause_count_++ > 0 || !device_) return;
    for (AudioSource* s : sources_)
        if (s->al_source_ && s->sent_state_ == AudioSource::State::Playing)
            alSourcePause(s->al_source_);
    for (OneShot& o : one_shots_)
        if (o.al_source) alSourcePause(o.al_source);
}

void Audio::ResumeAll() {
    if (pause_count_ == 0 || --pause_count_ > 0 || !device_) return;
    // A source the game paused or stopped meanwhile is left to the next frame's sync.
    for (AudioSource* s : sources_)
        if (s->al_source_ && s->sent_state_ == AudioSource::State::Playing &&
            s->state_ == AudioSource::State::Playing)
            alSourcePlay(s->al_source_);
    for (OneShot& o : one_shots_)
        if (o.al_source) alSourcePlay(o.al_source);
}

// [SECTION] Voices

unsigned Audio::AcquireVoice(bool oneShot) {
    if (!device_) return 0;
    if (!free_voices_.empty()) {
        const unsigned id = free_voices_.back();
        free_voices_.pop_back();
        ++voices_in_use_;
        return id;
    }
    if (voices_made_ < max_voices_) {
        alGetError();
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() == AL_NO_ERROR) {
            ++voices_made_;
            ++voices_in_use_;
            all_voices_.push_back(id);
            return id;
        }
        max_voices_ = voices_made_;  // the device has no more
    }
    if (oneShot) {
        // The oldest one-shot makes way for the new one.
        for (OneShot& o : one_shots_)
            if (o.al_source && !o.done) {
                const unsigned id = o.al_source;
                alSourceStop(id);
                o.al_source = 0;
                o.done = true;
                return id;
            }
    }
    if (!reported_full_)
        Log("AUDIO", "all {} voices are in use; more sounds stay silent", max_voices_);
    reported_full_ = true;
    return 0;
}

void Audio::ReleaseVoice(unsigned& id) {
    if (!id) return;
    if (device_) {
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
        free_voices_.push_back(id);
        --voices_in_use_;
    }
    id = 0;
}

// With a device; the caller holds it open (main thread, or the worker under device_mutex_).
std::shared_ptr<AlBuffer> Audio::MakeBuffer(const std::vector<std::int16_t>& pcm,
                                            ClipFormat format) {
    auto buffer = std::make_shared<AlBuffer>();
    // A sound that cannot be made plays as silence; the first such failure is said.
    const auto failed = [this](ALenum error) {
        if (!upload_failed_.exchange(true))
            Log("AUDIO", "cannot upload a sound ({}); it and any like it stay silent",
                alGetString(error));
    };
    alGetError();
    alGenBuffers(1, &buffer->id);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        failed(error);
        return nullptr;
    }
    const ALenum layout = format.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer->id, layout, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)),
                 format.sampleRate);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        failed(error);
        alDeleteBuffers(1, &buffer->id);
        return nullptr;
    }
    buffer->life = device_life_;
    return buffer;
}

bool Audio::Upload(AudioClip& clip) {
    if (!clip.ready()) return false;
    if (clip.buffer_ && !clip.buffer_->life.expired()) return true;
    if (clip.samples().empty()) return false;
    clip.buffer_ = MakeBuffer(clip.samples(), clip.format());
    return clip.buffer_ != nullptr;
}

// Samples in hand, or on this device.
bool Audio::Playable(const AudioClip& clip) {
    return clip.ready() &&
           (!clip.samples().empty() || (clip.buffer_ && !clip.buffer_->life.expired()));
}

void Audio::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void Audio::Unregister(AudioSource& source) {
    ReleaseVoice(source.al_source_);
    source.sent_clip_.reset();
    source.sent_state_ = AudioSource::State::Stopped;
    std::erase(sources_, &source);
}

void Audio::Register(AudioListener& listener) {
    std::erase(listeners_, &listener);
    listeners_.push_back(&listener);
}

void Audio::Unregister(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

void Audio::PlayOneShot(std::shared_ptr<AudioClip> clip, float gain) {
    if (!clip) return;
    one_shots_.push_back({std::move(clip), std::clamp(gain, 0.0f, 1.0f)});
}

// [SECTION] Frame

void Audio::OnFrameBegin() {
    ApplyDone();
    QueuePlayed();
    HeardFirst();
}

void Audio::OnFrameEnd() {
    WatchConnection();
    const float dt = allPaused() ? 0.0f : scene_.time.unscaledDeltaTime;
    using DeferFn = void(AL_APIENTRY*)();
    DeferFn defer = nullptr, process = nullptr;
    if (device_ && can_defer_) {
        defer = AlProc<DeferFn>("alDeferUpdatesSOFT");
        process = AlProc<DeferFn>("alProcessUpdatesSOFT");
    }
    if (defer) defer();
    SyncListener();
    for (AudioSource* s : sources_) SyncSource(*s, dt);
    SyncOneShots(dt);
    if (process) process();
}

void Audio::SyncListener() {
    if (!device_ || listeners_.empty()) return;
    const Transform& t = listeners_.back()->transform();
    const Vec3 p = t.position();
    const Vec3 forward = t.rotation() * Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 up = t.rotation() * Vec3(0.0f, 1.0f, 0.0f);
    // OpenAL is right-handed with -z ahead; the game's x grows to the right of +z.
    alListener3f(AL_POSITION, -p.x, p.y, p.z);
    const ALfloat orientation[6] = {-forward.x, forward.y, forward.z, -up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void Audio::SyncSource(AudioSource& s, float dt) {
    using State = AudioSource::State;
    // The clock, which is all there is without a device. A clip still being made for the
    // device holds it at its start, so the sound begins at its beginning.
    const double length = s.clip ? s.clip->length() : 0.0;
    const bool pending = device_ && s.clip && !s.clip->ready();
    if (s.state_ == State::Playing && length > 0.0 && !pending) {
        s.time_ += double(dt) * std::max(0.0f, s.pitch);
        if (s.time_ >= length) {
            if (s.loop) {
                s.time_ = std::fmod(s.time_, length);
            } else if (!s.al_source_) {
                s.state_ = State::Stopped;
                s.time_ = 0.0;
            }
        }
    }
    if (!device_) return;

    const bool audible = s.state_ != State::Stopped && s.clip && Playable(*s.clip);
    if (!audible) {
        if (s.al_source_) ReleaseVoice(s.al_source_);
        s.sent_clip_.reset();
        s.sent_state_ = State::Stopped;
        return;
    }
    if (!s.al_source_) {
        if (s.state_ != State::Playing) return;  // a paused source keeps its place in time_
        s.al_source_ = AcquireVoice(false);
        if (!s.al_source_) return;
        s.sent_clip_.reset();
        s.sent_state_ = State::Stopped;
        s.sent_gain_ = s.sent_pitch_ = -1.0f;
        s.sent_restarts_ = s.restarts_;
        s.sent_loop_ = !s.loop;
        alSourcei(s.al_source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s.al_source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    const ALuint id = s.al_source_;
    if (s.sent_clip_ != s.clip) {
        if (!Upload(*s.clip)) return ReleaseVoice(s.al_source_);
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, ALint(s.clip->buffer_->id));
        s.sent_clip_ = s.clip;
        s.sent_state_ = State::Stopped;
    }
    if (s.sent_loop_ != s.loop) {
        alSourcei(id, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        s.sent_loop_ = s.loop;
    }
    const float gain = std::clamp(s.volume, 0.0f, 1.0f);
    if (gain != s.sent_gain_) {
        alSourcef(id, AL_GAIN, gain);
        s.sent_gain_ = gain;
    }
    const float pitch = std::clamp(s.pitch, MIN_PITCH, MAX_PITCH);
    if (pitch != s.sent_pitch_) {
        alSourcef(id, AL_PITCH, pitch);
        s.sent_pitch_ = pitch;
    }
    if (s.spatial) {
        const Vec3 p = s.transform().position();
        alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(id, AL_POSITION, -p.x, p.y, p.z);
    }
    // While everything is held, nothing new starts.
    if (allPaused()) return;

    if (s.restarts_ != s.sent_restarts_) {
        alSourceStop(id);
        s.sent_state_ = State::Stopped;
        s.sent_restarts_ = s.restarts_;
    }
    if (s.state_ == State::Playing && s.sent_state_ != State::Playing) {
        if (s.sent_state_ == State::Stopped) alSourcef(id, AL_SEC_OFFSET, float(s.time_));
        alSourcePlay(id);
        s.sent_state_ = State::Playing;
    } else if (s.state_ == State::Paused && s.sent_state_ == State::Playing) {
        alSourcePause(id);
        ALfloat offset = 0.0f;
        alGetSourcef(id, AL_SEC_OFFSET, &offset);
        s.time_ = offset;
        s.sent_state_ = State::Paused;
    } else if (s.state_ == State::Playing && !s.loop) {
        ALint state = AL_PLAYING;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            s.state_ = State::Stopped;
            s.time_ = 0.0;
            ReleaseVoice(s.al_source_);
            s.sent_clip_.reset();
            s.sent_state_ = State::Stopped;
        }
    }
}

void Audio::SyncOneShots(float dt) {
    for (OneShot& o : one_shots_) {
        if (o.done) continue;
        if (o.started) o.time += dt;
        if (o.al_source) {
            ALint state = AL_PLAYING;
            alGetSourcei(o.al_source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                ReleaseVoice(o.al_source);
                o.done = true;
            }
            continue;
        }
        if (o.time >= o.clip->length()) {
            o.done = true;
            continue;
        }
        if (device_ && allPaused() && !o.started) continue;  // heard when sound returns
        if (o.started || !device_) {
            o.started = true;
            continue;
        }
        o.started = true;
        if (!Upload(*o.clip)) continue;
        o.al_source = AcquireVoice(true);
        if (!o.al_source) continue;
        alSourcei(o.al_source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(o.al_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcei(o.al_source, AL_LOOPING, AL_FALSE);
        alSourcef(o.al_source, AL_PITCH, 1.0f);
        alSourcef(o.al_source, AL_GAIN, o.gain);
        alSourcei(o.al_source, AL_BUFFER, ALint(o.clip->buffer_->id));
        alSourcePlay(o.al_source);
    }
    std::erase_if(one_shots_, [](const OneShot& o) { return o.done; });
}

// [SECTION] Clips made on the worker

std::shared_ptr<AudioClip> Audio::Generate(std::string name, ClipFormat format, double seconds,
                                           Synthesis make, Making when) {
    auto clip = std::make_shared<AudioClip>(std::move(name), format, seconds);
    if (!options_.device) return clip;  // nobody will hear it
    Job job{clip, make};
    device_only_.emplace_back(clip, std::move(make));
    if (when == Making::WhenPlayed)
        unplayed_.push_back(std::move(job));
    else
        Queue(std::move(job));
    return clip;
}

void Audio::Queue(Job job) {
    if (!device_) {
        waiting_.push_back(std::move(job));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    StartWorker();
    wake_.notify_all();
}

int Audio::clipsPending() const {
    std::lock_guard lock(mutex_);
    return int(waiting_.size() + jobs_.size() + done_.size()) + running_;
}

void Audio::WaitForClips() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return jobs_.empty() && running_ == 0; });
    }
    ApplyDone();
}

void Audio::StartWorker() {
    if (worker_.joinable()) return;
    worker_ = std::jthread([this](std::stop_token stop) { WorkerLoop(stop); });
}

void Audio::WorkerLoop(std::stop_token stop) {
#ifdef __linux__
    // The menu music takes half a second of a core to make, just while the game starts: on a
    // machine of two cores the first frame comes first, and the music follows when it is made.
    constexpr int WORKER_NICENESS = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WORKER_NICENESS);
    pthread_setname_np(pthread_self(), "tt-audio");  // as profilers and top show it
#endif
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The wait says true while jobs remain, even when asked to stop: ask again.
#ifdef __EMSCRIPTEN__
            // Its library's waits take no stop token: the wait looks at the token now and then.
            constexpr auto STOP_CHECK = std::chrono::milliseconds(100);
            while (!wake_.wait_for(lock, STOP_CHECK,
                                   [&] { return !jobs_.empty() || stop.stop_requested(); })) {
            }
            if (stop.stop_requested()) return;
#else
            if (!wake_.wait(lock, stop, [&] { return !jobs_.empty(); }) || stop.stop_requested())
                return;
#endif
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        // The conversion and the upload of a long clip would cost a frame or two: done here.
        Done done{job.clip, AudioClip::ToPcm16(job.make(stop)), nullptr};
        if (!done.pcm.empty()) {
            std::lock_guard lock(device_mutex_);
            if (device_) done.buffer = MakeBuffer(done.pcm, job.clip->format());
        }
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(done));
            --running_;
        }
        idle_.notify_all();
#ifdef __GLIBC__
        // The clip's float samples were freed into this thread's heap, which keeps them.
        malloc_trim(0);
#endif
    }
}

bool Audio::WaitedFor(const AudioClip& clip) const {
    return std::any_of(sources_.begin(), sources_.end(), [&](const AudioSource* s) {
        return s->isPlaying() && s->clip.get() == &clip;
    });
}

// Clips made only when played: a source plays one now.
void Audio::QueuePlayed() {
    for (std::size_t i = 0; i < unplayed_.size();) {
        if (!WaitedFor(*unplayed_[i].clip)) {
            ++i;
            continue;
        }
        Job job = std::move(unplayed_[i]);
        unplayed_.erase(unplayed_.begin() + std::ptrdiff_t(i));
        Queue(std::move(job));
    }
}

// Clips that a playing source waits for go before the rest: the menu's music goes before the
// cars' sounds, and a car that drives before they are made hears its own first.
void Audio::HeardFirst() {
    std::lock_guard lock(mutex_);
    if (jobs_.size() < 2) return;
    std::stable_partition(jobs_.begin(), jobs_.end(),
                          [&](const Job& job) { return WaitedFor(*job.clip); });
}

void Audio::ApplyDone() {
    std::vector<Done> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    for (Done& d : done) {
        if (d.pcm.empty()) continue;
        if (d.buffer && !d.buffer->life.expired()) {
            // The device holds the only copy; a later device gets the clip made again.
            d.clip->frames_ = d.pcm.size() / std::max(1, d.clip->format().channels);
            d.clip->ready_ = true;
            d.clip->samples_.clear();
            d.clip->buffer_ = std::move(d.buffer);
        } else {
            d.clip->SetSamples(std::move(d.pcm));
        }
    }
}

// Clips that lived only on a device now gone wait, silent, to be made again for this one.
void Audio::RemakeDropped() {
    std::erase_if(device_only_, [](const auto& entry) { return entry.first.expired(); });
    for (const auto& [weak, make] : device_only_) {
        auto clip = weak.lock();
        if (!clip->ready() || !clip->samples().empty() || Playable(*clip)) continue;
        clip->ready_ = false;
        clip->buffer_.reset();
        waiting_.push_back({clip, make});
    }
}

}  // namespace tt
