// Voices on OpenAL sources.
#include "engine/audio/openal/openal_device.hpp"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"

namespace engine {

namespace {
// OpenAL refuses a pitch of 0; a tiny one keeps the voice (nearly) still instead.
constexpr float kMinPitch = 1e-3f;
// Blocks a stream decoded inline keeps queued before it goes down to a slice per frame: half a second,
// more than the longest frames of a slow phone (a level's first frame, a tap's searches).
constexpr ALint kInlineLeadBlocks = 2;
}  // namespace

// Until the constructor takes over, the device belongs to this function, so a refused context must
// close it here.
std::unique_ptr<OpenALDevice> OpenALDevice::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        error = "the audio output device refused a context";
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenALDevice>(new OpenALDevice(device, context));
}

// The extension query and the distance model act on the current context, so Use() has to come
// first.
OpenALDevice::OpenALDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    Use();
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    alDistanceModel(AL_NONE);
}

// The order matters: OpenAL refuses to delete a buffer that a source still holds, so all sources
// are stopped, emptied and deleted before the clip and stream buffers go. allSources_ lists pooled
// sources and those in use alike, so the voices need not be searched for them.
OpenALDevice::~OpenALDevice() {
    Use();
    for (ALuint s : allSources_) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    if (!allSources_.empty())
        alDeleteSources(static_cast<ALsizei>(allSources_.size()), allSources_.data());
    for (auto& [id, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    for (auto& [h, v] : voices_) {
        if (v.stream && !v.stream->buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(v.stream->buffers.size()), v.stream->buffers.data());
    }
    // A context should not be current when it is destroyed, and the device can be closed only
    // after its context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// The al functions take no device and work on whichever context is current, so methods call this
// before touching sources or buffers. Asking first avoids a needless switch.
void OpenALDevice::Use() const {
    if (alcGetCurrentContext() != context_)
        alcMakeContextCurrent(context_);
}

// Null for a handle that was never made or is already destroyed; the public methods then do
// nothing or answer false. The pointer holds until that voice is erased, since adding voices to an
// unordered_map does not move the others.
OpenALDevice::Voice* OpenALDevice::Find(VoiceHandle voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const OpenALDevice::Voice* OpenALDevice::Find(VoiceHandle voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// Uploads a clip the first time it is asked for and finds it by clip id afterwards. Returns 0 when
// OpenAL refuses; the failure is not remembered, so the next play tries, and logs, again.
ALuint OpenALDevice::Buffer(const AudioClip& clip) {
    auto it = buffers_.find(clip.id());
    if (it != buffers_.end())
        return it->second;
    // Reading the error clears it, so the check after the upload sees only errors from these
    // calls.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const bool stereo = clip.channels() == 2;
    const auto& samples = clip.samples();
    if (floatBuffers_) {
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(float)), clip.sampleRate());
    } else {
        std::vector<ALshort> pcm(samples.size());
        // Clamping keeps samples beyond full scale from wrapping round in 16 bits: 1.5 becomes
        // 32767, 0.5 becomes 16384 and -1 becomes -32767.
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
            return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
        log::Error("Audio: OpenAL refused the clip " + clip.name());
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.id(), buffer);
    return buffer;
}

// Reuses a pooled source before making a new one. 0, which is never a valid source name, tells the
// caller that none could be had.
ALuint OpenALDevice::AcquireSource() {
    if (!freeSources_.empty()) {
        const ALuint s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
        if (!warnedNoSource_)
            log::Warning("Audio: OpenAL has no more sources; some sounds are dropped");
        warnedNoSource_ = true;
        return 0;
    }
    // Set once per source: ReleaseSource and ApplyParams leave these three alone, so a pooled
    // source still has them.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    allSources_.push_back(s);
    return s;
}

// The stop has to come first, because OpenAL does not let the buffer of a playing or paused source
// be changed. Letting go of the buffer also leaves the pooled source holding no clip.
void OpenALDevice::ReleaseSource(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
}

void OpenALDevice::ApplyParams(ALuint source, const VoiceParams& params, float scale, bool loop) {
    alSourcef(source, AL_GAIN, std::max(0.0f, params.gain * scale));
    alSourcef(source, AL_PITCH, std::max(kMinPitch, params.pitch));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// Handles count up and are not handed out again after a destroy. Indexing the map creates the
// voice with default parameters and no source; Play fetches one when it is first needed.
VoiceHandle OpenALDevice::CreateVoice() {
    const VoiceHandle h = next_++;
    voices_[h];
    return h;
}

// The stream's buffers can be deleted only after StopStream has taken them off the source, and
// before the erase, since Stream does not delete its OpenAL buffers itself.
void OpenALDevice::DestroyVoice(VoiceHandle voice) {
    Voice* v = Find(voice);
    if (!v)
        return;
    Use();
    ReclaimOneShots(*v, true);
    StopStream(*v);
    if (v->main)
        ReleaseSource(v->main);
    if (v->stream && !v->stream->buffers.empty())
        alDeleteBuffers(static_cast<ALsizei>(v->stream->buffers.size()), v->stream->buffers.data());
    voices_.erase(voice);
}

// Unchanged parameters return before any OpenAL call, so setting them every frame costs little.
void OpenALDevice::SetParams(VoiceHandle voice, const VoiceParams& params) {
    Voice* v = Find(voice);
    if (!v || v->params == params)
        return;
    Use();
    v->params = params;
    const bool streaming = v->stream && v->stream->active;
    // A stream loops in its feed and AL_LOOPING stays off for it; on the source it would repeat
    // the few queued blocks instead of the clip.
    if (streaming && v->stream->feed)
        v->stream->feed->SetLoop(params.loop);
    if (v->main)
        ApplyParams(v->main, params, 1.0f, params.loop && !streaming);
    for (const OneShot& o : v->oneShots)
        ApplyParams(o.source, params, o.scale, false);
}

void OpenALDevice::Play(VoiceHandle voice, const std::shared_ptr<const AudioClip>& clip) {
    Voice* v = Find(voice);
    if (!v || !clip)
        return;
    Use();
    // The main source is fetched on the first play and stays with the voice until DestroyVoice. If
    // none is to be had, the voice is left as it was.
    if (!v->main && !(v->main = AcquireSource()))
        return;
    if (clip->streamed()) {
        StartStream(*v, clip);
    } else {
        // The buffer is fetched before anything is stopped, so a clip OpenAL refuses leaves the
        // current sound and the pause as they were.
        const ALuint buffer = Buffer(*clip);
        if (!buffer)
            return;
        // A source cannot take a single buffer while it plays or holds a queue. StopStream returns
        // at once for a voice that never streamed, so the source is stopped here as well.
        StopStream(*v);
        alSourceStop(v->main);
        alSourcei(v->main, AL_BUFFER, static_cast<ALint>(buffer));
        ApplyParams(v->main, v->params, 1.0f, v->params.loop);
        alSourcePlay(v->main);
    }
    if (v->paused) {
        // Starting the main clip ends the pause of the whole voice.
        for (const OneShot& o : v->oneShots)
            alSourcePlay(o.source);
        // A stream started on a paused voice was filled but not played, as FeedStream still saw
        // the pause; with the flag cleared, the next Advance starts it.
        v->paused = false;
    }
}

void OpenALDevice::PlayOneShot(VoiceHandle voice, const std::shared_ptr<const AudioClip>& clip,
                               float volumeScale) {
    Voice* v = Find(voice);
    // A one-shot asked for during suspension is dropped, not kept for later; Play has no such
    // check.
    if (!v || !clip || suspended_)
        return;
    Use();
    const ALuint buffer = Buffer(*clip);
    if (!buffer)
        return;
    const ALuint s = AcquireSource();
    if (!s)
        return;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    ApplyParams(s, v->params, volumeScale, false);
    // The scale is kept beside the source so that SetParams can work out this one-shot's gain
    // anew.
    v->oneShots.push_back({s, volumeScale});
    if (!v->paused)
        alSourcePlay(s);
}

void OpenALDevice::Pause(VoiceHandle voice) {
    Voice* v = Find(voice);
    // A voice with nothing sounding, or one already paused, is left alone, so IsPaused turns true
    // only for a voice that had something to hold. An active stream counts as playing even before
    // its first block.
    if (!v || !IsPlaying(voice))
        return;
    Use();
    if (v->main)
        alSourcePause(v->main);
    for (const OneShot& o : v->oneShots)
        alSourcePause(o.source);
    v->paused = true;
}

void OpenALDevice::Resume(VoiceHandle voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused)
        return;
    Use();
    ALint state = 0;
    if (v->main) {
        alGetSourcei(v->main, AL_SOURCE_STATE, &state);
        // Only a paused source is played: on a stopped one alSourcePlay would start the finished
        // clip over.
        if (state == AL_PAUSED)
            alSourcePlay(v->main);
    }
    for (const OneShot& o : v->oneShots) {
        alGetSourcei(o.source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED || state == AL_INITIAL)
            alSourcePlay(o.source);
    }
    v->paused = false;
}

// Returns every one-shot source to the pool but keeps the main source for the next Play. Clearing
// the pause means that a later Resume does nothing.
void OpenALDevice::Stop(VoiceHandle voice) {
    Voice* v = Find(voice);
    if (!v)
        return;
    Use();
    StopStream(*v);
    if (v->main)
        alSourceStop(v->main);
    ReclaimOneShots(*v, true);
    v->paused = false;
}

bool OpenALDevice::IsPlaying(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    if (!v || v->paused)
        return false;
    // The source of an active stream may be stopped while it waits for blocks, so its state cannot
    // tell; the stream counts as playing until FeedStream or StopStream ends it.
    if (v->stream && v->stream->active)
        return true;
    Use();
    ALint state = 0;
    if (v->main) {
        alGetSourcei(v->main, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
    }
    for (const OneShot& o : v->oneShots) {
        alGetSourcei(o.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
    }
    return false;
}

bool OpenALDevice::IsPaused(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

// Drops finished one-shots, or with `all` every one, whatever its state. The source is released
// inside the predicate, which runs once per element, so each goes back to the pool exactly once.
void OpenALDevice::ReclaimOneShots(Voice& v, bool all) {
    std::erase_if(v.oneShots, [&](const OneShot& o) {
        ALint state = 0;
        alGetSourcei(o.source, AL_SOURCE_STATE, &state);
        if (!all && (state == AL_PLAYING || state == AL_PAUSED || (v.paused && state == AL_INITIAL)))
            return false;
        ReleaseSource(o.source);
        return true;
    });
}

// The buffers are made at the voice's first stream and reused by later ones, while each start gets
// a new feed. If OpenAL gives no buffers, v.stream stays null and the main clip is silent.
void OpenALDevice::StartStream(Voice& v, const std::shared_ptr<const AudioClip>& clip) {
    StopStream(v);
    if (!v.stream) {
        auto stream = std::make_unique<Stream>();
        alGetError();
        stream->buffers.resize(StreamFeed::kBlocksAhead + 1);
        alGenBuffers(static_cast<ALsizei>(stream->buffers.size()), stream->buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            log::Error("Audio: OpenAL gave no buffers to stream " + clip->name());
            return;
        }
        stream->freeBuffers = stream->buffers;
        v.stream = std::move(stream);
    }
    v.stream->feed = std::make_unique<StreamFeed>(clip, v.params.loop, backgroundDecoding_);
    v.stream->active = true;
    ApplyParams(v.main, v.params, 1.0f, false);
    // Filling right away lets a stream decoded inline start within this call instead of at the
    // next Advance.
    FeedStream(v);
}

// Marking all buffers free is right only because the source has just dropped its queue. The Stream
// outlives its feed, so on a voice that streamed earlier this also stops a plain clip on the main
// source.
void OpenALDevice::StopStream(Voice& v) {
    if (!v.stream)
        return;
    if (v.main) {
        alSourceStop(v.main);
        alSourcei(v.main, AL_BUFFER, 0);  // a stopped source lets go of its whole queue
    }
    v.stream->freeBuffers = v.stream->buffers;
    v.stream->feed.reset();
    v.stream->active = false;
}

// Runs once from StartStream and then from every Advance: takes back played buffers, refills and
// queues them, then either ends the stream or makes sure the source runs.
void OpenALDevice::FeedStream(Voice& v) {
    Stream* s = v.stream.get();
    if (!s || !s->active || !s->feed || !v.main)
        return;
    ALint processed = 0;
    alGetSourcei(v.main, AL_BUFFERS_PROCESSED, &processed);
    // Played buffers must leave the queue before the source is started again, or a source that ran
    // dry would play the old blocks once more.
    for (; processed > 0; --processed) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.main, 1, &b);
        s->freeBuffers.push_back(b);
    }
    const AudioClip& clip = s->feed->Clip();
    const bool stereo = clip.channels() == 2;
    // Without a decoder thread every block is decoded here, a slice per frame, and whole blocks at once
    // only while less than kInlineLeadBlocks is queued: at the start, or after the frame loop stalled.
    ALint queued = 0;
    alGetSourcei(v.main, AL_BUFFERS_QUEUED, &queued);
    const bool inlineDecoding = !s->feed->background();
    std::vector<float> block;
    std::vector<ALshort> pcm;
    // The first round always asks the feed, so inline decoding moves on by at least one slice per
    // call. From an empty queue it goes on until two blocks are queued; with two already waiting
    // it stops after one round.
    for (bool sliced = false; !s->freeBuffers.empty(); sliced = true) {
        if (inlineDecoding && sliced && queued >= kInlineLeadBlocks)
            break;
        // With a decoder thread, no block means none is ready yet or the clip is over, and either
        // way the loop leaves without waiting. Inline it may only mean that the block is still
        // unfinished.
        if (!s->feed->Next(block)) {
            if (inlineDecoding && !s->feed->ended())
                continue;  // a slice went into the next block
            break;
        }
        const ALuint b = s->freeBuffers.back();
        if (floatBuffers_) {
            alBufferData(b, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, block.data(),
                         static_cast<ALsizei>(block.size() * sizeof(float)), clip.sampleRate());
        } else {
            pcm.resize(block.size());
            std::transform(block.begin(), block.end(), pcm.begin(), [](float x) {
                return static_cast<ALshort>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
            });
            alBufferData(b, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate());
        }
        alSourceQueueBuffers(v.main, 1, &b);
        s->freeBuffers.pop_back();
        ++queued;
    }
    ALint state = 0;
    alGetSourcei(v.main, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(v.main, AL_SOURCE_STATE, &state);
    // The feed ends before the sound does, so the stream is closed only when the last queued
    // buffer has been played and taken back. The error is copied first because StopStream destroys
    // the feed.
    if (queued == 0 && s->feed->ended()) {
        if (const std::string error = s->feed->error(); !error.empty())
            log::Error("Audio: " + error);
        StopStream(v);
        return;
    }
    // Start, or go on after the queue ran dry (a long stall of the frame loop).
    if (!v.paused && queued > 0 && state != AL_PLAYING && state != AL_PAUSED)
        alSourcePlay(v.main);
}

void OpenALDevice::SetSuspended(bool suspended) {
    if (suspended == suspended_)
        return;
    suspended_ = suspended;
    Use();
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
        const char* name = suspended ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
        // If the function cannot be found, control falls through to muting the listener below.
        if (auto call = reinterpret_cast<void(ALC_APIENTRY*)(ALCdevice*)>(alcGetProcAddress(device_, name))) {
            call(device_);
            return;
        }
    }
    alListenerf(AL_GAIN, suspended ? 0.0f : 1.0f);
}

// The seconds are not used, as OpenAL keeps its own time. Paused voices are fed too, so their
// queue is full when they resume. A stream needs this call regularly, or its queue runs dry.
void OpenALDevice::Advance(double) {
    Use();
    for (auto& [h, v] : voices_) {
        ReclaimOneShots(v, false);
        FeedStream(v);
    }
}

}  // namespace engine
