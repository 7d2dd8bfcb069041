// Play cursors moved on with time.
#include "engine/audio/null_audio_device.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Tracks playback without rendering sound: each playing clip has a cursor in seconds, which
// Advance moves by time times pitch, and the clip ends when the cursor reaches its length. The
// other calls only change flags and cursors in a table keyed by handle. An unknown handle is
// ignored, or reads as not playing, not paused and zero.
VoiceHandle NullAudioDevice::CreateVoice() {
    const VoiceHandle h = next_++;
    voices_[h];
    return h;
}

void NullAudioDevice::DestroyVoice(VoiceHandle voice) {
    voices_.erase(voice);
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceHandle voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceHandle voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioDevice::SetParams(VoiceHandle voice, const VoiceParams& params) {
    if (Voice* v = Find(voice))
        v->params = params;
}

void NullAudioDevice::Play(VoiceHandle voice, const std::shared_ptr<const AudioClip>& clip) {
    Voice* v = Find(voice);
    if (!v || !clip)
        return;
    v->main = Cursor{clip, 0};
    v->mainPlaying = true;
    // The pause flag covers the whole voice, so paused one-shots go on as well.
    v->paused = false;
}

void NullAudioDevice::PlayOneShot(VoiceHandle voice, const std::shared_ptr<const AudioClip>& clip, float) {
    Voice* v = Find(voice);
    // Only one-shots are dropped during a hold; Play still sets its cursor, which waits at 0 until
    // Advance moves again.
    if (!v || !clip || suspended_)
        return;
    v->oneShots.push_back(Cursor{clip, 0});
}

void NullAudioDevice::Pause(VoiceHandle voice) {
    // An idle voice is not marked paused, so IsPaused is true only when there is something to
    // resume.
    if (Voice* v = Find(voice))
        v->paused = v->mainPlaying || !v->oneShots.empty();
}

void NullAudioDevice::Resume(VoiceHandle voice) {
    if (Voice* v = Find(voice))
        v->paused = false;
}

void NullAudioDevice::Stop(VoiceHandle voice) {
    if (Voice* v = Find(voice)) {
        v->mainPlaying = false;
        v->paused = false;
        v->main.position = 0;
        v->oneShots.clear();
    }
}

bool NullAudioDevice::IsPlaying(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused && (v->mainPlaying || !v->oneShots.empty());
}

bool NullAudioDevice::IsPaused(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

void NullAudioDevice::Advance(double seconds) {
    if (seconds <= 0 || suspended_)
        return;
    for (auto& [handle, v] : voices_) {
        if (v.paused)
            continue;
        // A negative pitch counts as 0: the cursor stands still and the voice still reports
        // playing.
        const double step = seconds * std::max(0.0f, v.params.pitch);
        if (v.mainPlaying) {
            const double length = v.main.clip->length();
            v.main.position += step;
            if (v.main.position >= length) {
                // A clip of zero length ends even when looping, since fmod by 0 would give NaN.
                if (v.params.loop && length > 0) {
                    // Keeps the overshoot so the loop stays in time: in a 2 s clip, 1.9 + 0.25 =
                    // 2.15 wraps to 0.15. A step longer than several loops wraps correctly too.
                    v.main.position = std::fmod(v.main.position, length);
                } else {
                    v.mainPlaying = false;
                    v.main.position = 0;
                }
            }
        }
        for (Cursor& c : v.oneShots)
            c.position += step;
        // One-shots ignore the loop flag. Finished ones must leave the list, because IsPlaying
        // takes a non-empty list as sound.
        std::erase_if(v.oneShots, [](const Cursor& c) { return c.position >= c.clip->length(); });
    }
}

double NullAudioDevice::MainPosition(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v ? v->main.position : 0.0;
}

int NullAudioDevice::OneShotCount(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<int>(v->oneShots.size()) : 0;
}

}  // namespace engine
