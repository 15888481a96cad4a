#pragma once
// The audio engine stand-in. No sound files exist, so nothing is heard: every sound is kept by id with
// its state, and a non-looped sound ends after a nominal length of simulated time (the Director's
// totalTime, read when asked; time paused does not count). Everything played is recorded for tests.
// Game thread only.
#include <string>
#include <vector>

namespace engine {

enum class AudioState {
    Error = -1,  // also an unknown id or a sound that has ended
    None = Error,
    Playing,
    Paused,
};

struct PlayedSound {
    std::string file;
    bool loop;
    float volume;
    int id;
    bool operator==(const PlayedSound&) const = default;
};

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    static constexpr double kNominalLength = 1.0;

    // Ids start at 0 and increase; an empty file name gives kInvalidId. Volume is clamped to 0..1.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();
    static AudioState getState(int id);
    static void setVolume(int id, float volume);
    // 0 for an unknown id.
    static float getVolume(int id);
    static void preload(const std::string&) {}

    // The recent successful play2d calls, in order: at least the last kPlayedKept of them.
    static constexpr std::size_t kPlayedKept = 1000;
    static const std::vector<PlayedSound>& played();
    // Back to a fresh process: no sounds, no record, ids from 0.
    static void clear();
};

}  // namespace engine
