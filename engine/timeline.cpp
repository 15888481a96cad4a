/*
 * Plays keyframe tracks onto a target node and its descendants, with the playhead kept in
 * fractional frames. Each step turns seconds into frames, then shows either the frame reached or
 * the end of the range, followed by the callback and, when looping, the next cycle. Showing a
 * frame stores its whole number and writes the track values to the nodes. Calls that start, stop
 * or move playback raise a counter, which tells a running step that a callback has taken over.
 */
#include "engine/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
constexpr double kFrameEpsilon = 1e-4;  // absorbs the rounding of many 1/60 s steps
constexpr int kMaxCyclesPerStep = 100000;

// Needs at least one key, in ascending frames. Outside the keys the nearest end value holds;
// between them it interpolates: 0 at frame 10 and 100 at frame 20 give 50 at frame 15, or 0 when
// stepped.
float valueAt(const std::vector<TimelineTrack::Key>& keys, int frame, bool stepped, bool second) {
    auto pick = [second](const TimelineTrack::Key& k) { return second ? k.y : k.x; };
    if (frame <= keys.front().frame) return pick(keys.front());
    if (frame >= keys.back().frame) return pick(keys.back());
    // The two checks above ensure a key on both sides, with prev->frame <= frame < next->frame, so
    // the division below never has a zero divisor.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const TimelineTrack::Key& k) { return f < k.frame; });
    auto prev = next - 1;
    if (stepped) return pick(*prev);
    float t = static_cast<float>(frame - prev->frame) / static_cast<float>(next->frame - prev->frame);
    return pick(*prev) + (pick(*next) - pick(*prev)) * t;
}
}  // namespace

bool Timeline::init(std::shared_ptr<const TimelineData> data) {
    // Null is replaced here because the other methods use data_ without a check.
    data_ = data ? std::move(data) : std::make_shared<const TimelineData>();
    from_ = 0;
    to_ = data_->frames;
    return true;
}

void Timeline::startClock() {
    fresh_ = true;
    startedAt_ = Director::instance().totalTime();
}

void Timeline::gotoFrameAndPlay(int from, int to, bool loop) {
    if (from < 0 || to < from || to > data_->frames)
        TC_WARN("timeline: range %d..%d outside its frames 0..%d", from, to, data_->frames);
    // Only the low side is corrected: -5..-2 becomes 0..0, while an end past the last frame stays.
    from = std::max(0, from);
    to = std::max(from, to);
    ++generation_;
    from_ = from;
    to_ = to;
    loop_ = loop;
    playing_ = true;
    position_ = from;
    startClock();
    showFrame(from);
}

bool Timeline::play(const std::string& range, bool loop) {
    auto it = data_->ranges.find(range);
    if (it == data_->ranges.end()) {
        Layout::lookupFailed("timeline has no range \"" + printable(range) + "\"");
        return false;
    }
    gotoFrameAndPlay(it->second.first, it->second.second, loop);
    return true;
}

void Timeline::gotoFrameAndPause(int frame) {
    ++generation_;
    // There is no upper limit; past its last key a track holds that key's value. The range stays
    // as it was, so a later resume heads for its old end.
    frame = std::max(0, frame);
    playing_ = false;
    position_ = frame;
    showFrame(frame);
}

void Timeline::pause() {
    ++generation_;
    playing_ = false;
}

void Timeline::resume() {
    if (playing_) return;
    if (position_ >= to_ && !loop_) return;  // nothing left to play
    ++generation_;
    // A looping timeline held past its range restarts at the end, so its next step finishes that
    // cycle.
    position_ = std::min(position_, static_cast<double>(to_));
    playing_ = true;
    startClock();
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Frames chosen before there was a target were only stored, so the nodes get their values now
    // instead of at the first step.
    applyTracks();
}

void Timeline::step(float dt) {
    if (!playing_) return;
    double seconds = dt;
    if (fresh_) {
        fresh_ = false;
        // dt may cover time from before the play call. If play came 0.01 s ago and dt is 0.016,
        // only 0.01 s counts.
        seconds = std::clamp(Director::instance().totalTime() - startedAt_, 0.0, seconds);
    }
    position_ += seconds * kFrameRate;
    advance();
}

void Timeline::advance() {
    Ref<Timeline> keep(this);  // a callback may remove the root and with it this timeline
    unsigned generation = generation_;
    // One long step runs the callback once per cycle: looping 0..6 with the position at 30 reaches
    // the end five times and lands on 0.
    for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
        if (position_ + kFrameEpsilon < to_) {
            showFrame(static_cast<int>(std::floor(position_ + kFrameEpsilon)));
            return;
        }
        showFrame(to_);
        int length = to_ - from_;
        // An empty range stops even when looping, since subtracting a length of 0 would never
        // bring the position below the end.
        if (!loop_ || length == 0) {
            playing_ = false;
            position_ = to_;
        } else {
            // Keeps the overshoot so that loops do not drift: in 10..40, position 42 becomes 12.
            position_ -= length;
        }
        if (lastFrame_) {
            auto fn = lastFrame_;  // the callback may replace itself
            fn();
        }
        // The state was settled before the callback, so whatever the callback set stands. If it
        // started another range, this step must not advance that one too.
        if (!playing_ || generation != generation_) return;
    }
    // A looped range far shorter than one step: drop the cycles left over.
    position_ = from_;
}

void Timeline::showFrame(int frame) {
    current_ = frame;
    applyTracks();
}

void Timeline::applyTracks() {
    if (!target_) return;
    for (const auto& track : data_->tracks) {
        if (track.keys.empty()) continue;
        // Looked up afresh for each frame, so no pointer to a removed node is kept.
        Node* node = track.node.empty() ? target_ : Layout::findByPath(target_, track.node);
        if (!node) continue;  // the game may have removed it
        using P = TimelineTrack::Property;
        // Interpolated visibility would be non-zero between keys 0 and 1 and show the node too
        // early.
        bool stepped = track.property == P::Visible;
        float x = valueAt(track.keys, current_, stepped, false);
        switch (track.property) {
            case P::Position:
                node->setPosition(x, valueAt(track.keys, current_, false, true));
                break;
            case P::Scale:
                node->setScale(x, valueAt(track.keys, current_, false, true));
                break;
            case P::Rotation:
                node->setRotation(x);
                break;
            case P::Opacity:
                // Clamped before the cast, which would otherwise wrap 256 to 0.
                node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L)));
                break;
            case P::Visible:
                node->setVisible(x != 0);
                break;
        }
    }
}

Timeline* Timeline::clone() const {
    Timeline* t = create(data_);
    if (!t) return nullptr;
    t->from_ = from_;
    t->to_ = to_;
    t->loop_ = loop_;
    t->playing_ = playing_;
    t->position_ = position_;
    t->current_ = current_;
    // The copy gets its own start time, so its first step leaves out time from before the cloning.
    if (playing_) t->startClock();
    return t;
}

}  // namespace engine
