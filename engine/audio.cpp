#include "engine/audio.h"

#include <algorithm>
#include <map>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {
namespace {

struct Sound {
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
    double playedBefore = 0;  // seconds played up to the last pause
    double since = 0;         // when it last started or resumed
};

struct AudioStateData {
    std::map<int, Sound> sounds;
    std::vector<PlayedSound> played;
    int nextId = 0;
};

AudioStateData& data() {
    static AudioStateData d;
    return d;
}

constexpr std::size_t kSoundsBeforeSweep = 64;

double now() { return Director::instance().totalTime(); }

float clampVolume(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0

double elapsed(const Sound& s, double t) {
    double running = s.paused ? 0.0 : std::max(0.0, t - s.since);
    return s.playedBefore + running;
}

// Frame times are sums of float steps, so "exactly the nominal length" allows for their rounding.
bool ended(const Sound& s, double t) { return !s.loop && elapsed(s, t) >= AudioEngine::kNominalLength - 1e-6; }

// The live sound with this id, or null; a sound found to have ended is dropped.
Sound* find(int id) {
    auto& sounds = data().sounds;
    auto it = sounds.find(id);
    if (it == sounds.end()) return nullptr;
    if (ended(it->second, now())) {
        sounds.erase(it);
        return nullptr;
    }
    return &it->second;
}

void dropEnded() {
    double t = now();
    std::erase_if(data().sounds, [t](const auto& kv) { return ended(kv.second, t); });
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (file.empty()) {
        TC_WARN("audio: play2d without a file name");
        return kInvalidId;
    }
    auto& d = data();
    int id = d.nextId++;
    Sound s;
    s.loop = loop;
    s.volume = clampVolume(volume);
    s.since = now();
    // Sounds that ended and that nobody asked about again would otherwise stay for ever.
    if (d.sounds.size() >= kSoundsBeforeSweep) dropEnded();
    d.sounds[id] = s;
    // The record keeps the recent plays only, so a long session does not grow with every cue.
    if (d.played.size() >= 2 * AudioEngine::kPlayedKept)
        d.played.erase(d.played.begin(), d.played.end() - static_cast<long>(AudioEngine::kPlayedKept));
    d.played.push_back({file, loop, s.volume, id});
    return id;
}

void AudioEngine::stop(int id) { data().sounds.erase(id); }

void AudioEngine::stopAll() { data().sounds.clear(); }

void AudioEngine::pauseAll() {
    dropEnded();
    double t = now();
    for (auto& [id, s] : data().sounds) {
        if (s.paused) continue;
        s.playedBefore = elapsed(s, t);
        s.paused = true;
    }
}

void AudioEngine::resumeAll() {
    double t = now();
    for (auto& [id, s] : data().sounds) {
        if (!s.paused) continue;
        s.paused = false;
        s.since = t;
    }
}

AudioState AudioEngine::getState(int id) {
    const Sound* s = find(id);
    if (!s) return AudioState::Error;
    return s->paused ? AudioState::Paused : AudioState::Playing;
}

void AudioEngine::setVolume(int id, float volume) {
    if (Sound* s = find(id)) s->volume = clampVolume(volume);
}

float AudioEngine::getVolume(int id) {
    const Sound* s = find(id);
    return s ? s->volume : 0.0f;
}

const std::vector<PlayedSound>& AudioEngine::played() { return data().played; }

void AudioEngine::clear() {
    auto& d = data();
    d.sounds.clear();
    d.played.clear();
    d.nextId = 0;
}

}  // namespace engine
