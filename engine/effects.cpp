/*
 * Nodes and shader objects that keep their state as data: progress, trails, emission time,
 * animation tracks, canvas passes and uniforms. The init methods check their arguments first and
 * return false on what they cannot accept, while a missing or unreadable descriptor file is only
 * logged and leaves defaults in place. The timed nodes call scheduleUpdate in onEnter and then
 * move their own clocks by the dt passed to update. Skeleton tracks do most of the work:
 * setAnimation and addAnimation fill a track, and advanceTrack spends the frame's time on it,
 * calling the completion listener on the way. A render texture instead collects draws between
 * begin and end in a list it shares with its sprite.
 */
#include "engine/effects.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {

namespace {

constexpr double kEpsilon = 1e-6;  // absorbs the rounding of many 1/60 s steps

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Text that does not parse gives a null pointer, which callers test. The length is passed along,
// so parsing does not depend on a terminating zero.
JsonPtr parseJson(const std::string& text) { return JsonPtr(cJSON_ParseWithLength(text.data(), text.size()), &cJSON_Delete); }

// The first number after the word "duration" in free text ("duration 2", "duration = 2", or the word as
// a key with the number in the next element).
std::optional<double> durationInText(const std::string& text) {
    std::size_t at = text.find("duration");
    if (at == std::string::npos) return std::nullopt;
    // Skips the 8 letters of the word, then looks at most 64 characters on for a sign, digit or
    // point. In "duration = 2" the scan starts at 8 and stops at 11, on the 2.
    std::size_t i = at + 8;
    std::size_t limit = std::min(text.size(), i + 64);
    while (i < limit && std::string_view("-+0123456789.").find(text[i]) == std::string_view::npos) ++i;
    if (i >= limit) return std::nullopt;
    // from_chars takes a leading minus but no plus, so "+5" would otherwise fail.
    if (text[i] == '+') ++i;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    // A lone sign or point, or a number beyond the range of double, yields no value instead of a
    // misleading 0.
    if (ec != std::errc() || end == text.data() + i) return std::nullopt;
    return v;
}

// A sprite frame wins over a file name; a sprite with neither adds nothing.
void describeSprite(const Sprite* s, std::string& out) {
    if (!s) return;
    if (s->getSpriteFrame())
        out += " frame=" + dumpQuoted(s->getSpriteFrameName());
    else if (!s->getFileName().empty())
        out += " file=" + dumpQuoted(s->getFileName());
}

}  // namespace

// --- ProgressTimer

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite) {
        TC_ERROR("progress timer: no sprite");
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

// Null keeps both the earlier sprite and its size. The size is taken once, at this call.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    sprite_ = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percent) {
    // NaN has to be caught before the clamp: its comparisons are all false, so clamp would hand it
    // back unchanged. Infinity needs no such care and ends as 100.
    percentage_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::describe(std::string& out) const {
    Node::describe(out);
    out += formatText(" progress=%s percent=%g", type_ == Type::Radial ? "radial" : "bar",
                      static_cast<double>(percentage_));
    if (type_ == Type::Bar)
        out += formatText(" midpoint=(%g,%g) rate=(%g,%g)", static_cast<double>(midpoint_.x),
                          static_cast<double>(midpoint_.y), static_cast<double>(barChangeRate_.x),
                          static_cast<double>(barChangeRate_.y));
    if (reverse_) out += " reverse";
    describeSprite(sprite_.get(), out);
}

// --- MotionStreak

bool MotionStreak::init(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                        const std::string& textureFile) {
    // Written as a negated comparison so that NaN is refused too. An infinite fade time is refused
    // because no point would ever grow old enough to be dropped.
    if (!(fadeSeconds > 0) || !std::isfinite(fadeSeconds)) {
        TC_ERROR("motion streak: fade time must be > 0 (got %g)", static_cast<double>(fadeSeconds));
        return false;
    }
    fade_ = fadeSeconds;
    // A negative or non-finite minimum becomes 0, which means that any movement at all records a
    // point.
    minSegment_ = std::isfinite(minSegment) ? std::max(0.0f, minSegment) : 0.0f;
    stroke_ = std::isfinite(strokeWidth) ? std::max(0.0f, strokeWidth) : 0.0f;
    texture_ = textureFile;
    setColor(color);
    return true;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    // Points are stored in time order, so checking the front until one is young enough finds all
    // the expired ones. With a fade of 0.5, a point recorded at 1.0 goes when the clock reaches
    // 1.5.
    time_ += dt;
    while (!points_.empty() && time_ - points_.front().time + kEpsilon >= fade_) points_.pop_front();
    const Vec2& p = getPosition();
    // Expiry comes first, so a node that stands still loses its last point and gets a fresh one
    // here in the same frame. The trail therefore holds at least one point after every update.
    if (points_.empty()) {
        points_.push_back({p, time_});
        return;
    }
    float moved = p.distance(points_.back().position);
    // The distance runs from the last recorded point, not from the last frame, so slow movement
    // adds up: at 1 unit per frame along a line and a minimum of 3, every third frame records. The
    // test for moved > 0 stops a resting node from adding points when the minimum is 0.
    if (moved > 0 && moved >= minSegment_) points_.push_back({p, time_});
}

void MotionStreak::describe(std::string& out) const {
    Node::describe(out);
    out += formatText(" fade=%g minSeg=%g stroke=%g texture=%s points=%zu", static_cast<double>(fade_),
                      static_cast<double>(minSegment_), static_cast<double>(stroke_), dumpQuoted(texture_).c_str(),
                      points_.size());
    if (isAdditive()) out += " additive";
}

// --- ParticleSystem

bool ParticleSystem::init(const std::string& file) {
    if (file.empty()) {
        TC_ERROR("particle system: empty file name");
        return false;
    }
    file_ = file;
    // A missing descriptor is not a failure: the system is still created and keeps
    // kDefaultDuration.
    std::optional<std::string> text = Files::instance().readAll(file);
    if (!text) {
        TC_INFO("particle system '%s': no descriptor, duration %g s", printable(file).c_str(),
                static_cast<double>(kDefaultDuration));
        return true;
    }
    std::optional<double> found;
    // The free-text search runs only when the text is not JSON. Valid JSON without a numeric
    // "duration" leaves found empty and ends in the warning below. cJSON_IsNumber accepts the null
    // of a missing key and answers false.
    if (JsonPtr root = parseJson(*text)) {
        const cJSON* d = cJSON_IsObject(root.get()) ? cJSON_GetObjectItemCaseSensitive(root.get(), "duration") : nullptr;
        if (cJSON_IsNumber(d)) found = d->valuedouble;
    } else {
        found = durationInText(*text);
    }
    if (!found || !std::isfinite(*found)) {
        TC_WARN("particle system '%s': no readable duration, using %g s", printable(file).c_str(),
                static_cast<double>(kDefaultDuration));
        return true;
    }
    // Goes through setDuration so that any negative number in the descriptor turns into
    // kDurationForever.
    setDuration(static_cast<float>(*found));
    return true;
}

// NaN leaves the duration as it was, and -0.5 is stored as -1. Zero is a valid duration: an active
// system then stops at its next update.
void ParticleSystem::setDuration(float seconds) {
    if (std::isnan(seconds)) return;
    duration_ = seconds < 0 ? kDurationForever : seconds;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (active_ && duration_ >= 0) {
        elapsed_ += dt;
        if (elapsed_ + kEpsilon >= duration_) active_ = false;
    } else if (active_) {
        elapsed_ += dt;
    }
    // Stands outside the branches above so that a system halted by stopSystem also leaves, at its
    // next update. Removal is the last step, so no member is touched after the node has left its
    // parent.
    if (!active_ && autoRemove_) removeFromParent();
}

void ParticleSystem::describe(std::string& out) const {
    Node::describe(out);
    out += " file=" + dumpQuoted(file_);
    if (isForever())
        out += " duration=forever";
    else
        out += formatText(" duration=%g", static_cast<double>(duration_));
    out += active_ ? " active" : " stopped";
    if (autoRemove_) out += " autoRemove";
}

// --- SkeletonAnimation

std::string SkeletonAnimation::descriptorNameFor(const std::string& skeletonFile) {
    std::size_t slash = skeletonFile.find_last_of('/');
    // Start of the bare file name. A dot before it belongs to a directory: for "a.b/hero" the dot
    // is at 1 and the base at 4, so the result is "a.b/hero.json".
    std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = skeletonFile.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    bool hasExtension = dot != std::string::npos && dot > base;
    return (hasExtension ? skeletonFile.substr(0, dot) : skeletonFile) + ".json";
}

bool SkeletonAnimation::init(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    if (skeletonFile.empty()) {
        TC_ERROR("skeleton: empty skeleton file name");
        return false;
    }
    skeleton_ = skeletonFile;
    atlas_ = atlasFile;
    // Zero, negative, NaN and infinite scales all fall back to 1.
    scale_ = (scale > 0 && std::isfinite(scale)) ? scale : 1.0f;
    // Needs skeleton_ set, since the descriptor's name is derived from it. It reports no failure:
    // without a descriptor init still succeeds, but setAnimation and addAnimation then refuse
    // every name.
    loadDescriptor();
    return true;
}

void SkeletonAnimation::loadDescriptor() {
    std::string name = descriptorNameFor(skeleton_);
    std::optional<std::string> text = Files::instance().readAll(name);
    if (!text) {
        TC_INFO("skeleton '%s': no descriptor '%s', no animations known", printable(skeleton_).c_str(),
                printable(name).c_str());
        return;
    }
    JsonPtr root = parseJson(*text);
    // The cJSON type checks answer false for null, so text that does not parse, a root that is no
    // object and a missing key all reach the one warning below.
    const cJSON* anims = cJSON_IsObject(root.get()) ? cJSON_GetObjectItemCaseSensitive(root.get(), "animations") : nullptr;
    if (!cJSON_IsObject(anims)) {
        TC_WARN("skeleton descriptor '%s': no \"animations\" object", printable(name).c_str());
        return;
    }
    const cJSON* a = nullptr;
    cJSON_ArrayForEach(a, anims) {
        if (!a->string) continue;
        // The negated comparison also rejects NaN. A rejected entry enters neither order_ nor
        // durations_, so both hold the same names and indices count accepted animations only.
        if (!cJSON_IsNumber(a) || !(a->valuedouble >= 0) || !std::isfinite(a->valuedouble)) {
            TC_WARN("skeleton descriptor '%s': animation '%s' has no valid duration", printable(name).c_str(),
                    printable(a->string).c_str());
            continue;
        }
        // A name listed twice keeps its first place and takes the later duration.
        if (durations_.count(a->string)) {
            TC_WARN("skeleton descriptor '%s': animation '%s' is listed twice", printable(name).c_str(),
                    printable(a->string).c_str());
        } else {
            order_.push_back(a->string);
        }
        durations_[a->string] = static_cast<float>(a->valuedouble);
    }
}

std::string SkeletonAnimation::getAnimationName(int index) const {
    if (index < 0 || index >= getAnimationCount()) return "";
    return order_[static_cast<std::size_t>(index)];
}

float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    auto it = durations_.find(name);
    // An animation listed with length 0 gives the same result as an unknown one; hasAnimation
    // tells them apart.
    return it == durations_.end() ? 0.0f : it->second;
}

// Resets the track's clock but leaves queue and headStartsAt alone. As headStartsAt is measured on
// that clock, the caller must empty the queue or call planHead afterwards.
void SkeletonAnimation::start(Track& t, const Queued& q) {
    t.name = q.name;
    t.loop = q.loop;
    t.duration = getAnimationDuration(q.name);
    t.time = 0;
    t.cycles = 0;
    t.complete = false;
}

// Fixes when the queue's head starts, on the clock of the current animation. A looping animation
// of 2 s with one cycle done ends its present cycle at (1 + 1) * 2 = 4, so a delay of 0.5 gives
// 4.5. Only the head is planned, because later entries depend on animations that have not started
// yet.
void SkeletonAnimation::planHead(Track& t) {
    if (t.queue.empty()) return;
    double delay = std::max(0.0f, t.queue.front().delay);
    double end;
    // With nothing playing, the delay counts from the present track time. A loop of no length is
    // handled like a single run, and a run already past its end counts from now.
    if (t.name.empty())
        end = t.time;
    else if (t.loop && t.duration > 0)
        end = (t.cycles + 1) * static_cast<double>(t.duration);
    else
        end = std::max(t.time, static_cast<double>(t.duration));
    t.headStartsAt = end + delay;
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // Checked before tracks_[track], which would create a track even for a refused name.
    if (!hasAnimation(name)) {
        TC_WARN("skeleton '%s': unknown animation '%s'", printable(skeleton_).c_str(), printable(name).c_str());
        return false;
    }
    Track& t = tracks_[track];
    t.queue.clear();
    start(t, {name, loop, 0});
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!hasAnimation(name)) {
        TC_WARN("skeleton '%s': unknown animation '%s'", printable(skeleton_).c_str(), printable(name).c_str());
        return false;
    }
    Track& t = tracks_[track];
    t.queue.push_back({name, loop, std::isfinite(delay) ? delay : 0.0f});
    // A size of 1 means the new entry is the head. Any other entry is planned by advanceTrack when
    // it moves up.
    if (t.queue.size() == 1) planHead(t);
    return true;
}

std::string SkeletonAnimation::getCurrentAnimationName(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? std::string() : it->second.name;
}

bool SkeletonAnimation::isLooping(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.loop;
}

// A scale of 0 makes update return early, which freezes all tracks and their delays.
void SkeletonAnimation::setTimeScale(float s) { timeScale_ = (s > 0 && std::isfinite(s)) ? s : 0.0f; }

bool SkeletonAnimation::setAttachment(const std::string& slot, const std::string& attachment) {
    if (slot.empty()) return false;
    if (attachment.empty())
        attachments_.erase(slot);
    else
        attachments_[slot] = attachment;
    return true;
}

std::string SkeletonAnimation::getAttachment(const std::string& slot) const {
    auto it = attachments_.find(slot);
    return it == attachments_.end() ? std::string() : it->second;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    double seconds = static_cast<double>(dt) * timeScale_;
    if (seconds <= 0) return;
    // The listener called from advanceTrack may add or erase tracks, which could invalidate an
    // iterator over the map, so the indices are copied first. A track under a new index first
    // advances at the next update.
    std::vector<int> indices;
    for (const auto& [index, track] : tracks_) indices.push_back(index);
    for (int index : indices) advanceTrack(index, seconds);
}

// Spends the frame's time event by event: find the nearer of the current animation's end and the
// queued head's start, move the clock there, handle it, and repeat with what is left. For a 1 s
// animation with another queued at no delay, a step of 1.5 completes the first at 1, starts the
// second, and gives it the remaining 0.5.
void SkeletonAnimation::advanceTrack(int index, double seconds) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // A listener that keeps restarting an animation of no length must not hold up the frame.
    constexpr int kMaxEventsPerFrame = 10000;
    double left = seconds;
    for (int events = 0;; ++events) {
        // Gives up the rest of this frame's time on the track; the next update carries on from the
        // state reached.
        if (events == kMaxEventsPerFrame) {
            TC_WARN("skeleton '%s': too many animation events in one frame on track %d",
                    printable(skeleton_).c_str(), index);
            return;
        }
        // The listener may change or clear the tracks: look the track up afresh each time.
        auto it = tracks_.find(index);
        if (it == tracks_.end()) return;
        Track& t = it->second;
        double endAt = kNever;
        // A loop's clock is not reset at each cycle, so its ends are multiples of the duration: 2,
        // 4, 6 for 2 s. A loop of no length completes once like a single run; as a loop it would
        // produce endless events at the same moment. A completed run has no further end.
        if (!t.name.empty()) {
            if (t.loop && t.duration > 0)
                endAt = (t.cycles + 1) * static_cast<double>(t.duration);
            else if (!t.complete)
                endAt = t.duration;
        }
        double startAt = t.queue.empty() ? kNever : t.headStartsAt;
        double next = std::min(endAt, startAt);
        // An event up to kEpsilon beyond the remaining time still counts as reached in this frame.
        if (next == kNever || next - t.time > left + kEpsilon) {
            t.time += left;
            return;
        }
        // Must come before the clock moves, as it needs the distance still to go. The inner max
        // keeps an overdue event from adding time, and the outer one absorbs an event accepted
        // through kEpsilon.
        left = std::max(0.0, left - std::max(0.0, next - t.time));
        t.time = std::max(t.time, next);
        // On a tie the end goes first, so the listener hears of the completion before the queued
        // animation replaces the current one.
        if (endAt <= startAt) {
            if (t.loop && t.duration > 0)
                ++t.cycles;
            else
                t.complete = true;
            // Called after the cycle count or the complete flag has changed, so an addAnimation
            // made by the listener is planned from the new state. After a single run with no
            // delay, the added animation starts within this same frame.
            if (listener_) {
                CompleteListener fn = listener_;  // the listener may replace itself
                // A copy, because the listener may restart or erase the track that owns the name.
                // Nothing uses t after the call.
                std::string name = t.name;
                fn(index, name);
            }
        } else {
            // Copied out because pop_front destroys the entry that start still needs.
            Queued q = t.queue.front();
            t.queue.pop_front();
            start(t, q);
            // Follows start because the clock is back at 0 and the new head must be timed against
            // the animation that has just begun.
            planHead(t);
        }
    }
}

void SkeletonAnimation::describe(std::string& out) const {
    Node::describe(out);
    out += " skeleton=" + dumpQuoted(skeleton_) + " atlas=" + dumpQuoted(atlas_);
    for (const auto& [index, t] : tracks_) {
        // A track has no name while its first animation is still waiting in the queue.
        if (t.name.empty()) continue;
        if (index == 0)
            out += " anim=" + dumpQuoted(t.name);
        else
            out += formatText(" anim%d=", index) + dumpQuoted(t.name);
        if (t.loop) out += " loop";
    }
    if (!skin_.empty()) out += " skin=" + dumpQuoted(skin_);
    if (timeScale_ != 1) out += formatText(" timeScale=%g", static_cast<double>(timeScale_));
}

// --- RenderTexture

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        TC_ERROR("render texture: bad size %dx%d", width, height);
        return false;
    }
    Size s(static_cast<float>(width), static_cast<float>(height));
    setContentSize(s);
    sprite_ = Sprite::create();
    sprite_->setContentSize(s);
    sprite_->setFlippedY(true);
    sprite_->setCanvas(canvas_);
    return true;
}

void RenderTexture::begin() {
    // Only a warning: the new pass still replaces the unfinished one.
    if (drawing_) TC_WARN("render texture: begin while drawing");
    drawing_ = true;
    ++begins_;
    // A new list rather than a cleared one: a sprite taken from an earlier pass keeps what it showed.
    canvas_ = std::make_shared<std::vector<CanvasDraw>>();
    // The sprite still holds the previous list, so it has to be given the new one or it would go
    // on showing the earlier pass.
    if (sprite_) sprite_->setCanvas(canvas_);
}

void RenderTexture::draw(Node* node) {
    if (node) draw(node, node->nodeToWorldTransform());
}

void RenderTexture::draw(Node* node, const AffineTransform& transform) {
    if (!node) {
        TC_WARN("render texture: no node to draw");
        return;
    }
    if (!drawing_) {
        TC_WARN("render texture: draw of %s outside begin and end", node->typeName());
        return;
    }
    drawTree(node, transform, true);
}

// Records children with a negative z order, then the node, then the rest: orders -1, 0 and 2 give
// -1, node, 0, 2. This relies on getChildren being sorted by z order, as the first loop stops at
// the first child that is not negative. An invisible node hides its whole subtree. Only the node
// handed to draw is marked as target.
void RenderTexture::drawTree(Node* node, const AffineTransform& transform, bool target) {
    if (!node->isVisible()) return;
    const std::vector<Node*> children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        drawTree(children[i], transform.concat(children[i]->nodeToParentTransform()), false);
    canvas_->push_back({node, transform, target});
    for (; i < children.size(); ++i)
        drawTree(children[i], transform.concat(children[i]->nodeToParentTransform()), false);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

// An unmatched end is counted too. The canvas list stays, so the sprite keeps showing the finished
// pass.
void RenderTexture::end() {
    if (!drawing_) TC_WARN("render texture: end without begin");
    drawing_ = false;
    ++ends_;
}

// Records the colour and the count only; draws already in the list remain there.
void RenderTexture::clear(float r, float g, float b, float a) {
    clearColor_ = {r, g, b, a};
    ++clears_;
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    if (fileName.empty()) {
        TC_WARN("render texture: save without a file name");
        return false;
    }
    saved_.push_back(fileName);
    return true;
}

void RenderTexture::describe(std::string& out) const {
    Node::describe(out);
    if (drawing_) out += " drawing";
    if (!saved_.empty()) out += " saved=" + dumpQuoted(saved_.back());
}

// --- GLProgram, GLProgramState

bool GLProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
    if (vertexSource.empty() || fragmentSource.empty()) {
        TC_ERROR("shader program: the %s source is empty and does not compile",
                 vertexSource.empty() ? "vertex" : "fragment");
        return false;
    }
    vertex_ = vertexSource;
    fragment_ = fragmentSource;
    // Remembers which generation of the renderer the program was built in. Nothing updates it
    // later, so isCurrent turns false once the renderer's generation moves on.
    generation_ = Renderer::instance().generation();
    return true;
}

bool GLProgram::isCurrent() const { return generation_ == Renderer::instance().generation(); }

// A fragment source used with this shader receives its inputs as v_fragmentColor and v_texCoord,
// so it must declare them under these names.
const char* const kPositionTextureColorNoMvpVert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

void GLProgramState::setGLProgram(GLProgram* program) {
    if (!program) {
        TC_ERROR("shader state: no program to take");
        return;
    }
    program_ = program;
}

bool GLProgramState::init(GLProgram* program) {
    if (!program) {
        TC_ERROR("shader state: no program");
        return false;
    }
    program_ = program;
    return true;
}

bool GLProgramState::init(const std::string& vertexSource, const std::string& fragmentSource) {
    // An empty source makes create return null, which the other init then refuses, so the failure
    // is logged once for the program and once for the state.
    return init(GLProgram::create(vertexSource, fragmentSource));
}

// The pointer leads into the map. Setting the same uniform again changes the value behind it,
// while adding other uniforms does not move it.
const GLProgramState::Value* GLProgramState::getUniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace engine
