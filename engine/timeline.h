#pragma once
// The timeline of a layout: a length in frames (60 a second), named frame ranges and keyframe tracks
// that move, scale, turn, fade or show the named descendants of the node it runs on.
//
// A timeline is an action that never ends: run it on the layout's root (root->runAction(timeline)) and
// it lives there until the root is removed. A new timeline holds frame 0, paused. Playing the range
// from..to starts at from and reaches to exactly (to - from) / 60 s later; played once it then stops
// there, looped it goes on from from. Each time the range reaches to, the last-frame callback runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/action.h"

namespace engine {

struct TimelineTrack {
    enum class Property { Position, Scale, Rotation, Opacity, Visible };
    struct Key {
        int frame;
        float x;  // the value (visible: 0 or 1)
        float y;  // the second value of position and scale
    };
    std::string node;  // path below the timeline's target, "/" between names
    Property property = Property::Position;
    std::vector<Key> keys;  // ascending frames
};

struct TimelineData {
    int frames = 0;  // the last frame; frames run 0..frames
    std::map<std::string, std::pair<int, int>> ranges;
    std::vector<TimelineTrack> tracks;
};

class Timeline : public Action {
public:
    static constexpr int kFrameRate = 60;

    // Null data gives an empty timeline of 0 frames.
    static Timeline* create(std::shared_ptr<const TimelineData> data = nullptr) {
        return makeObject<Timeline>(std::move(data));
    }
    bool init(std::shared_ptr<const TimelineData> data);

    // Plays from..to; a range that leaves the timeline is logged and played as asked.
    void gotoFrameAndPlay(int from, int to, bool loop);
    // Plays from..the last frame.
    void gotoFrameAndPlay(int from, bool loop) { gotoFrameAndPlay(from, getDuration(), loop); }
    // Plays a named range; a missing name is logged (and counted in strict mode) and changes nothing.
    bool play(const std::string& range, bool loop);
    // Shows frame and holds it.
    void gotoFrameAndPause(int frame);
    void pause();
    // Goes on from the current frame towards the end of the current range.
    void resume();

    int getCurrentFrame() const { return current_; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int getDuration() const { return data_->frames; }
    // The range being played (or last played); 0..the last frame before any play.
    int getStartFrame() const { return from_; }
    int getEndFrame() const { return to_; }
    bool hasRange(const std::string& name) const { return data_->ranges.count(name) != 0; }
    const TimelineData& data() const { return *data_; }

    // Runs each time the played range reaches its last frame (every cycle when looping).
    void setLastFrameCallFunc(std::function<void()> fn) { lastFrame_ = std::move(fn); }
    void clearLastFrameCallFunc() { lastFrame_ = nullptr; }

    // --- Action
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    // Same frames, ranges, tracks, position and play state; no callback.
    Timeline* clone() const override;

private:
    void startClock();
    void advance();
    void showFrame(int frame);
    void applyTracks();

    std::shared_ptr<const TimelineData> data_;
    std::function<void()> lastFrame_;
    int from_ = 0;
    int to_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    double position_ = 0;  // in frames, may lie between frames
    int current_ = 0;
    // The first step after a play or resume counts only the time since that call.
    bool fresh_ = false;
    double startedAt_ = 0;
    unsigned generation_ = 0;  // bumped by every play, pause and goto
};

}  // namespace engine
